#pragma once

#include "change_notifier/state_core.h"

#include <QObject>

class UnitsPart;

// Changes to units: every change becomes a command that is sent through the cloud and
// followed until the unit applied it; the settings family feeds it. Holds no state of
// its own between changes.
class CommandsPart : public QObject {
    Q_OBJECT

public:
    CommandsPart(StateCore &core, UnitsPart &units, QObject *parent = nullptr);

signals:
    void changed();

private:
    StateCore &m_core;
    UnitsPart &m_units;
};
