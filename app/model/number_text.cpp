/*
 * Converts between numbers and their text form without depending on a locale. parseDecimalInteger
 * accumulates digits with an overflow check before each step. realToText takes the shortest
 * round-trip digits from std::to_chars and lays them out again in plain or exponent notation.
 */
#include "model/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace vel {

std::optional<qint64> parseDecimalInteger(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == u'+' || text.front() == u'-') {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Accumulate as a negative number: its range is one larger, so INT64_MIN reads too.
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Division truncates toward zero, which gives the lowest value that can still take this
        // digit. With -922337203685477580 collected, an 8 passes and gives exactly the minimum,
        // while a 9 is rejected.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // Without a minus sign this is 9223372036854775808, one more than qint64 holds, so negating it
    // would overflow.
    if (value == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return -value;
}

QString realToText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The shortest digits that read back as the same double, as "d.ddde[+-]xx".
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    const std::string_view scientific(buffer.data(), std::size_t(result.ptr - buffer.data()));
    const std::size_t e = scientific.find('e');
    // The sign is taken from the text rather than by comparing with zero, so -0.0 gives "-0.0".
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (const char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    // atoi needs a terminator: the buffer is zero-filled and longer than the longest shortest-form
    // double.
    const int exponent = std::atoi(scientific.data() + e + 1);

    const double magnitude = std::fabs(value);
    // Zero is excluded because it lies below 1e-6 but belongs in plain notation.
    if (magnitude != 0.0 && (magnitude < 1e-6 || magnitude >= 1e21)) {
        QString text = QString::fromLatin1(negative ? "-" : "") + QLatin1Char(digits.front());
        if (digits.size() > 1)
            text += QLatin1Char('.') + QString::fromLatin1(digits.substr(1));
        return text + (exponent < 0 ? QStringLiteral("e-") : QStringLiteral("e+")) +
               QString::number(std::abs(exponent));
    }
    // Plain notation: place the decimal point, padding with zeros where needed.
    std::string plain;
    if (exponent < 0) {
        // 0.05 arrives as digits "5" with exponent -2, so one zero is inserted: "0.05".
        plain = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else {
        // 21.5 has digits "215" and exponent 1, so the point goes after two digits; 2100 has "21"
        // and exponent 3 and is padded to "2100.0".
        const std::size_t integerDigits = std::size_t(exponent) + 1;
        if (digits.size() <= integerDigits)
            plain = digits + std::string(integerDigits - digits.size(), '0') + ".0";
        else
            plain = digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
    }
    return QString::fromLatin1(negative ? "-" : "") + QString::fromLatin1(plain);
}

} // namespace vel
