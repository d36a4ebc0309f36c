// Every outside document goes through the bounded reader: whatever it accepts can be copied,
// compared, printed and destroyed without exhausting the stack.
#include "app/json.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<Json> value = parseJsonOrNone(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!value)
        return 0;
    const Json copy = *value;
    if (copy != *value)
        std::abort();
    (void)copy.dump(-1, ' ', false, Json::error_handler_t::replace);
    return 0;
}
