// Feeds arbitrary datagrams to the decoder of the units' discovery replies and to the
// rules applied to a found unit. The decoder must accept exactly the 72-byte datagrams
// and give well-formed fields; anything else (a crash, a sanitizer report, a broken
// field) is a finding.

#include "model/discovery_reply.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArrayView datagram(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<DiscoveryReply> reply = decodeDiscoveryReply(datagram);
    if (bool(reply) != (size == discoveryReplyLength))
        std::abort();
    if (!reply)
        return 0;
    if (reply->serialNumber.size() != 8 || reply->identification.size() > 32 ||
        reply->identification.contains(QChar(0)) || reply->ipAddress.count(QLatin1Char('.')) != 3 ||
        !reply->softwareVersion().startsWith(QLatin1Char('V')) || reply->checksumText().size() != 8)
        std::abort();
    if (const auto unit = foundVentilationUnitFromReply(*reply)) {
        if (unit->serialNumber != reply->serialNumber || unit->ipAddress != reply->ipAddress)
            std::abort();
        (void)foundUnitNeedsFirmwareUpdate(*unit);
    }
    return 0;
}
