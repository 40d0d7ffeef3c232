#include "change_notifier/pairing_part.h"

PairingPart::PairingPart(StateCore &core, UnitsPart &units, CommandsPart &commands, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_units(units)
    , m_commands(commands) {
    connect(&core, &StateCore::changed, this, &PairingPart::changed);
}
