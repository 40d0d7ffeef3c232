#pragma once

#include "change_notifier/state_core.h"

#include <QObject>
#include <QPointer>

class QUdpSocket;

// Finding units on the local network by a UDP broadcast. Owns the socket of the running
// search and the units its replies named.
class DiscoveryPart : public QObject {
    Q_OBJECT

public:
    using UnitList = StateCore::UnitList;

    explicit DiscoveryPart(StateCore &core, QObject *parent = nullptr);
    ~DiscoveryPart() override;

    const UnitList &foundVentilationUnits() const { return m_foundVentilationUnits; }

signals:
    void changed();

private:
    StateCore &m_core;
    UnitList m_foundVentilationUnits;
    QPointer<QUdpSocket> m_udpSocket;
};
