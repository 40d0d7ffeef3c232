/*
 * Holds the state behind Simulator and declares the handlers that work on it, along with helpers
 * that match text and convert requests, faults and mails to or from JSON. Requests are split by
 * where they arrive: cloud, document and LAN servers each have a handler, which gets the exchange
 * to answer on. The cloud and LAN sides share one world, so a pairing made through one is visible
 * through the other.
 */
#pragma once

#include "documents.h"
#include "http_server.h"
#include "simulator.h"
#include "world.h"

#include <QUdpSocket>

#include <memory>
#include <optional>
#include <vector>

namespace velsim {

struct SimulatorPrivate {
    explicit SimulatorPrivate(Simulator *owner)
        : q(owner) {}

    // The owning Simulator, as a plain back pointer: it holds this object in a unique_ptr, so it
    // must never be deleted from here.
    Simulator *q;
    SimulatorOptions options;
    World world;
    std::unique_ptr<HttpServer> cloud;
    std::unique_ptr<HttpServer> documentServer; // only with a document port of its own
    DocumentLibrary documents;
    // Held through pointers, so a server keeps its address when the vector grows.
    std::vector<std::unique_ptr<HttpServer>> lanServers;
    std::unique_ptr<QUdpSocket> probeSocket;
    std::vector<std::unique_ptr<QUdpSocket>> unitSockets; // parallel to world.scenario.lanUnits
    QList<Fault> faults;
    int nextFaultId = 1;
    QList<RecordedRequest> requests;
    qint64 nextSeq = 1;
    QList<ReceivedDatagram> datagrams;
    quint16 lanPort = 0;
    bool running = false;

    static constexpr int kMaxRecorded = 20000;

    void log(const QString &line);
    void record(const HttpRequest &request, const QString &server);
    std::optional<Fault> takeFault(const QString &server, const HttpRequest &request, const QString &host);
    // Records a request and answers it after the latency (the general one plus a matching
    // fault's): a matching fault drops the connection or forces its status, otherwise
    // `answer` does.
    void serve(const QString &server, const QString &host, const HttpRequest &request,
               std::shared_ptr<HttpExchange> exchange,
               std::function<void(const std::optional<Fault> &, HttpExchange &)> answer);
    void logAnswer(const QString &prefix, const HttpRequest &request, int status);
    void onCloudRequest(const HttpRequest &request, std::shared_ptr<HttpExchange> exchange);
    void onDocumentRequest(const HttpRequest &request, std::shared_ptr<HttpExchange> exchange);
    // The unit's address is passed along because one handler serves the requests of several LAN
    // units.
    void onLanRequest(const QHostAddress &unit, const HttpRequest &request,
                      std::shared_ptr<HttpExchange> exchange);
    void onProbeReadable();
    bool startLan(QString *error);
    void stopLan();
    bool loadScenario(const QByteArray &text, QString *error);
    json unitState(int guid);
    json lanUnitState(const QHostAddress &address);
    bool applyLanOptions(LanUnit &unit, const json &options, QString *error);

    HttpResponse handleAdmin(const HttpRequest &request);
};

bool wildcardMatch(const QString &pattern, const QString &text);
json requestToJson(const RecordedRequest &request);
json faultToJson(const Fault &fault);
// The result comes back through the reference; the return value tells whether the JSON was
// accepted.
bool faultFromJson(const json &j, Fault &fault, QString *error);
json mailToJson(const MailRecord &mail);

} // namespace velsim
