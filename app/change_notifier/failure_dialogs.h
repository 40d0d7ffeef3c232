#pragma once

#include <QString>

#include <exception>
#include <optional>

// Which kind of error dialog the periodic refresh has open.
enum class LastPushedWidget { exception, httpstatusexception, socketexception, socketexceptionnointernet };

// The dialog that reports a failure to the user.
struct FailureDialog {
    QString title;
    QString text;
    // The kind under which the refresh de-duplicates it; none for a CustomException,
    // which is de-duplicated by its message instead.
    std::optional<LastPushedWidget> refreshKind;
    // Nothing the app expected: it is recorded with the crash reporter before it is shown.
    bool unexpected = false;
};

// How a failure is shown: by a user action's wrapper (`generalWrapper`) or by the
// periodic refresh, which knows no ServerException or push-service rows and reads
// "Connection refused" as a missing internet connection (it reaches the cloud, not
// the unit).
FailureDialog describeFailure(std::exception_ptr failure, bool generalWrapper);
