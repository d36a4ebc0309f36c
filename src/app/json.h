#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// Documents from the service keep their key order: a changed order is a changed document.
using Json = nlohmann::ordered_json;

inline QString toQString(const std::string &text) { return QString::fromStdString(text); }

// The text form of a JSON value: strings as they are, anything else as compact JSON.
inline QString jsonText(const Json &value)
{
    return toQString(value.is_string() ? value.get<std::string>() : value.dump());
}
