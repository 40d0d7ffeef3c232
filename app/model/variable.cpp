/*
 * Turns one JSON parameter object into a typed value with its address, and converts that value for
 * callers. The JSON kind picks the variant alternative in fromJson, and the readers test that
 * alternative, so an integer and an equal real stay different values. integerValue, realValue and
 * textValue answer for their own kind only, while numberValue, wholeNumber and toDecimalInteger
 * accept more than one.
 */
#include "model/variable.h"

#include "model/date_time_text.h"
#include "model/json_fields.h"
#include "model/malformed_data_error.h"
#include "model/number_text.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace fields = vel::json_fields;

Variable Variable::fromJson(const nlohmann::json &object) {
    if (!object.is_object())
        throw MalformedDataError(QStringLiteral("Parameter ist kein JSON-Objekt"));

    Variable variable;
    // The order of the tests matters: is_number is also true for integers, so the integer test
    // comes first and only the numbers it does not take fall through to double.
    if (const nlohmann::json *raw = fields::member(object, "value")) {
        if (raw->is_string())
            variable.value = fields::textOf(*raw);
        else if (const auto integer = fields::integerOf(*raw))
            variable.value = *integer;
        else if (raw->is_number())
            variable.value = raw->get<double>();
        else
            throw MalformedDataError(QStringLiteral("\"value\" ist weder Zahl noch Text"));
    }

    const auto description = fields::optionalString(object, "description");
    if (!description)
        throw MalformedDataError(QStringLiteral("\"description\" fehlt"));
    variable.description = Parameter::parse(*description);

    const auto timeStamp = fields::optionalString(object, "timeStamp");
    if (!timeStamp || !vel::parseSnapshotDateTime(*timeStamp))
        throw MalformedDataError(QStringLiteral("\"timeStamp\" ist kein Zeitpunkt"));

    // The results are dropped: the calls are made for their type check alone.
    for (const char *key : {"name", "definition", "typ", "unit"})
        fields::optionalString(object, key);
    return variable;
}

std::optional<qint64> Variable::integerValue() const {
    if (const auto *v = std::get_if<qint64>(&value))
        return *v;
    return std::nullopt;
}

std::optional<double> Variable::realValue() const {
    if (const auto *v = std::get_if<double>(&value))
        return *v;
    return std::nullopt;
}

std::optional<QString> Variable::textValue() const {
    if (const auto *v = std::get_if<QString>(&value))
        return *v;
    return std::nullopt;
}

std::optional<double> Variable::numberValue() const {
    if (const auto *v = std::get_if<qint64>(&value))
        return double(*v);
    return realValue();
}

std::optional<qint64> Variable::wholeNumber() const {
    if (const auto *v = std::get_if<qint64>(&value))
        return *v;
    const std::optional<double> real = realValue();
    // Inside the range where a double holds every whole number exactly.
    constexpr double limit = 9007199254740992.0; // 2^53
    // The range test also keeps the cast below defined. 21.0 equals its floor and gives 21; -1.5
    // has the floor -2.0 and gives nullopt.
    if (!real || !std::isfinite(*real) || *real != std::floor(*real) || std::abs(*real) > limit)
        return std::nullopt;
    return qint64(*real);
}

QString Variable::toText() const {
    if (const auto *v = std::get_if<qint64>(&value))
        return QString::number(*v);
    if (const auto *v = std::get_if<double>(&value))
        return vel::realToText(*v);
    if (const auto *v = std::get_if<QString>(&value))
        return *v;
    return QString();
}

std::optional<qint64> Variable::toDecimalInteger() const {
    // Without this check a missing value would reach the parser as an empty text.
    if (!hasValue())
        return std::nullopt;
    return vel::parseDecimalInteger(toText());
}
