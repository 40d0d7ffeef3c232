#pragma once

#include "sim_types.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace velsim {

struct SimulatorPrivate;

// One received UDP datagram (discovery probes and anything else sent to the probe port).
struct ReceivedDatagram {
    QDateTime time;
    QHostAddress sender;
    quint16 senderPort = 0;
    QByteArray data;
};

// The cloud device service and the LAN units in one object, for tests (in-process, on
// free ports) and for the velcloud-sim program. Everything listens on loopback only.
class Simulator : public QObject {
    Q_OBJECT
public:
    explicit Simulator(QObject *parent = nullptr);
    ~Simulator() override;

    bool start(const SimulatorOptions &options, QString *error = nullptr);
    void stop();
    bool isRunning() const;

    quint16 port() const;
    QUrl baseUrl() const; // http://host:port, no trailing slash
    // The documents' port (the cloud port unless they have their own) and the value for
    // the app's document host setting ("127.0.0.1:8480").
    quint16 documentPort() const;
    QString documentHost() const;
    QStringList documentPaths() const; // percent-encoded, as links write them
    quint16 lanHttpPort() const;       // 0 while no LAN unit is served
    quint16 discoveryPort() const;
    QList<QHostAddress> lanUnitAddresses() const;

    // Replaces the whole state (accounts, units, LAN units, sessions, commands) by a
    // scenario; recorded requests and faults stay.
    bool loadScenario(const QByteArray &scenarioJson, QString *error = nullptr);
    static QString demoScenarioPath();

    // Requests received on the cloud port and by LAN units (admin requests excluded).
    QList<RecordedRequest> requests() const;
    void clearRequests();
    QList<ReceivedDatagram> datagrams() const;

    int addFault(const Fault &fault); // returns the fault's id
    bool removeFault(int id);
    void clearFaults();
    QList<Fault> faults() const;
    // Clears recorded requests, datagrams, faults and mails.
    void reset();

    QList<MailRecord> mails() const;

    void setCommandDelayMs(int ms);
    void setLatencyMs(int ms);

    // Direct access to unit state, for tests and demos.
    bool setUnitParameter(int guid, const QString &name, const nlohmann::ordered_json &value,
                          QString *error = nullptr);
    std::optional<nlohmann::ordered_json> unitParameter(int guid, const QString &name);
    // Offline units report an old time stamp and drop commands (status 3).
    bool setUnitOnline(int guid, bool online);
    nlohmann::ordered_json unitState(int guid);
    QList<int> accountUnits(const QString &email) const; // empty also for unknown accounts
    bool hasAccount(const QString &email) const;
    bool confirmAccount(const QString &email);

    // LAN unit switches (see LanUnit): chunkLengthLine, keepConnectionOpen, appAccess,
    // userListNeedsPreparation, answersDiscovery, tokenDelayMs, replyLength, replyCopies, slots.
    bool setLanUnitOptions(const QHostAddress &address, const nlohmann::ordered_json &options,
                           QString *error = nullptr);
    bool setLanQuirks(const QHostAddress &address, bool chunkLengthLine, bool keepConnectionOpen);
    nlohmann::ordered_json lanUnitState(const QHostAddress &address);

signals:
    void logLine(const QString &line);

private:
    friend struct SimulatorPrivate;
    std::unique_ptr<SimulatorPrivate> d;
};

} // namespace velsim
