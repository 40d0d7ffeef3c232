/*
 * Parses "[P,S]" addresses into a Parameter. tryParse checks the brackets, splits at the first
 * comma and has readIntPart convert both halves; parse wraps it and throws instead of returning
 * nullopt.
 */
#include "model/parameter.h"

#include "model/malformed_data_error.h"
#include "model/number_text.h"

#include <limits>

namespace {
std::optional<int> readIntPart(QStringView part) {
    const auto value = vel::parseDecimalInteger(part);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}
} // namespace

std::optional<Parameter> Parameter::tryParse(const QString &text) {
    const QStringView trimmed = QStringView(text).trimmed();
    // Five characters is the shortest valid form, such as "[1,2]".
    if (trimmed.size() < 5 || trimmed.front() != u'[' || trimmed.back() != u']')
        return std::nullopt;
    const QStringView inner = trimmed.mid(1, trimmed.size() - 2);
    const qsizetype comma = inner.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    // A second comma or bracket inside makes the parts non-numeric and is rejected below.
    const auto paraId = readIntPart(inner.left(comma));
    // parseDecimalInteger trims each half, so "[ 12, 3 ]" gives 12 and 3.
    const auto subId = readIntPart(inner.mid(comma + 1));
    if (!paraId || !subId)
        return std::nullopt;
    return Parameter{*paraId, *subId};
}

Parameter Parameter::parse(const QString &text) {
    if (auto parameter = tryParse(text))
        return *parameter;
    // The text may come from outside and be long, so the message quotes at most 80 characters.
    throw MalformedDataError(QStringLiteral("Ungültige Parameteradresse: %1").arg(text.left(80)));
}
