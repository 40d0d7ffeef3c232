#include "change_notifier/discovery_part.h"

#include <QUdpSocket>

DiscoveryPart::DiscoveryPart(StateCore &core, QObject *parent)
    : QObject(parent)
    , m_core(core) {
    connect(&core, &StateCore::changed, this, &DiscoveryPart::changed);
}

DiscoveryPart::~DiscoveryPart() = default;
