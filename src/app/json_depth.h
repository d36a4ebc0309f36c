#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// Outside documents nest no deeper than this. Copying, comparing, printing and destroying a
// document are recursive, so a deeper one is refused while it is read, before it can exhaust
// the stack.
inline constexpr int maxJsonDepth = 64;

// Parses `text`, dropping values deeper than maxJsonDepth as they are read so they never build
// up; `tooDeep` tells the caller to refuse the whole document. Syntax errors behave as
// nlohmann's parse with `allowExceptions`.
template <typename JsonT>
JsonT parseDepthBounded(std::string_view text, bool &tooDeep, bool allowExceptions)
{
    tooDeep = false;
    return JsonT::parse(
        text,
        [&tooDeep](int depth, typename JsonT::parse_event_t, JsonT &) {
            if (depth <= maxJsonDepth)
                return true;
            tooDeep = true;
            return false;
        },
        allowExceptions);
}

// Nothing for bad syntax or too deep a document.
template <typename JsonT>
std::optional<JsonT> parseDepthBoundedOrNone(std::string_view text)
{
    bool tooDeep = false;
    JsonT value = parseDepthBounded<JsonT>(text, tooDeep, false);
    if (tooDeep || value.is_discarded())
        return std::nullopt;
    return value;
}
