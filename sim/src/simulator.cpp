/*
 * Runs a simulated cloud service, an optional document server and simulated LAN units, and gives a
 * controlling program or test access to their state. Simulator is the public face and forwards to
 * SimulatorPrivate, which holds the servers, the recorded traffic, the faults and the world with
 * its scenario. Cloud, document and LAN requests pass through serve(), which picks a fault,
 * records the request, waits out the latency and then either plays the fault or calls the
 * handler's answer; admin requests bypass it. Discovery arrives separately, as UDP datagrams.
 * start() loads the scenario and documents before it opens ports, and opens the cloud port before
 * it builds the base URL, because port 0 becomes a real number only then.
 */
#include "simulator.h"

#include "simulator_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QTimer>

#include <cstdio>

namespace velsim {

namespace {

// A datagram has to equal these four bytes exactly to be answered; a longer one that merely begins
// with them is recorded but gets no reply.
const QByteArray kProbe = QByteArray::fromHex("53688822");

// The protocol test keeps the IPv6 loopback out. start() admits that one separately for the host,
// but not for the broadcast address, since IPv6 has no broadcast.
bool isLoopbackIPv4(const QHostAddress &address) {
    return address.protocol() == QAbstractSocket::IPv4Protocol && address.isLoopback();
}

} // namespace

// When a name occurs more than once, the first value in received order is returned. An absent
// header and one with an empty value both give an empty array; hasHeader() tells them apart.
QByteArray RecordedRequest::header(const QByteArray &name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const {
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Greedy matching with a single fallback point, so no recursion is needed. Pattern "/a*c" on
// "/abcc": the star first covers nothing, then "b". The "c" then matches but a character of text
// is left over, so the star grows to "bc" and the last "c" completes the match. Case matters, and
// the whole text must be covered: "/a" does not match "/ab".
bool wildcardMatch(const QString &pattern, const QString &text) {
    // '*' matches any run of characters; everything else matches itself.
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype star = -1;
    qsizetype mark = 0;
    while (t < text.size()) {
        // A star in the pattern is excluded here so that it acts as a wildcard even when the text
        // has a '*' at the same place.
        if (p < pattern.size() && pattern[p] != QLatin1Char('*') && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            // Remembers the star and the text position where its run begins. The run starts out
            // empty, which lets "*" match nothing at all.
            star = p++;
            mark = t;
        } else if (star >= 0) {
            // On a mismatch the latest star swallows one more character and matching resumes just
            // behind it. Going back to an earlier star is never necessary, because the latest one
            // can absorb whatever the earlier one would have.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // With the text used up, only stars may remain in the pattern, as each can stand for nothing.
    // Anything else left over means no match.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

// ---------------------------------------------------------------------------------------

void SimulatorPrivate::log(const QString &line) {
    if (options.logSink)
        options.logSink(line);
    else
        std::fprintf(stderr, "velcloud-sim: %s\n", line.toLocal8Bit().constData());
    emit q->logLine(line);
}

// Keeps the newest kMaxRecorded requests and drops the oldest beyond that. Sequence numbers go on
// counting, so after trimming the first entry no longer has the lowest number ever given out.
void SimulatorPrivate::record(const HttpRequest &request, const QString &server) {
    RecordedRequest r;
    r.seq = nextSeq++;
    r.time = QDateTime::currentDateTime();
    r.server = server;
    r.localAddress = request.localAddress;
    r.localPort = request.localPort;
    r.peerAddress = request.peerAddress;
    r.peerPort = request.peerPort;
    r.method = request.method;
    r.target = request.target;
    r.path = request.path;
    r.version = request.version;
    r.tls = request.tls;
    r.headers = request.headers;
    r.body = request.body;
    requests.append(r);
    if (requests.size() > kMaxRecorded)
        requests.removeFirst();
}

// Looks for the first fault in list order whose server, method, host and path all fit, and uses up
// one of its turns. Calling this has a side effect, so it must run once per request. Cloud and
// document requests pass an empty host, so a fault that names a host can match LAN requests only.
std::optional<Fault> SimulatorPrivate::takeFault(const QString &server, const HttpRequest &request,
                                                 const QString &host) {
    const QString path = QString::fromUtf8(request.path);
    for (int i = 0; i < faults.size(); ++i) {
        Fault &f = faults[i];
        if (f.server != QLatin1String("any") && f.server != server)
            continue;
        if (!f.method.isEmpty() && f.method != request.method)
            continue;
        if (!f.host.isEmpty() && f.host != host)
            continue;
        if (!wildcardMatch(f.pathPattern, path))
            continue;
        // The copy is taken before the countdown because f refers into the list and becomes
        // invalid once the entry is removed. With times = 2, the first use leaves 1 and the second
        // removes the fault; with -1 nothing is counted and the fault stays.
        Fault used = f;
        if (f.times > 0 && --f.times == 0)
            faults.removeAt(i);
        return used;
    }
    return std::nullopt;
}

// Common path of cloud, document and LAN requests. The fault is chosen and the request recorded on
// arrival, so a delayed request already shows up in requests() while its client is still waiting.
// The handler runs after the delay and therefore sees the world as it is at that moment.
void SimulatorPrivate::serve(const QString &server, const QString &host, const HttpRequest &request,
                             std::shared_ptr<HttpExchange> exchange,
                             std::function<void(const std::optional<Fault> &, HttpExchange &)> answer) {
    const std::optional<Fault> fault = takeFault(server, request, host);
    // A request refused unprocessed never reached the service: it is not recorded.
    if (!fault || (fault->drop != DropMode::Refuse && fault->drop != DropMode::GoawayUnseen))
        record(request, server);
    // The two delays add up: a general latency of 100 ms and a fault latency of 250 ms make 350
    // ms. Both are read now, so a later change of the latency does not affect a request that is
    // already waiting.
    const int delay = options.latencyMs + (fault ? fault->latencyMs : 0);
    // The order of the checks sets the precedence within one fault: a drop beats an endless
    // stream, which beats a forced HTTP status. A fault with none of these, such as pure latency
    // or a forced command outcome, falls through to the handler. The shared exchange is captured
    // by value so that it outlives the wait.
    auto finish = [exchange, fault, answer = std::move(answer)]() {
        // The client may have gone away during the delay.
        if (!exchange->isOpen())
            return;
        if (fault && fault->drop == DropMode::Stall)
            return; // never answered; the exchange stays open with its connection
        if (fault && (fault->drop == DropMode::Refuse || fault->drop == DropMode::GoawayUnseen)) {
            exchange->refuse(fault->drop == DropMode::GoawayUnseen);
            return;
        }
        if (fault && fault->drop != DropMode::None) {
            exchange->drop(fault->drop == DropMode::Reset);
            return;
        }
        if (fault && !fault->streamPiece.isEmpty()) {
            exchange->respondEndless(200, {{"Content-Type", "application/json"}}, fault->streamPiece,
                                     fault->streamIntervalMs);
            return;
        }
        if (fault && fault->httpStatus) {
            // The content type of a forced reply is taken from the first byte of its body: '{' or
            // '[' makes it JSON, anything else, an empty body included, makes it text.
            const bool isJson = fault->body.startsWith('{') || fault->body.startsWith('[');
            exchange->respond(isJson ? HttpResponse::json(*fault->httpStatus, fault->body)
                                     : HttpResponse::text(*fault->httpStatus, fault->body));
            return;
        }
        answer(fault, *exchange);
    };
    // With q as the timer's context, a pending answer is discarded if the Simulator is destroyed
    // first. Without a delay the answer is given within this call.
    if (delay > 0)
        QTimer::singleShot(delay, q, std::move(finish));
    else
        finish();
}

void SimulatorPrivate::logAnswer(const QString &prefix, const HttpRequest &request, int status) {
    if (options.logRequests)
        // One arg() call: a path such as "/a%20b" must not take the status's place.
        log(QStringLiteral("%1%2 %3 -> %4")
                .arg(prefix, QString::fromLatin1(request.method), QString::fromUtf8(request.path),
                     QString::number(status)));
}

void SimulatorPrivate::onCloudRequest(const HttpRequest &request, std::shared_ptr<HttpExchange> exchange) {
    // Both forms are tested so that a path such as "/__simulate" still goes to the cloud service.
    // Admin requests skip serve(), hence neither faults nor latency can lock a test out of the
    // controls.
    if (request.path == "/__sim" || request.path.startsWith("/__sim/")) {
        // The admin interface answers loopback clients only, at once, and is not recorded.
        const QHostAddress peer = request.peerAddress;
        bool mapped = false;
        const QHostAddress v4(peer.toIPv4Address(&mapped));
        if (!peer.isLoopback() && !(mapped && v4.isLoopback()))
            exchange->respond(HttpResponse::empty(403));
        else
            exchange->respond(handleAdmin(request));
        return;
    }
    // The request is captured by copy because the answer may run from a timer, long after the
    // caller's reference has ended.
    serve(QStringLiteral("cloud"), {}, request, std::move(exchange),
          [this, request](const std::optional<Fault> &fault, HttpExchange &exchange) {
              // Without a port of their own, the documents share the cloud port.
              std::optional<HttpResponse> response;
              // The document library is asked first and yields nothing for requests it does not
              // handle; those go on to the cloud service. Once the documents have their own
              // server, the cloud port no longer offers them.
              if (!documentServer)
                  response = documents.answer(request);
              if (!response) {
                  // Only faults that force a command's outcome or keep it stuck matter to the
                  // world; for the others it gets a null pointer. The pointer refers to the copy
                  // held by serve() and is good for this call only.
                  const bool commandFault = fault && (fault->forceCommandStatus || fault->commandStuck);
                  response = world.handleCloud(request, commandFault ? &*fault : nullptr,
                                               QDateTime::currentDateTime());
              }
              logAnswer({}, request, response->status);
              exchange.respond(*response);
          });
}

void SimulatorPrivate::onDocumentRequest(const HttpRequest &request, std::shared_ptr<HttpExchange> exchange) {
    serve(QStringLiteral("documents"), {}, request, std::move(exchange),
          [this, request](const std::optional<Fault> &, HttpExchange &exchange) {
              const HttpResponse response = documents.answer(request).value_or(HttpResponse::empty(404));
              logAnswer(QStringLiteral("documents "), request, response.status);
              exchange.respond(response);
          });
}

void SimulatorPrivate::onLanRequest(const QHostAddress &unitAddress, const HttpRequest &request,
                                    std::shared_ptr<HttpExchange> exchange) {
    serve(QStringLiteral("lan"), unitAddress.toString(), request, std::move(exchange),
          [this, unitAddress, request](const std::optional<Fault> &, HttpExchange &exchange) {
              // The unit is looked up when the answer is due, not when the request arrives. A
              // scenario loaded during the delay replaces the list of units, so a pointer taken
              // earlier could dangle; a unit that is gone by then gives 404.
              LanUnit *unit = world.lanUnit(unitAddress);
              if (!unit) {
                  exchange.respond(HttpResponse::empty(404));
                  return;
              }
              const LanReply reply = world.handleLan(*unit, request, QDateTime::currentDateTime());
              logAnswer(QStringLiteral("LAN %1 ").arg(unitAddress.toString()), request,
                        reply.response.status);
              // Unframed replies go out by a separate call that also takes keepOpen, which decides
              // what becomes of the connection after the body.
              if (reply.unframed)
                  exchange.respondUnframed(reply.response.status, reply.response.headers, reply.response.body,
                                           reply.keepOpen);
              else
                  exchange.respond(reply.response);
          });
}

// Drains the queue, since one readyRead may stand for several datagrams. Each valid datagram is
// recorded, whether or not it is a probe, and the list is capped like that of the requests.
void SimulatorPrivate::onProbeReadable() {
    while (probeSocket && probeSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = probeSocket->receiveDatagram(4096);
        if (!datagram.isValid())
            continue;
        datagrams.append({QDateTime::currentDateTime(), datagram.senderAddress(),
                          static_cast<quint16>(datagram.senderPort()), datagram.data()});
        if (datagrams.size() > kMaxRecorded)
            datagrams.removeFirst();
        // Units answer the probe only; anything else is ignored.
        if (datagram.data() != kProbe)
            continue;
        const auto &units = world.scenario.lanUnits;
        // Index i pairs a unit with its socket: startLan() creates the sockets in the order of the
        // units, and this loop relies on it.
        for (size_t i = 0; i < units.size() && i < unitSockets.size(); ++i) {
            if (!units[i].answersDiscovery)
                continue;
            const QByteArray reply = units[i].discoveryReply();
            // Replies go to the sender's address but to the fixed discovery port, not to the port
            // the probe came from. Each leaves through the unit's own socket, so the prober sees
            // the unit's address as the source. With replyCopies = 0 nothing is sent.
            for (int copy = 0; copy < units[i].replyCopies; ++copy)
                unitSockets[i]->writeDatagram(reply, datagram.senderAddress(), options.discoveryPort);
        }
        if (options.logRequests)
            log(QStringLiteral("Suchanfrage von %1 beantwortet").arg(datagram.senderAddress().toString()));
    }
}

// Rebuilds the whole LAN side: one HTTP server per unit address, all on the same port, then the
// probe listener, then one UDP socket per unit. With LAN switched off or no units it succeeds with
// nothing running. When it fails, none of these is left open.
bool SimulatorPrivate::startLan(QString *error) {
    stopLan();
    const auto &units = world.scenario.lanUnits;
    if (!options.lan || units.empty())
        return true;
    // A fixed port is tried once. A free port: the one picked before (after a scenario
    // reload), else the first unit's free port, tried on every other address; a clash
    // there starts over with a new port.
    QList<quint16> candidates;
    if (options.lanHttpPort) {
        candidates.append(options.lanHttpPort);
    } else {
        if (lanPort)
            candidates.append(lanPort);
        for (int i = 0; i < 20; ++i)
            candidates.append(0);
    }
    QString lastError;
    for (quint16 candidate : candidates) {
        quint16 port = candidate;
        // Servers are collected locally first. If one address cannot listen, the ones already
        // opened are closed at the end of this round, before the next candidate is tried.
        std::vector<std::unique_ptr<HttpServer>> servers;
        bool ok = true;
        for (const LanUnit &unit : units) {
            const QHostAddress address = unit.address;
            auto server = std::make_unique<HttpServer>(
                [this, address](const HttpRequest &request, std::shared_ptr<HttpExchange> exchange) {
                    onLanRequest(address, request, std::move(exchange));
                });
            server->idleTimeoutMs = 30000;
            QString listenError;
            if (!server->listen(address, port, &listenError)) {
                lastError =
                    QStringLiteral("LAN unit %1:%2: %3").arg(address.toString()).arg(port).arg(listenError);
                ok = false;
                break;
            }
            // Turns a requested 0 into the real port, which the remaining units must then share.
            // If the first unit is given 40001, the second asks for 40001; if that is taken there,
            // the round fails and the next candidate starts afresh.
            port = server->port();
            servers.push_back(std::move(server));
        }
        if (ok) {
            lanServers = std::move(servers);
            lanPort = port;
            break;
        }
    }
    // There is at least one unit at this point and stopLan() emptied the list, so an empty list
    // means that every candidate failed. The message is that of the last attempt.
    if (lanServers.empty()) {
        if (error)
            *error = lastError;
        return false;
    }

    probeSocket = std::make_unique<QUdpSocket>();
    // Bound to the broadcast address itself, the listener sees the probes but not the
    // unicast replies, which reach the prober's socket on the same port.
    if (!probeSocket->bind(options.broadcastAddress, options.discoveryPort,
                           QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        if (error)
            *error = QStringLiteral("discovery %1:%2: %3")
                         .arg(options.broadcastAddress.toString())
                         .arg(options.discoveryPort)
                         .arg(probeSocket->errorString());
        stopLan();
        return false;
    }
    QObject::connect(probeSocket.get(), &QUdpSocket::readyRead, q, [this] { onProbeReadable(); });
    for (const LanUnit &unit : units) {
        auto socket = std::make_unique<QUdpSocket>();
        // Port 0 is enough here because only the source address matters: it identifies the unit to
        // the prober.
        if (!socket->bind(unit.address, 0)) {
            if (error)
                *error =
                    QStringLiteral("LAN unit %1: %2").arg(unit.address.toString(), socket->errorString());
            stopLan();
            return false;
        }
        unitSockets.push_back(std::move(socket));
    }
    return true;
}

// Leaves lanPort as it is, so that startLan() can try the same port again after a scenario reload.
// May be called when nothing is running.
void SimulatorPrivate::stopLan() {
    lanServers.clear();
    unitSockets.clear();
    probeSocket.reset();
}

// Parses into a local scenario first, so a faulty text leaves the current world untouched. On
// success sessions, commands and pairing tokens are dropped, as they belong to the units and
// accounts just replaced; recorded requests, faults and mails stay.
bool SimulatorPrivate::loadScenario(const QByteArray &text, QString *error) {
    Scenario scenario;
    if (!parseScenario(text, QDateTime::currentDateTime(), scenario, error))
        return false;
    world.scenario = std::move(scenario);
    world.sessions.clear();
    world.commands.clear();
    world.pairingTokens.clear();
    return true;
}

// Maps each key to the field it sets and checks that the value has the fitting type. Options take
// effect in the order given, so those ahead of a rejected one remain applied.
bool SimulatorPrivate::applyLanOptions(LanUnit &unit, const json &o, QString *error) {
    if (!o.is_object()) {
        if (error)
            *error = QStringLiteral("options must be an object");
        return false;
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string &key = it.key();
        const json &v = it.value();
        bool *flag = key == "chunkLengthLine"            ? &unit.chunkLengthLine
                     : key == "keepConnectionOpen"       ? &unit.keepConnectionOpen
                     : key == "appAccess"                ? &unit.appAccess
                     : key == "userListNeedsPreparation" ? &unit.userListNeedsPreparation
                     : key == "answersDiscovery"         ? &unit.answersDiscovery
                                                         : nullptr;
        int *count = key == "tokenDelayMs"  ? &unit.tokenDelayMs
                     : key == "replyLength" ? &unit.replyLength
                     : key == "replyCopies" ? &unit.replyCopies
                                            : nullptr;
        // The range is checked at 64 bits before narrowing to int. A tokenDelayMs of 60000 is
        // accepted, 60001 is rejected, and so is a known key with a value of the wrong type.
        if (flag && v.is_boolean()) {
            *flag = v.get<bool>();
        } else if (count && v.is_number_integer() && v.get<qint64>() >= 0 && v.get<qint64>() <= 60000) {
            *count = v.get<int>();
        } else if (key == "slots" && v.is_array()) {
            world.slotsOf(unit) = std::vector<json>(v.begin(), v.end());
        } else {
            if (error)
                *error = QStringLiteral("unknown or malformed option %1").arg(QString::fromStdString(key));
            return false;
        }
    }
    return true;
}

// Returns JSON null for an unknown unit. The commands and the unit are first brought up to one
// common time, so reading the state changes it and the time stamp fits the values beside it.
json SimulatorPrivate::unitState(int guid) {
    SimUnit *unit = world.unit(guid);
    if (!unit)
        return nullptr;
    const QDateTime now = QDateTime::currentDateTime();
    world.advance(now);
    unit->update(now);
    json parameters = json::object();
    for (const UnitParameter &p : unit->parameters)
        parameters[p.def.name.toStdString()] = p.value;
    json programs = json::object();
    // JSON object keys are strings, so program number 3 appears under "3".
    for (const auto &[number, program] : unit->programs)
        programs[std::to_string(number)] = program.toJson();
    return json{{"guid", unit->guid},
                {"productId", unit->productId},
                {"unitProductId", unit->unitProductId},
                {"online", unit->online},
                {"timeStamp", wireTime(unit->reportTime(now)).toStdString()},
                {"parameters", parameters},
                {"programs", programs},
                {"slots", unit->userSlots}};
}

// Returns JSON null for an unknown address. A token can be listed before it counts as ready: with
// a tokenReadyAt 200 ms ahead, tokenReady stays false until that moment is reached.
json SimulatorPrivate::lanUnitState(const QHostAddress &address) {
    LanUnit *unit = world.lanUnit(address);
    if (!unit)
        return nullptr;
    const QDateTime now = QDateTime::currentDateTime();
    json state = {
        {"address", unit->address.toString().toStdString()},
        {"productId", unit->productId},
        {"firmware", QStringLiteral("%1.%2").arg(unit->firmwareMajor).arg(unit->firmwareMinor).toStdString()},
        {"identification", unit->identification.toStdString()},
        {"serialNumber", unit->serialNumber.toStdString()},
        {"slots", world.slotsOf(*unit)},
        {"token", unit->token.toStdString()},
        {"tokenReady", !unit->token.isEmpty() && now >= unit->tokenReadyAt},
        {"userListPrepared", unit->userListPrepared},
        {"chunkLengthLine", unit->chunkLengthLine},
        {"keepConnectionOpen", unit->keepConnectionOpen},
        {"appAccess", unit->appAccess}};
    // A unit without cloud counterpart shows an explicit null, so the member is present in either
    // case.
    state["cloudGuid"] = unit->cloudGuid ? json(*unit->cloudGuid) : json(nullptr);
    return state;
}

// ---------------------------------------------------------------------------------------

Simulator::Simulator(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<SimulatorPrivate>(this)) {}

// Closes the servers while the private object they call back into still exists.
Simulator::~Simulator() {
    stop();
}

QString Simulator::demoScenarioPath() {
    // Installed (the Debian package): share/vel-ventaro/scenarios beside bin/; in the
    // build tree: the source folder.
    if (QCoreApplication::instance()) {
        // applicationDirPath() needs an application object, hence the check above. With the
        // program in /usr/bin, cleanPath() turns "/usr/bin/../share" into "/usr/share".
        const QString installed = QCoreApplication::applicationDirPath() +
                                  QStringLiteral("/../share/vel-ventaro/scenarios/demo.json");
        if (QFile::exists(installed))
            return QDir::cleanPath(installed);
    }
    return QStringLiteral(VELSIM_SCENARIO_DIR "/demo.json");
}

// May be called while running: it stops first and then builds everything anew. Whatever step
// fails, failWith() stores the message and closes what was opened so far. Recorded requests and
// faults from an earlier run are kept; reset() clears them.
bool Simulator::start(const SimulatorOptions &options, QString *error) {
    stop();
    auto failWith = [&](const QString &message) {
        if (error)
            *error = message;
        stop();
        return false;
    };
    // Everything stays on this machine's loopback interface.
    if (!isLoopbackIPv4(options.host) && options.host != QHostAddress::LocalHostIPv6)
        return failWith(QStringLiteral("host %1 is not a loopback address").arg(options.host.toString()));
    if (!isLoopbackIPv4(options.broadcastAddress))
        return failWith(QStringLiteral("broadcast %1 is not a loopback address")
                            .arg(options.broadcastAddress.toString()));
    d->options = options;
    // A negative delay counts as 0.
    d->world.commandDelayMs = std::max(0, options.commandDelayMs);
    d->world.autoConfirm = options.autoConfirm;
    d->world.log = [this](const QString &line) { d->log(line); };
    // Forgets the port of an earlier run, so only reloads within this run try to keep it.
    d->lanPort = 0;

    QByteArray scenarioText = options.scenarioJson;
    if (scenarioText.isEmpty()) {
        const QString path = options.scenarioPath.isEmpty() ? demoScenarioPath() : options.scenarioPath;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return failWith(QStringLiteral("cannot read scenario %1: %2").arg(path, file.errorString()));
        scenarioText = file.readAll();
    }
    QString scenarioError;
    // This is the private loader, which only replaces the data; the LAN side is started further
    // down.
    if (!d->loadScenario(scenarioText, &scenarioError))
        return failWith(QStringLiteral("scenario: %1").arg(scenarioError));
    QString documentsError;
    const QString documentsRoot =
        options.documentsDir.isEmpty() ? DocumentLibrary::builtInRoot() : options.documentsDir;
    if (!d->documents.load(documentsRoot, &documentsError))
        return failWith(QStringLiteral("documents: %1").arg(documentsError));

    d->cloud = std::make_unique<HttpServer>(
        [this](const HttpRequest &request, std::shared_ptr<HttpExchange> exchange) {
            d->onCloudRequest(request, std::move(exchange));
        });
    // Naming either file asks for TLS, so giving just one leads to an attempt to load both rather
    // than to plain http.
    const bool tls = !options.tlsCertificateFile.isEmpty() || !options.tlsKeyFile.isEmpty();
    if (tls) {
        QString tlsError;
        auto settings = TlsSettings::fromFiles(options.tlsCertificateFile, options.tlsKeyFile, &tlsError);
        if (!settings)
            return failWith(QStringLiteral("TLS: %1").arg(tlsError));
        settings->protocols = options.tlsProtocols;
        d->cloud->setTls(std::move(settings));
        // Changes the stored copy of the options, not the caller's. A document port the caller
        // chose is kept.
        if (!d->options.documentPort)
            d->options.documentPort = 0;
    }
    QString listenError;
    if (!d->cloud->listen(options.host, options.port, &listenError))
        return failWith(QStringLiteral("cannot listen on %1:%2: %3")
                            .arg(options.host.toString())
                            .arg(options.port)
                            .arg(listenError));
    // Has to follow setTls() and listen(), as the URL contains the scheme and the actual port.
    d->world.baseUrl = baseUrl().toString();
    // A document port equal to the cloud port means the shared one.
    const std::optional<quint16> documentPort = d->options.documentPort;
    // With the cloud on 8080, a document port of 8080 or none at all means sharing, 8090 opens a
    // second server, and 0 always opens one on a free port.
    if (documentPort && (*documentPort == 0 || *documentPort != port())) {
        d->documentServer = std::make_unique<HttpServer>(
            [this](const HttpRequest &request, std::shared_ptr<HttpExchange> exchange) {
                d->onDocumentRequest(request, std::move(exchange));
            });
        if (!d->documentServer->listen(options.host, *documentPort, &listenError))
            return failWith(QStringLiteral("cannot listen for documents on %1:%2: %3")
                                .arg(options.host.toString())
                                .arg(*documentPort)
                                .arg(listenError));
    }
    QString lanError;
    if (!d->startLan(&lanError))
        return failWith(lanError);
    // Set last, because loadScenario() restarts the LAN side only when this is true.
    d->running = true;
    return true;
}

// Can be called repeatedly. Only the servers and sockets go; the scenario, recorded requests,
// faults and mails remain readable afterwards.
void Simulator::stop() {
    d->stopLan();
    d->documentServer.reset();
    d->cloud.reset();
    d->running = false;
}

bool Simulator::isRunning() const {
    return d->running;
}

// Gives the port actually in use, also when 0 was requested; 0 means that there is no cloud
// server.
quint16 Simulator::port() const {
    return d->cloud ? d->cloud->port() : 0;
}

QUrl Simulator::baseUrl() const {
    QUrl url;
    url.setScheme(d->cloud && d->cloud->isTls() ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(d->options.host.toString());
    url.setPort(port());
    return url;
}

// Falls back to the cloud port when the documents share it, so callers need not know which
// arrangement is in force.
quint16 Simulator::documentPort() const {
    return d->documentServer ? d->documentServer->port() : port();
}

QString Simulator::documentHost() const {
    QUrl url = baseUrl();
    url.setScheme(QStringLiteral("http"));
    url.setPort(documentPort());
    return url.authority();
}

QStringList Simulator::documentPaths() const {
    return d->documents.paths();
}

// lanPort outlives the servers, so the servers decide whether there is a port to report.
quint16 Simulator::lanHttpPort() const {
    return d->lanServers.empty() ? 0 : d->lanPort;
}

quint16 Simulator::discoveryPort() const {
    return d->options.discoveryPort;
}

QList<QHostAddress> Simulator::lanUnitAddresses() const {
    QList<QHostAddress> out;
    for (const LanUnit &u : d->world.scenario.lanUnits)
        out.append(u.address);
    return out;
}

// While running, the LAN side is rebuilt because the new units may have other addresses; the cloud
// and document servers keep listening. When stopped, only the data is replaced. If the text parses
// but the LAN restart fails, the result is false with the new scenario already in place.
bool Simulator::loadScenario(const QByteArray &scenarioJson, QString *error) {
    if (!d->loadScenario(scenarioJson, error))
        return false;
    if (d->running && !d->startLan(error))
        return false;
    return true;
}

QList<RecordedRequest> Simulator::requests() const {
    return d->requests;
}

// The sequence counter is not reset, so later requests still get higher numbers than the cleared
// ones.
void Simulator::clearRequests() {
    d->requests.clear();
}

QList<ReceivedDatagram> Simulator::datagrams() const {
    return d->datagrams;
}

// The caller's id is ignored and replaced by a fresh one. Faults are tried in the order they were
// added, so a broad pattern added early hides a narrower one added later.
int Simulator::addFault(const Fault &fault) {
    Fault f = fault;
    f.id = d->nextFaultId++;
    d->faults.append(f);
    return f.id;
}

// Also false when the fault has already removed itself after its last permitted use.
bool Simulator::removeFault(int id) {
    return d->faults.removeIf([id](const Fault &f) { return f.id == id; }) > 0;
}

void Simulator::clearFaults() {
    d->faults.clear();
}

QList<Fault> Simulator::faults() const {
    return d->faults;
}

// Clears recordings, faults and mails only. Accounts, units, sessions and running commands keep
// their state, and request and fault numbers go on counting.
void Simulator::reset() {
    d->requests.clear();
    d->datagrams.clear();
    d->faults.clear();
    d->world.mails.clear();
}

QList<MailRecord> Simulator::mails() const {
    return d->world.mails;
}

void Simulator::setCommandDelayMs(int ms) {
    d->world.commandDelayMs = std::max(0, ms);
}

// Applies to requests arriving from now on; negative values count as 0.
void Simulator::setLatencyMs(int ms) {
    d->options.latencyMs = std::max(0, ms);
}

bool Simulator::setUnitParameter(int guid, const QString &name, const nlohmann::ordered_json &value,
                                 QString *error) {
    SimUnit *unit = d->world.unit(guid);
    if (!unit) {
        if (error)
            *error = QStringLiteral("unknown unit %1").arg(guid);
        return false;
    }
    // Brings the unit up to now before the change, so that elapsed time is accounted for with the
    // old value. The second update, after the change, recalculates the values derived from the new
    // one.
    unit->update(QDateTime::currentDateTime());
    if (!unit->setValue(name, value, error))
        return false;
    unit->update(QDateTime::currentDateTime());
    return true;
}

// Not const, because pending commands and measured values are brought up to date before reading.
// An unknown unit and an unknown parameter both give nullopt.
std::optional<nlohmann::ordered_json> Simulator::unitParameter(int guid, const QString &name) {
    SimUnit *unit = d->world.unit(guid);
    if (!unit)
        return std::nullopt;
    const QDateTime now = QDateTime::currentDateTime();
    d->world.advance(now);
    unit->update(now);
    const UnitParameter *p = unit->find(name);
    if (!p)
        return std::nullopt;
    return p->value;
}

bool Simulator::setUnitOnline(int guid, bool online) {
    SimUnit *unit = d->world.unit(guid);
    if (!unit)
        return false;
    unit->setOnline(online, QDateTime::currentDateTime());
    return true;
}

nlohmann::ordered_json Simulator::unitState(int guid) {
    return d->unitState(guid);
}

// An unknown account and one without paired units both give an empty list; hasAccount() tells them
// apart.
QList<int> Simulator::accountUnits(const QString &email) const {
    const Account *a = d->world.account(email);
    return a ? a->guids : QList<int>();
}

bool Simulator::hasAccount(const QString &email) const {
    return d->world.account(email) != nullptr;
}

// Confirms directly, without the confirmation code. Also true for an account that was confirmed
// before.
bool Simulator::confirmAccount(const QString &email) {
    Account *a = d->world.account(email);
    if (!a)
        return false;
    a->confirmed = true;
    return true;
}

bool Simulator::setLanUnitOptions(const QHostAddress &address, const nlohmann::ordered_json &options,
                                  QString *error) {
    LanUnit *unit = d->world.lanUnit(address);
    if (!unit) {
        if (error)
            *error = QStringLiteral("unknown LAN unit %1").arg(address.toString());
        return false;
    }
    return d->applyLanOptions(*unit, options, error);
}

// Shorthand for two of the LAN options; an unknown address gives false, without a message.
bool Simulator::setLanQuirks(const QHostAddress &address, bool chunkLengthLine, bool keepConnectionOpen) {
    return setLanUnitOptions(
        address, {{"chunkLengthLine", chunkLengthLine}, {"keepConnectionOpen", keepConnectionOpen}});
}

nlohmann::ordered_json Simulator::lanUnitState(const QHostAddress &address) {
    return d->lanUnitState(address);
}

} // namespace velsim
