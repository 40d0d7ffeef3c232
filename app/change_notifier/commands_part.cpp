#include "change_notifier/commands_part.h"

CommandsPart::CommandsPart(StateCore &core, UnitsPart &units, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_units(units) {
    connect(&core, &StateCore::changed, this, &CommandsPart::changed);
}
