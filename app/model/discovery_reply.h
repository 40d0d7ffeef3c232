#pragma once

#include "model/ventilation_unit.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

// The units' answer to the discovery probe. The app broadcasts four fixed bytes to UDP
// port 2904; every unit answers with exactly 72 bytes (numbers unsigned little-endian):
//
// | offset | width | content                                                          |
// |--------|-------|------------------------------------------------------------------|
// | 0      | 4     | the unit's IPv4 address, one byte per part                       |
// | 4      | 4     | product id                                                       |
// | 8      | 4     | firmware major version                                           |
// | 12     | 4     | firmware minor version                                           |
// | 16     | 4     | firmware checksum (debug log only)                               |
// | 20     | 32    | identification, Latin-1; every zero byte is dropped              |
// | 52     | 8     | serial number, Latin-1; zero bytes stay (they are part of it)     |
// | 60     | 12    | not read                                                         |

inline constexpr int discoveryReplyLength = 72;
inline constexpr quint16 defaultDiscoveryPort = 2904;

// 53 68 88 22.
QByteArray discoveryProbe();

struct DiscoveryReply {
    QString ipAddress; // dotted, "192.168.1.20"
    quint32 productId = 0;
    quint32 firmwareMajor = 0;
    quint32 firmwareMinor = 0;
    quint32 firmwareChecksum = 0;
    QString identification;
    QString serialNumber; // always 8 characters

    // "V" + major + "." + minor: major 1 and minor 27 give "V1.27".
    QString softwareVersion() const;
    // The checksum as eight hexadecimal digits, most significant byte first.
    QString checksumText() const;
};

// Reads one datagram; nullopt for any length other than 72 bytes. Never throws.
std::optional<DiscoveryReply> decodeDiscoveryReply(QByteArrayView datagram);

// The record a reply stands for: a Vel50 for 14675 and for 14676 (a PN-X2 panel, listed
// like a Vel50), a Vel30 for 14677, with ipAddress, productId, softwareVersion,
// identification and serialNumber set and everything else at the defaults of a new
// record. nullptr for every other product id: the app cannot pair such a unit.
std::shared_ptr<VentilationUnit> foundVentilationUnitFromReply(const DiscoveryReply &reply);

// The lowest firmware version number (see below) a found unit of the product id needs to
// be paired: 127 for 14675, 133 for 14677, 121 for 14676; none for every other id.
std::optional<qint64> minimumFirmwareVersionNumber(int productId);

// Whether a found unit's firmware is too old to be paired: its version number (the
// version text without "." and "V", "V1.27" gives 127) below 127 for product id 14675,
// 133 for 14677 or 121 for 14676. Other ids have no minimum; a version that cannot be
// read counts as too old where a minimum applies.
bool foundUnitNeedsFirmwareUpdate(const VentilationUnit &unit);
