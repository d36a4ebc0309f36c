#pragma once

#include "app/json_depth.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

// Documents from the service keep their key order: a changed order is a changed document.
using Json = nlohmann::ordered_json;

inline QString toQString(const std::string &text) { return QString::fromStdString(text); }

// The text form of a JSON value: strings as they are, anything else as compact JSON.
inline QString jsonText(const Json &value)
{
    return toQString(value.is_string() ? value.get<std::string>() : value.dump());
}

class JsonTooDeep : public std::runtime_error {
public:
    JsonTooDeep() : std::runtime_error("the document is nested too deeply") {}
};

// Reads outside text: Json::parse_error for bad syntax, JsonTooDeep for a document nested
// deeper than maxJsonDepth.
Json parseJson(std::string_view text);
// The same without exceptions: nothing for bad syntax or too deep a document.
inline std::optional<Json> parseJsonOrNone(std::string_view text) { return parseDepthBoundedOrNone<Json>(text); }
