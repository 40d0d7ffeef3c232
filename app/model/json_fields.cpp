/*
 * Reads members of JSON objects with type and range checks. The optional... readers share one
 * path: member() filters out absent and null values, a type check follows, and a mismatch throws
 * MalformedDataError with the key in its text. Integers pass through integerOf and are narrowed to
 * int last.
 */
#include "model/json_fields.h"

#include "model/malformed_data_error.h"

#include <limits>

namespace vel::json_fields {

namespace {
QString keyText(std::string_view key) {
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}
} // namespace

const nlohmann::json *member(const nlohmann::json &object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    // Points into the caller's JSON value, so it is valid only while that object lives and is not
    // changed.
    return &*it;
}

std::optional<qint64> integerOf(const nlohmann::json &value) {
    // Must come before the signed test: is_number_integer() is also true for unsigned numbers, and
    // values above the qint64 maximum would then wrap to negative ones.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(v);
    }
    if (value.is_number_integer())
        return qint64(value.get<std::int64_t>());
    return std::nullopt;
}

QString textOf(const nlohmann::json &value) {
    const auto &s = value.get_ref<const std::string &>();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::optional<QString> optionalString(const nlohmann::json &object, std::string_view key) {
    const nlohmann::json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw MalformedDataError(QStringLiteral("\"%1\" ist kein Text").arg(keyText(key)));
    return textOf(*value);
}

std::optional<qint64> optionalInt64(const nlohmann::json &object, std::string_view key) {
    const nlohmann::json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (const auto v = integerOf(*value))
        return v;
    // Reached for text, booleans and doubles, but also for integers too large for 64 signed bits.
    throw MalformedDataError(QStringLiteral("\"%1\" ist keine ganze Zahl").arg(keyText(key)));
}

std::optional<int> optionalInt(const nlohmann::json &object, std::string_view key) {
    // Reading 64 bits first lets the range check see the full value: 3000000000 throws here
    // instead of wrapping to a negative int.
    const auto v = optionalInt64(object, key);
    if (!v)
        return std::nullopt;
    if (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        throw MalformedDataError(
            QStringLiteral("\"%1\" liegt außerhalb des Wertebereichs").arg(keyText(key)));
    return int(*v);
}

std::optional<bool> optionalBool(const nlohmann::json &object, std::string_view key) {
    const nlohmann::json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        throw MalformedDataError(QStringLiteral("\"%1\" ist kein Wahrheitswert").arg(keyText(key)));
    return value->get<bool>();
}

} // namespace vel::json_fields
