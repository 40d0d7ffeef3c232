/*
 * Supplies the fixed world and the start options that the simulator's tests share. testOptions()
 * packs the JSON from testScenario(), or a scenario given by the caller, into a SimulatorOptions.
 * Its ports are 0 or picked at run time, so test programs can run beside each other. A test may
 * change the returned options before it passes them to start().
 */
#pragma once

// A small, deterministic world for the simulator's tests (live data off).

#include "simulator.h"

#include <QUdpSocket>

namespace simtest {

// Accounts: a@test.example owns 101..106; b@test.example owns nothing; pending@ is not
// confirmed. 201 and 202 belong to nobody and are reachable on the LAN; 202's slots are
// full. 127.0.0.63 is a LAN unit of an unknown product without a cloud counterpart.
inline QByteArray testScenario() {
    // The cloud tests expect replies that follow from these numbers: the device list for 14675
    // must be 101, 105, 106, and the stamp of 105 must be 600 minutes old. A change here needs a
    // matching change there.
    return R"({
  "settings": {"liveData": false, "mailFailureDomains": ["mailfail.example"], "slotCount": 2},
  "accounts": [
    {"email": "a@test.example", "password": "Lueften#2026", "units": [101, 102, 103, 104, 105, 106]},
    {"email": "b@test.example", "password": "Lueften#2026"},
    {"email": "pending@test.example", "password": "Lueften#2026", "confirmed": false}
  ],
  "units": [
    {"guid": 101, "productId": 14675, "softwareVersion": "V1.29", "serialNumber": "VRT00101", "updateRate": 5.0,
     "values": {"NameLueftung": "Wohnzimmer", "Betriebsart": 1, "LuftstufeAnwahl": 2, "ResetDevice": 7}},
    {"guid": 102, "productId": 14677, "softwareVersion": "V1.35", "values": {"NameLueftung": "Küche"}},
    {"guid": 103, "productId": 14676, "unitProductId": 14682, "unitFirmware": "1.35", "softwareVersion": "V1.45",
     "values": {"NameLueftung": "Schlafen", "DeviceResetLT": 4}},
    {"guid": 104, "productId": 14676, "unitProductId": 14689, "unitFirmware": "3.54",
     "values": {"NameLueftung": "Bad"}},
    {"guid": 105, "productId": 14675, "online": false, "lastReportMinutesAgo": 600,
     "values": {"NameLueftung": "Keller"}},
    {"guid": 106, "productId": 14675, "omit": ["FehlerCode"], "timePrograms": {"ventilation": []},
     "values": {"NameLueftung": "Dach"}},
    {"guid": 201, "productId": 14675, "serialNumber": "VRT00201", "values": {"NameLueftung": "Neu"},
     "manualPairingToken": "HAND123"},
    {"guid": 202, "productId": 14677, "slots": ["x@test.example", "Jürgen"], "values": {"NameLueftung": "Voll"}}
  ],
  "lanUnits": [
    {"address": "127.0.0.61", "productId": 14675, "firmware": "1.29", "identification": "Vel-RT",
     "serialNumber": "VRT00201", "cloudGuid": 201, "tokenDelayMs": 50},
    {"address": "127.0.0.62", "productId": 14677, "firmware": "1.31", "identification": "Vel-30",
     "serialNumber": "V30202", "cloudGuid": 202, "tokenDelayMs": 0},
    {"address": "127.0.0.63", "productId": 14700, "firmware": "2.5", "identification": "Vel-X9",
     "serialNumber": "VX9", "tokenDelayMs": 0}
  ]
})";
}

// Port 0 makes the system pick a free port. The socket closes on return, so the number is merely
// known to have been free at that moment; a failed bind gives 0.
inline quint16 freeUdpPort() {
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

inline velsim::SimulatorOptions testOptions(const QByteArray &scenario = testScenario()) {
    velsim::SimulatorOptions options;
    // With 0 the system chooses, so tests ask the running simulator for its port().
    options.port = 0;
    options.lanHttpPort = 0;
    // timeProgramWritesInBothLayouts() lowers this to 0, because it waits just 5 ms for a write.
    options.commandDelayMs = 100;
    options.discoveryPort = freeUdpPort();
    options.scenarioJson = scenario;
    options.logSink = [](const QString &) {};
    return options;
}

} // namespace simtest
