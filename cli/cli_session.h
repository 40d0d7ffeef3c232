#pragma once

#include "platform/app_settings.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>

class AccountPart;
class ChangeProvider;
class CommandsPart;
class ConsoleDialogs;
class Navigator;
class ProgramsPart;
class StateCore;
class UnitsPart;
class VelShowDialog;

// How the command-line tool ends.
enum CliExitCode {
    exitDone = 0,
    exitFailed = 1,      // the command failed; its failure text is on standard error
    exitUsage = 2,       // bad usage
    exitNotSignedIn = 3, // no stored account signs in
};

// A failure that ends a subcommand with `code`. An empty text means the reason has
// already been written (a dialog of the state object said it).
struct CliError {
    int code = exitFailed;
    QString text;
};

// The app's state object without a window: the same services as the app's start-up
// (settings, HTTP client, page stack, dialog service), with the dialogs the state
// object raises written to standard error instead of shown.
class CliSession : public QObject {
    Q_OBJECT

public:
    CliSession(AppSettings settings, QTextStream &err, QObject *parent = nullptr);
    ~CliSession() override;

    ChangeProvider &state() const { return *m_state; }
    StateCore &core() const;
    UnitsPart &units() const;
    CommandsPart &commands() const;
    ProgramsPart &programs() const;
    AccountPart &account() const;
    Navigator &navigator() const { return *m_navigator; }
    ConsoleDialogs &dialogs() const { return *m_console; }
    QTextStream &err() const { return m_err; }
    // The language the requests name ("de").
    QString language() const;

    // Signs in with the stored account and loads its units, as the app does at start.
    // Throws CliError: exitNotSignedIn without a stored account, exitFailed when a
    // dialog reported a failure.
    QCoro::Task<> signInSilently();
    // Signs in with e-mail and password (stored as the app stores them) and loads the units.
    QCoro::Task<> signIn(QString email, QString password);

    // Throws CliError(exitFailed) when a dialog reported a failure since the session began.
    void failIfDialogsShown() const;

    // Writes each unit's progress of a change to standard error, line by line.
    void reportProgress();

private:
    void printProgressRows();

    QTextStream &m_err;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<VelShowDialog> m_dialogs;
    std::unique_ptr<ConsoleDialogs> m_console;
    std::unique_ptr<ChangeProvider> m_state;
    QStringList m_printedProgress;
};
