#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>

// Work that nobody awaits (button handlers, timers, start-up) is started through
// startGuarded. A failure escaping such work is a bug the app cannot recover from:
// it is recorded with the crash reporter as fatal and the process ends with exit
// code 1.

// Starts the task (QCoro tasks run at once up to their first wait) and watches it.
// `what` names the work in the crash record.
void startGuarded(QCoro::Task<> task, const char *what);

template <typename T> void startGuarded(QCoro::Task<T> task, const char *what) {
    startGuarded([](QCoro::Task<T> inner) -> QCoro::Task<> { co_await std::move(inner); }(std::move(task)),
                 what);
}

// The reason under which escaped failures are recorded.
QString uncaughtErrorReason();

// Text form of a failure for the crash record: type name and message.
QString describeException(std::exception_ptr error);

// What happens after an escaped failure has been recorded; receives the exit code (1).
// The default ends the process at once. Tests install their own; an empty function
// restores the default. Returns the previous action.
using GuardExitAction = std::function<void(int exitCode)>;
GuardExitAction setGuardExitAction(GuardExitAction action);
