#pragma once

#include <QString>

#include <optional>

// The address of a device parameter, written "[P,S]" in a snapshot's description.
// Commands address a parameter by exactly this pair; time programs use `paraId` as
// the program number.
struct Parameter {
    int paraId = 0;
    int subId = 0;

    // Reads "[P,S]" (white space around the numbers is allowed). Throws
    // MalformedDataError for any other shape or for numbers outside int.
    static Parameter parse(const QString &text);
    static std::optional<Parameter> tryParse(const QString &text);

    friend bool operator==(const Parameter &, const Parameter &) = default;
};
