#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace vel {

// Reads a decimal integer: optional surrounding white space, an optional "+" or "-",
// then ASCII digits only. Values that do not fit into 64 bits give nullopt rather
// than wrapping, so a hostile text can never turn into a small plausible number.
std::optional<qint64> parseDecimalInteger(QStringView text);

// The shortest decimal text that reads back as the same double, with at least one
// fractional digit in plain notation: 21 -> "21.0", 21.5 -> "21.5". Magnitudes of
// 1e21 and above and below 1e-6 use exponent notation ("1e+21"); like the
// shortest form of JavaScript numbers, large values pad with zeros
// (18446744073709552000.0).
QString realToText(double value);

} // namespace vel
