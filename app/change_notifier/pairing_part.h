#pragma once

#include "change_notifier/state_core.h"

#include <QList>
#include <QObject>

class CommandsPart;
class UnitsPart;

// Pairing a found unit with the account (over the LAN with the unit's token, or with a
// token the user typed) and removing pairings. Owns the found unit chosen for pairing and
// the users the unit reports as paired.
class PairingPart : public QObject {
    Q_OBJECT

public:
    using UnitPtr = StateCore::UnitPtr;

    PairingPart(StateCore &core, UnitsPart &units, CommandsPart &commands, QObject *parent = nullptr);

    const UnitPtr &selectedVentilationUnitFound() const { return m_selectedVentilationUnitFound; }
    const QList<PairedUser> &pairedUsers() const { return m_pairedUsers; }

signals:
    void changed();

private:
    StateCore &m_core;
    UnitsPart &m_units;
    CommandsPart &m_commands;
    UnitPtr m_selectedVentilationUnitFound;
    QList<PairedUser> m_pairedUsers;
};
