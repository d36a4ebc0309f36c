/*
 * Table tests for the pure helpers in KlRules and the pricing header. They cover initials from a
 * name, avatar colour pairs chosen by seed, splitting a flag off a country name, ping classes,
 * Russian plural forms of the word for day, and the television text scale. Each table pairs an
 * input with its expected result, and a failure prints the input.
 */
#include "state/country_rules.h"
#include "state/pricing.h"
#include "support/qt_printers.h"
#include "ui/widgets/common.h"

#include <QColor>
#include <gtest/gtest.h>

TEST(KlRules, InitialsTakeTheFirstGraphemeOfTwoWords)
{
    // Runs of spaces are ignored and only the first two words count, so three words give two
    // letters. Blank names give "?". A grapheme cluster such as a joined emoji counts as one
    // character and is uppercased where it has a case.
    const struct {
        QString name;
        QString initials;
    } cases[] = {
        {"  анна   мария  ", "АМ"}, {"Иван Петрович Сидоров", "ИП"}, {"", "?"}, {"   ", "?"},
        {"éclair", "É"}, {"👩‍💻 dev", "👩‍💻D"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KlRules::initials(c.name), c.initials) << c.name.toStdString();
}

TEST(KlRules, AvatarColourPairBySeedModuloSeven)
{
    // Seeds are reduced modulo 7 to a non-negative remainder, so -8 selects the same pair as 6 and
    // 7 the same pair as 0.
    EXPECT_EQ(KlRules::avatarColors(-8)["top"].value<QColor>(), QColor(0xFFFFCD6A));
    EXPECT_EQ(KlRules::avatarColors(7)["bottom"].value<QColor>(), QColor(0xFFFF516A));
    EXPECT_EQ(KlRules::avatarColors(123456791)["top"].value<QColor>(), QColor(0xFFA0DE7E)); // 123456791 % 7 == 3
}

TEST(KlRules, SplitCountry)
{
    // A value with no leading flag gets the globe. Empty text, a null variant, the text "null" or
    // a flag with no name fall back to the generic server name, and surrounding spaces are
    // trimmed.
    const struct {
        QVariant value;
        QString flag;
        QString name;
    } cases[] = {
        {"🇩🇪 Германия", "🇩🇪", "Германия"}, {"Германия", "🌐", "Германия"}, {"🇩🇪", "🇩🇪", "Сервер"},
        {"", "🌐", "Сервер"}, {QVariant(), "🌐", "Сервер"}, {"null", "🌐", "Сервер"}, {"  🇫🇮  Финляндия ", "🇫🇮", "Финляндия"},
    };
    for (const auto &c : cases) {
        const QVariantMap split = KlRules::splitCountry(c.value);
        EXPECT_EQ(split["flag"].toString(), c.flag) << c.value.toString().toStdString();
        EXPECT_EQ(split["name"].toString(), c.name) << c.value.toString().toStdString();
    }
}

TEST(KlRules, PingClassesAndDayWords)
{
    // Boundaries: below 70 ms is three bars, 70 to 129 is two, and 130 or more is one.
    const struct {
        int ping;
        int bars;
        const char *label;
    } pings[] = {{0, 3, "Быстро"}, {69, 3, "Быстро"}, {70, 2, "Средне"}, {129, 2, "Средне"}, {130, 1, "Медленно"}};
    for (const auto &p : pings) {
        EXPECT_EQ(pingClassOf(p.ping).bars, p.bars) << p.ping;
        EXPECT_EQ(pingClassOf(p.ping).label, QString::fromUtf8(p.label)) << p.ping;
    }
    // Negative numbers by their non-negative remainders: -1 ends in 9 and 99, -9 in 1 and 91.
    for (int n : {1, 21, 101, -9})
        EXPECT_EQ(dayWord(n), QStringLiteral("день")) << n;
    for (int n : {2, 3, 4, 22, 104, -8})
        EXPECT_EQ(dayWord(n), QStringLiteral("дня")) << n;
    for (int n : {0, 5, 11, 12, 14, 111, 112, -1, -4})
        EXPECT_EQ(dayWord(n), QStringLiteral("дней")) << n;
    EXPECT_EQ(KlRules::daysText(22), QStringLiteral("22 дня"));
}

TEST(KlRules, TelevisionTextScaleIsClamped)
{
    // The scale is 1.4 times the input, clamped to the range 1.4 to 2.2: 1.5 gives 2.1, 2 would
    // give 2.8 and is cut to 2.2, and 0.5 is raised to 1.4.
    EXPECT_DOUBLE_EQ(KlRules::tvTextScaler(1), 1.4);
    EXPECT_DOUBLE_EQ(KlRules::tvTextScaler(0.5), 1.4);
    EXPECT_DOUBLE_EQ(KlRules::tvTextScaler(1.5), 2.1);
    EXPECT_DOUBLE_EQ(KlRules::tvTextScaler(2), 2.2);
}
