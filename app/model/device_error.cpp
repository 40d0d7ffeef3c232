/*
 * Splits a 16-bit error code into high and low byte and checks the pair against a limit per high
 * byte before formatting it.
 */
#include "model/device_error.h"

std::optional<QString> DeviceError::codeTextFor(qint64 code) {
    // 1793 is 7 * 256 + 1, and no case below covers 7, so it must be handled before the switch.
    if (code == 0 || code == 1793)
        return QString();
    if (code < 0 || code > 0xFFFF)
        return std::nullopt;
    const int high = int(code / 256);
    const int low = int(code % 256);
    int maxLow = 0;
    switch (high) {
    case 1:
    case 2:
    case 5:
        maxLow = 6;
        break;
    case 3:
        maxLow = 21;
        break;
    case 4:
        maxLow = 2;
        break;
    case 6:
        maxLow = 1;
        break;
    default:
        return std::nullopt;
    }
    if (low < 1 || low > maxLow)
        return std::nullopt;
    return QStringLiteral("%1.%2").arg(high).arg(low);
}
