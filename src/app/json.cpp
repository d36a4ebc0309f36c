/*
 * Throwing reader: bad syntax throws parse_error, excess depth throws JsonTooDeep.
 */
#include "app/json.h"

Json parseJson(std::string_view text)
{
    bool tooDeep = false;
    Json value = parseDepthBounded<Json>(text, tooDeep, true);
    if (tooDeep)
        throw JsonTooDeep();
    return value;
}
