#pragma once

#include <optional>
#include <string_view>
#include <vector>

// One profile of a subscription document, as written in it.
struct ProfileSpan {
    std::string_view text;                   // the profile's object, braces included
    std::optional<std::string_view> remarks; // its "remarks" value; the last one when repeated, as the parser keeps it
};

// The profiles of a subscription document found without building it: the objects of a
// top-level array, or a top-level object itself. A configuration needs one profile of
// documents that carry hundreds, so the others are only checked, never built.
// Nothing for a text parseJson refuses (bad syntax, invalid UTF-8, a number beyond double,
// deeper than maxJsonDepth); it accepts exactly what parseJson accepts.
std::optional<std::vector<ProfileSpan>> outlineProfiles(std::string_view text);
