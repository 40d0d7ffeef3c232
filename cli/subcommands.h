#pragma once

#include "change_notifier/state_core.h"
#include "cli_session.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <nlohmann/json_fwd.hpp>

// What one subcommand is handed: the session, its own arguments (after its name) and
// the options that concern it.
struct CliCall {
    CliSession *session = nullptr;
    QStringList arguments;
    bool json = false; // --json: the read commands print JSON instead of a table
    bool yes = false;  // --yes: confirms a restart
    QString allOfType; // --all-of-type TYPE: a change goes to every unit of that type
    QTextStream *out = nullptr;
};

// One row of the subcommand table.
struct Subcommand {
    const char *name;
    const char *synopsis; // the arguments, as the help shows them
    const char *summary;
    int minArguments;
    int maxArguments; // -1: any number
    bool signInFirst; // runs after the silent sign-in with the stored account
    QCoro::Task<int> (*run)(CliCall call);
};

// Every subcommand, in the order of the help text.
const QList<Subcommand> &subcommands();
const Subcommand *findSubcommand(const QString &name);

// --- shared by the subcommands --------------------------------------------------------------

// The unit the argument names; CliError(exitFailed) listing the candidates otherwise.
StateCore::UnitPtr requireUnit(const CliSession &session, const QString &argument);
// A whole number in [minimum, maximum]; CliError(exitUsage) naming `what` otherwise.
int requireNumber(const QString &text, int minimum, int maximum, const QString &what);
// Writes the JSON document (two-space indent, UTF-8) and a line break.
void printJson(QTextStream &out, const nlohmann::ordered_json &document);

// --- the subcommands (one file each) ---------------------------------------------------------
QCoro::Task<int> runLogin(CliCall call);
QCoro::Task<int> runLogout(CliCall call);
QCoro::Task<int> runUnits(CliCall call);
QCoro::Task<int> runValues(CliCall call);
QCoro::Task<int> runSet(CliCall call);
QCoro::Task<int> runRestart(CliCall call);
QCoro::Task<int> runProgram(CliCall call);
QCoro::Task<int> runFilters(CliCall call);
