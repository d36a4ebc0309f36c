/*
 * Validates a subscription's JSON with parseJson's rules while recording where the profile objects
 * lie, so that later only one of them is parsed. outlineProfiles runs one Scanner over the text.
 * At the top level, an array's object elements each become a profile, a lone object is itself one
 * profile, and any other valid value gives an empty list. Every span points into the caller's
 * text, so that text must outlive the result.
 */
#include "vpn/subscription_outline.h"

#include "app/json.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a non-hex byte; codeUnit takes that as failure.
int hexValue(unsigned char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The parser turns a number into a double through strtod in the current locale and refuses
// one that overflows; this reads it the same way.
bool isFiniteNumber(std::string_view token)
{
    // The '.' is swapped for the locale's decimal point so that strtod reads the fraction, as the
    // parser does. On overflow strtod yields an infinity, so "1e400" fails isfinite and is
    // refused.
    std::string localised(token);
    const char point = *std::localeconv()->decimal_point;
    for (char &c : localised)
        if (c == '.')
            c = point;
    return std::isfinite(std::strtod(localised.c_str(), nullptr));
}

// A recursive reader that only checks: the same grammar, escapes, UTF-8 ranges, number limits
// and depth bound as parseJson, building nothing.
class Scanner {
public:
    explicit Scanner(std::string_view text)
        : m_at(text.data()), m_end(text.data() + text.size()) {}

    std::optional<std::vector<ProfileSpan>> profiles()
    {
        // A lone 0xEF that is not followed by 0xBB 0xBF rejects the whole document.
        if (!skipByteOrderMark())
            return std::nullopt;
        skipSpace();
        std::vector<ProfileSpan> profiles;
        bool valid = false;
        if (more() && peek() == '[')
            valid = array(0, &profiles);
        else if (more() && peek() == '{')
            valid = profile(0, profiles);
        else
            valid = value(0);
        skipSpace();
        // The parser takes a NUL byte outside a string for the end of the text.
        if (!valid || (more() && peek() != '\0'))
            return std::nullopt;
        return profiles;
    }

private:
    const char *m_at;
    const char *m_end;

    bool more() const { return m_at < m_end; }
    unsigned char peek() const { return static_cast<unsigned char>(*m_at); }
    bool take(unsigned char c)
    {
        if (!more() || peek() != c)
            return false;
        ++m_at;
        return true;
    }

    bool skipByteOrderMark()
    {
        // A text without a leading 0xEF has no mark, which is fine.
        if (!take(0xEF))
            return true;
        return take(0xBB) && take(0xBF);
    }

    void skipSpace()
    {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    // `depth` counts the containers around the value, as the depth bound does.
    bool value(int depth)
    {
        // Each container level adds one to depth, so nesting deeper than maxJsonDepth is refused
        // before it can recurse further.
        if (depth > maxJsonDepth || !more())
            return false;
        switch (peek()) {
        case '{':
            return object(depth, nullptr);
        case '[':
            return array(depth, nullptr);
        case '"': {
            bool escaped = false;
            return string(escaped);
        }
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            // Any other byte, such as '}' or ']', fails inside number, since a number must start
            // with '-' or a digit.
            return number();
        }
    }

    // `profile`, when given, learns where the object's "remarks" value lies.
    bool object(int depth, ProfileSpan *profile)
    {
        // Steps over the '{' the caller has already seen.
        ++m_at;
        skipSpace();
        if (take('}'))
            return true;
        for (;;) {
            const char *keyStart = m_at;
            bool escaped = false;
            if (!more() || peek() != '"' || !string(escaped))
                return false;
            // The key keeps its quotes, so an unescaped key compares against "\"remarks\"".
            const std::string_view key(keyStart, size_t(m_at - keyStart));
            skipSpace();
            if (!take(':'))
                return false;
            skipSpace();
            const char *valueStart = m_at;
            if (!value(depth + 1))
                return false;
            if (profile && isRemarks(key, escaped))
                profile->remarks = std::string_view(valueStart, size_t(m_at - valueStart));
            skipSpace();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
            skipSpace();
        }
    }

    // An object taken as a profile: where it lies and where its "remarks" value lies.
    bool profile(int depth, std::vector<ProfileSpan> &profiles)
    {
        const char *start = m_at;
        ProfileSpan found;
        if (!object(depth, &found))
            return false;
        found.text = std::string_view(start, size_t(m_at - start));
        profiles.push_back(found);
        return true;
    }

    // `profiles`, when given, collects the objects among the elements.
    bool array(int depth, std::vector<ProfileSpan> *profiles)
    {
        ++m_at;
        skipSpace();
        if (take(']'))
            return true;
        for (;;) {
            // Only the top-level array passes a profile list, so objects nested deeper are checked
            // but never taken as profiles.
            const bool element = profiles && more() && peek() == '{' ? profile(depth + 1, *profiles) : value(depth + 1);
            if (!element)
                return false;
            skipSpace();
            if (take(']'))
                return true;
            if (!take(','))
                return false;
            skipSpace();
        }
    }

    static bool isRemarks(std::string_view quotedKey, bool escaped)
    {
        if (!escaped)
            return quotedKey == "\"remarks\"";
        return Json::parse(quotedKey).get_ref<const std::string &>() == "remarks";
    }

    // Sets escaped on the first backslash so that isRemarks knows a byte comparison is not enough.
    // Running off the end without a closing quote fails.
    bool string(bool &escaped)
    {
        ++m_at;
        while (more()) {
            const unsigned char c = peek();
            if (c == '"') {
                ++m_at;
                return true;
            }
            if (c == '\\') {
                escaped = true;
                if (!escape())
                    return false;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++m_at;
            } else if (!utf8()) {
                return false;
            }
        }
        return false;
    }

    bool escape()
    {
        ++m_at;
        if (!more())
            return false;
        switch (peek()) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
            ++m_at;
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        ++m_at;
        const int unit = codeUnit();
        // A lone low surrogate is refused. A bad hex digit gives -1, which passes both range
        // checks and is refused by the final unit >= 0.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (!take('\\') || !take('u'))
                return false;
            const int low = codeUnit();
            return low >= 0xDC00 && low <= 0xDFFF;
        }
        return unit >= 0;
    }

    // Four hex digits, or -1.
    int codeUnit()
    {
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = more() ? hexValue(peek()) : -1;
            if (digit < 0)
                return -1;
            unit = unit * 16 + digit;
            ++m_at;
        }
        return unit;
    }

    // One well-formed UTF-8 sequence of two to four bytes.
    bool utf8()
    {
        const unsigned char lead = peek();
        // The lead byte narrows only the first continuation range: after E0 it must be A0..BF (no
        // overlong form), after ED 80..9F (no surrogates), after F0 90..BF, and after F4 80..8F
        // (nothing above U+10FFFF). C0, C1 and F5..FF are refused outright.
        unsigned char low = 0x80, high = 0xBF;
        int continuation = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuation = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        ++m_at;
        for (int i = 0; i < continuation; ++i) {
            if (!more() || peek() < low || peek() > high)
                return false;
            ++m_at;
            // Every later continuation byte is back to the plain 80..BF range.
            low = 0x80;
            high = 0xBF;
        }
        return true;
    }

    bool word(std::string_view expected)
    {
        // The length is checked first so the view never reads past the end; "tru" at the end of
        // the text fails.
        if (size_t(m_end - m_at) < expected.size() || std::string_view(m_at, expected.size()) != expected)
            return false;
        m_at += expected.size();
        return true;
    }

    bool digits()
    {
        if (!more() || !isDigit(peek()))
            return false;
        while (more() && isDigit(peek()))
            ++m_at;
        return true;
    }

    bool number()
    {
        const char *start = m_at;
        take('-');
        // A leading 0 takes no further digits, so in "01" the trailing "1" is left over and
        // rejected by the caller. A '+' sign or a bare '-' also fails.
        if (!take('0') && !digits())
            return false;
        bool integral = true;
        if (take('.')) {
            integral = false;
            if (!digits())
                return false;
        }
        if (take('e') || take('E')) {
            integral = false;
            // The exponent sign is optional and may be either '+' or '-'.
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        const std::string_view token(start, size_t(m_at - start));
        // An integer this short is finite whichever type the parser gives it.
        return (integral && token.size() < 300) || isFiniteNumber(token);
    }
};
} // namespace

std::optional<std::vector<ProfileSpan>> outlineProfiles(std::string_view text)
{
    return Scanner(text).profiles();
}
