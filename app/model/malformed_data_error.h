#pragma once

#include <QString>

#include <stdexcept>

// Raised by the record readers when outside data has the wrong shape (a member of
// the wrong JSON type, a number out of range, a text that is no date-time). It is
// deliberately none of the user-facing exception classes: the snapshot mapping
// turns it into its own CustomException text, and anywhere else it counts as an
// unexpected failure.
class MalformedDataError : public std::runtime_error {
public:
    explicit MalformedDataError(const QString &what)
        : std::runtime_error(what.toStdString()) {}
};
