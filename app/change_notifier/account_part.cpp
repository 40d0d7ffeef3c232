#include "change_notifier/account_part.h"

AccountPart::AccountPart(StateCore &core, UnitsPart &units, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_units(units) {
    connect(&core, &StateCore::changed, this, &AccountPart::changed);
}
