#pragma once

#include "change_notifier/state_part.h"
#include "platform/custom_network_info.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class FoundUnitsModel;
class QUdpSocket;

// Finding units on the local network by a UDP broadcast. Owns the socket of the running
// search and the units its replies named.
//
// A search empties the list, works out the broadcast address (or takes the discovery
// broadcast setting), binds the discovery port on all IPv4 addresses with address reuse
// and sends the 4-byte probe. Every 72-byte reply that comes from the address it names
// adds a unit, as it arrives; a reply of a product the app does not know shows the
// unknown-device dialog (one at a time). The search has no end of its own: the pages
// close the socket. Replies are not de-duplicated: a unit that answers twice is listed
// twice. The list holds at most maximumFoundUnits units; later replies are ignored.
class DiscoveryPart : public StatePart {
    Q_OBJECT
    Q_MOC_INCLUDE("change_notifier/pairing_models.h")
    Q_PROPERTY(FoundUnitsModel *foundUnits READ foundUnits CONSTANT)
    Q_PROPERTY(int foundCount READ foundCount NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)

public:
    using UnitList = StateCore::UnitList;
    using NetworkInfoSource = std::function<QCoro::Task<WifiNetworkInfo>()>;
    using AlreadyPaired = std::function<bool(const QString &serialNumber)>;

    static constexpr qsizetype maximumFoundUnits = 256;

    explicit DiscoveryPart(StateCore &core, QObject *parent = nullptr);
    ~DiscoveryPart() override;

    const UnitList &foundVentilationUnits() const { return m_foundVentilationUnits; }
    FoundUnitsModel *foundUnits() const { return m_model.get(); }
    int foundCount() const { return static_cast<int>(m_foundVentilationUnits.size()); }
    // The socket of the running search, or nullptr.
    QUdpSocket *udpSocket() const;
    bool searching() const;

    // Starts a search; completes once the probe is sent. Fails with SocketException
    // ("Keine lokale IPv4-Adresse im LAN gefunden.") when there is no broadcast address,
    // and with the socket's failure when binding or sending fails.
    QCoro::Task<> sendBroadcastDiscoverLocalNetwork();
    // Decodes one reply: a known product is appended (its row is inserted and the part's
    // listeners notified) unless the list is full; an unknown one shows the unknown-device
    // dialog. Other lengths are ignored.
    void processUdpPacket(const QByteArray &bytes);
    // Ends the search (also one that is still working out the address).
    Q_INVOKABLE void closeUdpSocket();
    // Empties the list (after a unit was paired).
    void clearFoundVentilationUnits();

    // --- what the pages start -------------------------------------------------------------
    // "Suche starten": the search runs through the request wrapper; the list page opens
    // at once.
    Q_INVOKABLE void startSearch();
    // "Voraussetzungen geprüft, nochmals versuchen.": the search, then the list page.
    Q_INVOKABLE void searchAgain();
    // The help link of the list page: closes the search and opens the help page.
    Q_INVOKABLE void openHelpPage();
    QCoro::Task<> runSearchAgain();

    // Whether the signed-in user already has a unit of that serial number (the list's
    // check mark); set by the pairing part.
    void setAlreadyPairedCheck(AlreadyPaired check) { m_alreadyPaired = std::move(check); }
    // Where the network information comes from; tests hand in their own.
    void setNetworkInfoSource(NetworkInfoSource source) { m_networkInfoSource = std::move(source); }

private:
    void refreshModels() override;
    void readPendingDatagrams();
    void dropSocket();
    void openListPage();
    QCoro::Task<> showUnknownDeviceDialog();

    UnitList m_foundVentilationUnits;
    QPointer<QUdpSocket> m_udpSocket;
    std::unique_ptr<FoundUnitsModel> m_model;
    AlreadyPaired m_alreadyPaired;
    NetworkInfoSource m_networkInfoSource;
    // Changes with every search and every close, so a search that was still working out
    // the address when it was closed or replaced binds nothing.
    quint64 m_searchGeneration = 0;
    bool m_unknownDeviceDialogOpen = false;
    bool m_listFullLogged = false;
};
