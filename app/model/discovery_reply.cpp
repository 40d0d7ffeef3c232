/*
 * Decodes the units' binary discovery answers and judges whether a found unit can be paired. A
 * datagram goes through decodeDiscoveryReply into a plain DiscoveryReply, which
 * foundVentilationUnitFromReply turns into a unit record. foundUnitNeedsFirmwareUpdate then
 * compares that record's version text with the minimum for its product id.
 */
#include "model/discovery_reply.h"

#include "model/snapshot_mapping.h"
#include "model/unit_types.h"

#include <QtEndian>

namespace {

constexpr quint32 vel50ProductId = 14675;
constexpr quint32 controlPanelProductId = 14676;
constexpr quint32 vel30ProductId = 14677;

// Does no bounds check: the caller must have made sure that four bytes follow the offset.
quint32 readNumber(QByteArrayView datagram, qsizetype offset) {
    return qFromLittleEndian<quint32>(datagram.data() + offset);
}

} // namespace

QByteArray discoveryProbe() {
    return QByteArray::fromHex("53688822");
}

QString DiscoveryReply::softwareVersion() const {
    return QStringLiteral("V%1.%2").arg(firmwareMajor).arg(firmwareMinor);
}

QString DiscoveryReply::checksumText() const {
    // Pads to eight digits, so 0x1A2B becomes "00001A2B".
    return QStringLiteral("%1").arg(firmwareChecksum, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<DiscoveryReply> decodeDiscoveryReply(QByteArrayView datagram) {
    // The fixed offsets below rely on this exact length; the last one read is 59.
    if (datagram.size() != discoveryReplyLength)
        return std::nullopt;
    // Read as unsigned, since a plain char may be signed and would turn an address part of 192
    // into -64.
    const auto byte = [&](qsizetype i) { return static_cast<quint8>(datagram[i]); };

    DiscoveryReply reply;
    reply.ipAddress = QStringLiteral("%1.%2.%3.%4").arg(byte(0)).arg(byte(1)).arg(byte(2)).arg(byte(3));
    reply.productId = readNumber(datagram, 4);
    reply.firmwareMajor = readNumber(datagram, 8);
    reply.firmwareMinor = readNumber(datagram, 12);
    reply.firmwareChecksum = readNumber(datagram, 16);
    for (qsizetype i = 20; i < 52; ++i) {
        if (byte(i) != 0)
            reply.identification += QChar(byte(i));
    }
    reply.serialNumber = QString::fromLatin1(datagram.sliced(52, 8));
    return reply;
}

std::shared_ptr<VentilationUnit> foundVentilationUnitFromReply(const DiscoveryReply &reply) {
    std::shared_ptr<VentilationUnit> unit;
    switch (reply.productId) {
    case vel50ProductId:
    case controlPanelProductId:
        unit = makeVentilationUnit(VentilationUnitKind::Vel50);
        break;
    case vel30ProductId:
        unit = makeVentilationUnit(VentilationUnitKind::Vel30);
        break;
    default:
        return nullptr;
    }
    unit->ipAddress = reply.ipAddress;
    // The switch has let through three small ids, so this narrowing loses nothing.
    unit->productId = static_cast<int>(reply.productId);
    unit->softwareVersion = reply.softwareVersion();
    unit->identification = reply.identification;
    unit->serialNumber = reply.serialNumber;
    return unit;
}

std::optional<qint64> minimumFirmwareVersionNumber(int productId) {
    switch (productId) {
    case vel50ProductId:
        return 127;
    case vel30ProductId:
        return 133;
    case controlPanelProductId:
        return 121;
    default:
        return std::nullopt;
    }
}

bool foundUnitNeedsFirmwareUpdate(const VentilationUnit &unit) {
    // A record without a product id is looked up as 0, which has no minimum, so it never asks for
    // an update.
    const std::optional<qint64> minimum = minimumFirmwareVersionNumber(unit.productId.value_or(0));
    if (!minimum)
        return false;
    const std::optional<qint64> version = firmwareVersionNumber(unit.softwareVersion);
    return !version || *version < *minimum;
}
