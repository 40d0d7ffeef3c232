#pragma once

#include <QString>

#include <optional>

// The current error of a unit, read from its "FehlerCode" parameter.
struct DeviceError {
    qint64 code = 0;                         // raw value, never 0 here
    std::optional<QString> codeText;         // "H.L"; "" for 1793; absent for an unlisted code
    std::optional<QString> shortDescription; // German short description for the product

    // The display code of a 16-bit error code H * 256 + L: "H.L" for the listed
    // pairs (H 1 or 2 with L 1..6, H 3 with L 1..21, H 4 with L 1..2, H 5 with
    // L 1..6, H 6 with L 1), "" for 0 and 1793 (7.1), nullopt for everything else.
    static std::optional<QString> codeTextFor(qint64 code);
};
