#pragma once

#include "model/variable.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Base record of anything read from a snapshot: a unit or a control panel.
struct Board {
    std::optional<qint64> guid;             // id at the cloud service, used in request paths
    std::optional<QString> softwareVersion; // firmware version text, such as "V1.27"
    std::optional<int> productId;
    std::optional<QString> serialNumber;
    std::optional<QString> identification; // controller type text, such as "Vel30"
    std::optional<QDateTime> timeStamp;    // local wall-clock time of the snapshot
    double updateRate = 5;                 // minutes between reports to the cloud
    bool isOnline = true;
    std::optional<QString> ipAddress; // LAN address of a unit found by discovery
    bool isSupported = false;         // the snapshot was read completely

    virtual ~Board() = default;

protected:
    Board() = default;
    Board(const Board &) = default;
    Board &operator=(const Board &) = default;
};

struct ControlPanel : Board {
    std::optional<Variable> deviceResetLT; // "DeviceResetLT", the restart parameter of the panel
};

// The control panel through which some units are reached.
struct ControlPanelPNX2 : ControlPanel {};
