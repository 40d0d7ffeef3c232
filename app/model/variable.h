#pragma once

#include "model/parameter.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <variant>

// One device parameter as it came in a snapshot: the raw value with its JSON kind
// (none, integer, real or text) and the parameter's address. The kind matters: a
// real 21 shows as "21.0" and is sent back as a real, an integer 21 as "21".
class Variable {
public:
    using Value = std::variant<std::monostate, qint64, double, QString>;

    Value value;
    Parameter description;

    Variable() = default;
    Variable(Value value, Parameter description)
        : value(std::move(value))
        , description(description) {}

    // Reads one member of a snapshot's "parameters" object:
    //   "value"       number, string, null or absent (a JSON integer beyond 64 bits
    //                 is kept as a real, as it cannot be held as an integer)
    //   "description" required string "[P,S]"
    //   "timeStamp"   required string, a valid date-time text (not kept)
    //   "name", "definition", "typ", "unit": strings when present (not kept)
    // Anything else throws MalformedDataError; nothing is replaced by a default.
    static Variable fromJson(const nlohmann::json &object);

    bool hasValue() const { return !std::holds_alternative<std::monostate>(value); }
    bool isInteger() const { return std::holds_alternative<qint64>(value); }
    bool isReal() const { return std::holds_alternative<double>(value); }
    bool isText() const { return std::holds_alternative<QString>(value); }

    std::optional<qint64> integerValue() const;
    std::optional<double> realValue() const;
    std::optional<QString> textValue() const;
    // An integer or a real as a double; nullopt for text and for no value.
    std::optional<double> numberValue() const;

    // The text form: integers in decimal, reals in their shortest form with at
    // least one fractional digit ("21.0", "21.5"), text unchanged, "" for no value.
    QString toText() const;

    // The text form read as a decimal integer (so 141 and "141" give 141, while a
    // real 141.0 and "abc" give nullopt, as does no value).
    std::optional<qint64> toDecimalInteger() const;
    // The value as a whole number when it is one, whatever its JSON kind: 1 and 1.0 give
    // 1; 1.5, text and no value give nullopt. For values that stand for a choice or a
    // count (operation mode, level, sensitivity, restart counter).
    std::optional<qint64> wholeNumber() const;

    void setInteger(qint64 v) { value = v; }
    void setReal(double v) { value = v; }
    void setText(const QString &v) { value = v; }
    void clearValue() { value = std::monostate{}; }

    friend bool operator==(const Variable &, const Variable &) = default;
};
