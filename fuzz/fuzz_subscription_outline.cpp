// The profile outline against the parser it stands in for: both accept the same texts, and
// every profile the outline finds reads as the parser's document has it, "remarks" included.
#include "app/json.h"
#include "vpn/subscription_outline.h"

#include <cstdint>
#include <cstdlib>

namespace {
void require(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<Json> document = parseJsonOrNone(text);
    const std::optional<std::vector<ProfileSpan>> profiles = outlineProfiles(text);
    require(document.has_value() == profiles.has_value());
    if (!document)
        return 0;
    std::vector<const Json *> expected;
    if (document->is_object())
        expected.push_back(&*document);
    else if (document->is_array())
        for (const Json &value : *document)
            if (value.is_object())
                expected.push_back(&value);
    require(expected.size() == profiles->size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ProfileSpan &profile = (*profiles)[i];
        require(parseJson(profile.text) == *expected[i]);
        const auto remarks = expected[i]->find("remarks");
        require((remarks != expected[i]->end()) == profile.remarks.has_value());
        if (profile.remarks)
            require(parseJson(*profile.remarks) == *remarks);
    }
    return 0;
}
