/*
 * Wires a part to the core's signals; with `this` as context, both connections end with the part.
 */
#include "change_notifier/state_part.h"

StatePart::StatePart(StateCore &core, QObject *parent)
    : QObject(parent)
    , m_core(core) {
    connect(&core, &StateCore::changed, this, [this] {
        refreshModels();
        emit changed();
    });
    connect(&core, &StateCore::sessionChanged, this, [this] { resetForNewSession(); });
}
