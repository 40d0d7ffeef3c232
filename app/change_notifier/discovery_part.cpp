#include "change_notifier/discovery_part.h"

#include "change_notifier/pairing_models.h"
#include "exceptions/exceptions.h"
#include "foundation/routes.h"
#include "model/discovery_reply.h"
#include "navigation/navigator.h"
#include "navigation/vel_info_dialogs.h"
#include "platform/app_settings.h"
#include "platform/task_guard.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QScopeGuard>
#include <QUdpSocket>

// The threshold is info, so the qCDebug lines below stay silent until a logging rule enables this
// category.
Q_LOGGING_CATEGORY(lcDiscovery, "vel.discovery", QtInfoMsg)

namespace {

const QString noLocalAddressText = QStringLiteral("Keine lokale IPv4-Adresse im LAN gefunden.");

// Units answer from their own address, which the reply also names; a datagram that names
// another host would send the pairing requests there.
bool comesFromNamedAddress(const QNetworkDatagram &datagram) {
    // Bytes 0 to 3 are read without a size check, so the caller must test the length first. They
    // form the address in network order: 192, 168, 1, 20 gives 0xC0A80114. The quint8 casts keep
    // bytes above 127 from being sign-extended.
    const QByteArray data = datagram.data();
    const quint32 named = (quint32(quint8(data[0])) << 24) | (quint32(quint8(data[1])) << 16) |
                          (quint32(quint8(data[2])) << 8) | quint32(quint8(data[3]));
    // The flag is needed because toIPv4Address also returns 0 on failure, which would match a
    // reply naming 0.0.0.0.
    bool isIPv4 = false;
    const quint32 sender = datagram.senderAddress().toIPv4Address(&isIPv4);
    return isIPv4 && sender == named;
}

} // namespace

DiscoveryPart::DiscoveryPart(StateCore &core, QObject *parent)
    : StatePart(core, parent)
    , m_model(std::make_unique<FoundUnitsModel>(m_foundVentilationUnits, [this](const QString &serial) {
        return m_alreadyPaired && m_alreadyPaired(serial);
    })) {}

void DiscoveryPart::refreshModels() {
    m_model->refreshPairedMarks();
}

DiscoveryPart::~DiscoveryPart() {
    // Not closeUdpSocket, which would notify listeners during destruction.
    dropSocket();
}

QUdpSocket *DiscoveryPart::udpSocket() const {
    return m_udpSocket.data();
}

bool DiscoveryPart::searching() const {
    return !m_udpSocket.isNull();
}

QCoro::Task<> DiscoveryPart::sendBroadcastDiscoverLocalNetwork() {
    // Taken before the wait below. If this search gets 5 and the page is closed meanwhile, the
    // counter is 6 on resuming and the search ends without opening a socket.
    const quint64 generation = ++m_searchGeneration;
    clearFoundVentilationUnits();

    WifiNetworkInfo info =
        m_networkInfoSource
            ? co_await m_networkInfoSource()
            : co_await CustomNetworkInfo::getWifiNetworkInfo(m_core.settings().discoveryBroadcast);
    if (generation != m_searchGeneration)
        co_return; // closed, or replaced by a later search, while the address was worked out
    // Tested after the generation, so an abandoned search ends quietly instead of raising this
    // error.
    if (!info.broadcast || info.broadcast->isEmpty())
        throw SocketException(noLocalAddressText);
    const QHostAddress broadcast(*info.broadcast);
    // Also catches text that is no address at all, since QHostAddress then has an unknown
    // protocol.
    if (broadcast.protocol() != QAbstractSocket::IPv4Protocol)
        throw SocketException(noLocalAddressText);
    const quint16 port = m_core.settings().discoveryPort;

    // A search still open from before would keep adding its replies to this list.
    dropSocket();
    // Held only locally until bind succeeds, so a failed bind never makes searching() true.
    auto *socket = new QUdpSocket(this);
    // Qt enables broadcasts on every UDP socket it creates.
    if (!socket->bind(QHostAddress::AnyIPv4, port,
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        const QString error = socket->errorString();
        delete socket;
        throw SocketException(error, QString(), port);
    }
    m_udpSocket = socket;
    connect(socket, &QUdpSocket::readyRead, this, &DiscoveryPart::readPendingDatagrams);

    // Sent from the bound socket, so the probe's source port is the one being listened on.
    const qint64 sent = socket->writeDatagram(discoveryProbe(), broadcast, port);
    if (sent < 0) {
        const QString error = socket->errorString();
        // The error text is copied before this call closes the socket.
        dropSocket();
        throw SocketException(error, broadcast.toString(), port);
    }
    qCDebug(lcDiscovery).noquote() << QStringLiteral("Broadcast gesendet (%1 Bytes) an %2:%3")
                                          .arg(sent)
                                          .arg(broadcast.toString())
                                          .arg(port);
    m_core.notifyListeners();
}

void DiscoveryPart::readPendingDatagrams() {
    // The socket may be closed by a listener of the notification of the reply before.
    while (m_udpSocket && m_udpSocket->hasPendingDatagrams()) {
        // Reads until nothing is pending, because Qt does not emit readyRead again for datagrams
        // left unread.
        const QNetworkDatagram datagram = m_udpSocket->receiveDatagram();
        if (datagram.data().size() != discoveryReplyLength)
            continue; // our own probe comes back too
        if (!comesFromNamedAddress(datagram)) {
            qCDebug(lcDiscovery) << "reply from" << datagram.senderAddress()
                                 << "names another address; dropped";
            continue;
        }
        processUdpPacket(datagram.data());
    }
}

void DiscoveryPart::processUdpPacket(const QByteArray &bytes) {
    const std::optional<DiscoveryReply> reply = decodeDiscoveryReply(bytes);
    if (!reply)
        return;
    qCDebug(lcDiscovery).noquote() << QStringLiteral("Antwort von %1: Produkt %2, %3, Prüfsumme %4")
                                          .arg(reply->ipAddress)
                                          .arg(reply->productId)
                                          .arg(reply->softwareVersion(), reply->checksumText());
    if (std::shared_ptr<VentilationUnit> unit = foundVentilationUnitFromReply(*reply)) {
        // A LAN holds a few units; a host flooding replies must not grow the list without end.
        if (m_foundVentilationUnits.size() >= maximumFoundUnits) {
            if (!m_listFullLogged)
                qCWarning(lcDiscovery) << "found-units list holds" << maximumFoundUnits
                                       << "units; further replies of this search are ignored";
            m_listFullLogged = true;
            return;
        }
        // Only the new row: the rows before it and the rest of the state are unchanged.
        m_model->beginAppend();
        m_foundVentilationUnits.append(std::move(unit));
        m_model->endAppend();
        emit changed();
    } else if (!m_unknownDeviceDialogOpen) {
        m_unknownDeviceDialogOpen = true;
        startGuarded(showUnknownDeviceDialog(), "VelInfoUnknownDevice");
    }
}

QCoro::Task<> DiscoveryPart::showUnknownDeviceDialog() {
    // The dialog may outlast this object, so the guard goes through a QPointer. It also resets the
    // flag when the dialog ends with an exception.
    QPointer<DiscoveryPart> self = this;
    const auto closed = qScopeGuard([self] {
        if (self)
            self->m_unknownDeviceDialogOpen = false;
    });
    co_await VelInfoUnknownDevice::show(m_core.dialogs());
}

void DiscoveryPart::dropSocket() {
    if (QUdpSocket *socket = m_udpSocket.data()) {
        // Cleared first, so searching() is already false while the socket closes and the read loop
        // stops. Deletion is deferred because this can run inside the socket's own readyRead
        // handler.
        m_udpSocket.clear();
        socket->close();
        socket->deleteLater();
    }
}

void DiscoveryPart::closeUdpSocket() {
    // Raised even when no socket is open, since a search still waiting for its address has none
    // yet.
    ++m_searchGeneration;
    // Remembered before the drop, so closing a second time notifies nobody.
    const bool wasOpen = searching();
    dropSocket();
    if (wasOpen)
        m_core.notifyListeners();
}

void DiscoveryPart::clearFoundVentilationUnits() {
    m_listFullLogged = false;
    m_model->beginReset();
    m_foundVentilationUnits.clear();
    m_model->endReset();
}

// --- what the pages start -------------------------------------------------------------------

void DiscoveryPart::startSearch() {
    // The list first, so that a failure's dialog opens above it.
    openListPage();
    startGuarded(m_core.internetRequestLoading([this]() { return sendBroadcastDiscoverLocalNetwork(); }),
                 "sendBroadcastDiscoverLocalNetwork");
}

QCoro::Task<> DiscoveryPart::runSearchAgain() {
    // Unlike in startSearch, the list opens after the search call, so a failure skips
    // openListPage.
    co_await m_core.internetRequestLoading([this]() -> QCoro::Task<> {
        co_await sendBroadcastDiscoverLocalNetwork();
        openListPage();
    });
}

void DiscoveryPart::openListPage() {
    NavEntry *page = m_core.navigator().push(QString::fromLatin1(routes::selectFoundedDevicePage));
    // Leaving the list, however it happens, ends the search it shows.
    connect(page, &NavEntry::removedFromStack, this, &DiscoveryPart::closeUdpSocket);
}

void DiscoveryPart::searchAgain() {
    startGuarded(runSearchAgain(), "searchAgain");
}

void DiscoveryPart::openHelpPage() {
    // Closed explicitly, because pushing the help page does not itself remove the list page whose
    // removal would end the search.
    closeUdpSocket();
    m_core.navigator().push(QString::fromLatin1(routes::helpPagePairingDevice));
}
