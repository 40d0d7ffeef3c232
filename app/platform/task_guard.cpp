#include "platform/task_guard.h"

#include "platform/crash_reporter.h"

#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#include <memory>
#endif

Q_LOGGING_CATEGORY(lcGuard, "vel.guard", QtInfoMsg)

namespace {

GuardExitAction &exitAction() {
    static GuardExitAction action;
    return action;
}

void exitProcess(int exitCode) {
    // The crash record is already on disk (the reporter closes the file per record).
    // Nothing else is torn down: objects still alive on the stack of the event loop
    // must not be destroyed under it.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

QString typeName(const std::type_info &type) {
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled)
        return QString::fromUtf8(demangled.get());
#endif
    return QString::fromUtf8(type.name());
}

void onEscapedFailure(std::exception_ptr error, const QString &what) {
    const QString text = describeException(error);
    qCCritical(lcGuard).noquote() << "Uncaught failure in" << what << ":" << text;
    crashReporter().recordError(text, uncaughtErrorReason(), {what, QString()}, true);
    const GuardExitAction action = exitAction();
    if (action)
        action(1);
    else
        exitProcess(1);
}

QCoro::Task<> watch(QCoro::Task<> task, QString what) {
    std::exception_ptr error;
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        onEscapedFailure(error, what);
}

} // namespace

void startGuarded(QCoro::Task<> task, const char *what) {
    // The watcher's own task is dropped on purpose: QCoro keeps the coroutine alive
    // until it has finished.
    watch(std::move(task), QString::fromUtf8(what ? what : ""));
}

QString uncaughtErrorReason() {
    return QStringLiteral("an uncaught asynchronous error");
}

QString describeException(std::exception_ptr error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return typeName(typeid(e)) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

GuardExitAction setGuardExitAction(GuardExitAction action) {
    GuardExitAction previous = std::move(exitAction());
    exitAction() = std::move(action);
    return previous;
}
