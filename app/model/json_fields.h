#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

// Checked readers for members of decoded JSON objects. Outside data can hold any
// JSON shape, so nothing here converts silently: a member of another type raises
// MalformedDataError, a JSON null counts as absent, and numbers are range-checked
// before they are narrowed (a double is never cast to an integer).
namespace vel::json_fields {

// The member, or nullptr when `object` is no object, lacks the key or holds null.
const nlohmann::json *member(const nlohmann::json &object, std::string_view key);

// A JSON integer that fits into a signed 64-bit integer; nullopt for anything else.
std::optional<qint64> integerOf(const nlohmann::json &value);

// Absent or null -> nullopt; a string -> its text; any other type -> MalformedDataError.
std::optional<QString> optionalString(const nlohmann::json &object, std::string_view key);
// Absent or null -> nullopt; a JSON integer in range -> its value; else MalformedDataError.
std::optional<qint64> optionalInt64(const nlohmann::json &object, std::string_view key);
std::optional<int> optionalInt(const nlohmann::json &object, std::string_view key);
// Absent or null -> nullopt; a boolean -> its value; else MalformedDataError.
std::optional<bool> optionalBool(const nlohmann::json &object, std::string_view key);

// A JSON string's text (UTF-8). Precondition: value.is_string().
QString textOf(const nlohmann::json &value);

} // namespace vel::json_fields
