#pragma once

#include "sim_unit.h"

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace velsim {

struct Account {
    QString email;
    QString password;
    bool confirmed = true;
    QList<int> guids; // paired units, in pairing order
    QString confirmationCode;
    QString resetCode;
    QDateTime resetCodeExpiry;
};

// A unit as it appears on the LAN: discovery reply and local parameter interface.
struct LanUnit {
    QHostAddress address;
    quint32 productId = 0;
    quint32 firmwareMajor = 1;
    quint32 firmwareMinor = 0;
    quint32 checksum = 0;
    QByteArray identification; // Latin-1, at most 32 bytes
    QByteArray serialNumber;   // Latin-1, at most 8 bytes
    std::optional<int> cloudGuid;
    std::vector<json> userSlots;          // own user slots when the unit has no cloud counterpart
    bool chunkLengthLine = true;          // GET bodies start with a chunk-length line
    bool keepConnectionOpen = true;       // GET replies leave the connection open after the JSON
    bool appAccess = true;                // false: no pairing token is ever produced
    bool userListNeedsPreparation = true; // 55006 lists users only after 55005 = 4
    int tokenDelayMs = 200;               // time until a requested token is readable
    int replyLength = 72;                 // discovery reply size (other sizes for tests)
    int replyCopies = 1;
    bool answersDiscovery = true;

    // Runtime state.
    QString token;
    QDateTime tokenReadyAt;
    bool userListPrepared = false;

    QByteArray discoveryReply() const;
};

struct ScenarioSettings {
    bool autoConfirm = false;
    bool liveData = true;
    int passwordMinLength = 8;
    QStringList mailFailureDomains;
    int slotCount = 4;
    int pairingTokenValidityMinutes = 10;
};

struct Scenario {
    ScenarioSettings settings;
    std::vector<Account> accounts;
    std::map<int, SimUnit> units;
    std::vector<LanUnit> lanUnits;
};

// Reads a scenario; on failure gives a message naming the offending member.
bool parseScenario(const QByteArray &text, const QDateTime &now, Scenario &out, QString *error);

// Program in the scenario's form: an array of seven days, each an array of
// {"start": "HH:MM" or minutes, "value": n, "active": bool}; [] is an empty program.
std::optional<TimeProgram> parseProgram(const json &days, QString *error);

} // namespace velsim
