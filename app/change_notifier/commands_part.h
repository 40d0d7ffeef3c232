#pragma once

#include "change_notifier/state_core.h"
#include "model/open_command.h"

#include <QObject>

#include <optional>

class UnitsPart;

// Changes to units: every change becomes a command that is sent through the cloud and
// followed until the unit applied it; the settings family feeds it.
class CommandsPart : public QObject {
    Q_OBJECT

public:
    CommandsPart(StateCore &core, UnitsPart &units, QObject *parent = nullptr);

    // --- command senders: one command for one parameter of one unit ------------------------
    // The unit name goes into the command for messages only.
    QCoro::Task<OpenCommand> setCommandIntValue(int paraId, int subId, qint64 value, qint64 guid,
                                                std::optional<QString> unitName);
    QCoro::Task<OpenCommand> setCommandDoubleValue(int paraId, int subId, double value, qint64 guid,
                                                   std::optional<QString> unitName);
    QCoro::Task<OpenCommand> setCommandStringValue(int paraId, int subId, QString value, qint64 guid,
                                                   std::optional<QString> unitName);

    // Polls the command's state once; gives the command with the reply's status and message.
    QCoro::Task<OpenCommand> getCommandStatus(OpenCommand command);

    // Follows a command until it leaves the states 1 and 2, polling 500 ms apart, at most
    // 40 times: true when it ended applied (0), false for any other state without a
    // message. Dropped (3), failed (4) and the time-out throw their failures.
    QCoro::Task<bool> handleCommandResult(OpenCommand command, int pollCount = 0);

signals:
    void changed();

private:
    StateCore &m_core;
    UnitsPart &m_units;
};
