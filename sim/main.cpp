// velcloud-sim: the cloud device service and LAN units on loopback, for running the app
// on one machine. Serves until SIGINT or SIGTERM.

#include "simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both ends stay at file scope because a signal handler takes no context argument. onSignal writes
// to index 1 and the notifier in main reads from index 0; the pair is -1 until main has created
// the sockets.
int signalPipe[2] = {-1, -1};

// Turns a signal into one byte on the socket pair, so that the real work happens in the event
// loop. The result of the write is ignored, as a handler has no way to report a failure.
void onSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here: the event loop picks the byte up.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Accepts 0 to 65535 and leaves out untouched on failure. The value is read as a wider uint first,
// so that 65536 is refused here; a direct cast to quint16 would turn it into 0, which is a valid
// input with a meaning of its own.
bool parsePort(const QString &text, quint16 &out) {
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    out = static_cast<quint16>(value);
    return true;
}

// Like parsePort, but with no upper limit other than that of int. Zero is valid, and out changes
// only on success.
bool parseCount(const QString &text, int &out) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0)
        return false;
    out = value;
    return true;
}

QHostAddress parseLoopback(const QString &text) {
    if (text == QLatin1String("localhost"))
        return QHostAddress(QHostAddress::LocalHost);
    const QHostAddress address(text);
    if (address.protocol() != QAbstractSocket::IPv4Protocol || !address.isLoopback())
        return {};
    return address;
}

// Returns 2, so that callers can write "return usageError(...)" and a bad command line stays
// distinct from a failed start, which exits with 1.
int usageError(const QString &message) {
    std::fprintf(stderr, "velcloud-sim: %s\n", message.toLocal8Bit().constData());
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velcloud-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Cloud device service and LAN unit simulator (loopback only)."));
    parser.addHelpOption();
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Loopback address to listen on."),
                                  QStringLiteral("ADDR"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Cloud port; 0 picks a free one."),
                                  QStringLiteral("N"), QStringLiteral("8480"));
    const QCommandLineOption scenario(
        QStringLiteral("scenario"), QStringLiteral("Scenario file (default: demo)."), QStringLiteral("FILE"));
    const QCommandLineOption lanPort(
        QStringLiteral("lan-http-port"),
        QStringLiteral("Port of the LAN units' parameter interface; 0 picks one."), QStringLiteral("N"),
        QStringLiteral("8081"));
    const QCommandLineOption commandDelay(
        QStringLiteral("command-delay-ms"),
        QStringLiteral("Time a command spends in status 1 and in status 2."), QStringLiteral("N"),
        QStringLiteral("700"));
    const QCommandLineOption latency(QStringLiteral("latency-ms"),
                                     QStringLiteral("Delay before every answer."), QStringLiteral("N"),
                                     QStringLiteral("0"));
    const QCommandLineOption noLan(QStringLiteral("no-lan"),
                                   QStringLiteral("No LAN units (no discovery, no LAN HTTP)."));
    const QCommandLineOption autoConfirm(QStringLiteral("auto-confirm"),
                                         QStringLiteral("Confirm new accounts at once."));
    const QCommandLineOption discoveryPort(QStringLiteral("discovery-port"),
                                           QStringLiteral("UDP port of the discovery probe."),
                                           QStringLiteral("N"), QStringLiteral("2904"));
    const QCommandLineOption broadcast(QStringLiteral("broadcast"),
                                       QStringLiteral("Loopback broadcast address the probe is sent to."),
                                       QStringLiteral("ADDR"), QStringLiteral("127.255.255.255"));
    const QCommandLineOption logRequests(QStringLiteral("log-requests"),
                                         QStringLiteral("Write one log line per request."));
    const QCommandLineOption documentPort(
        QStringLiteral("document-port"),
        QStringLiteral("Port of the maker's documents; 0 picks a free one (default: the cloud port)."),
        QStringLiteral("N"));
    const QCommandLineOption documents(
        QStringLiteral("documents"),
        QStringLiteral("Serve the documents in this folder, not the built-in ones."), QStringLiteral("DIR"));
    const QCommandLineOption tlsCert(
        QStringLiteral("tls-cert"),
        QStringLiteral(
            "Serve https (HTTP/2 and HTTP/1.1) on the cloud port with this PEM certificate chain."),
        QStringLiteral("FILE"));
    const QCommandLineOption tlsKey(QStringLiteral("tls-key"),
                                    QStringLiteral("PEM private key of the --tls-cert certificate."),
                                    QStringLiteral("FILE"));
    parser.addOptions({host, port, scenario, lanPort, commandDelay, latency, noLan, autoConfirm,
                       discoveryPort, broadcast, logRequests, documentPort, documents, tlsCert, tlsKey});
    // parse() only reports errors, whereas process() would print and exit by itself. Errors thus
    // go through usageError with its prefix and exit code. An unknown option next to --help is
    // therefore an error, not a help request.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // Has to be tested by hand, since parse() does not act on --help. showHelp prints the text and
    // ends the process.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));

    velsim::SimulatorOptions options;
    options.host = parseLoopback(parser.value(host));
    if (options.host.isNull())
        return usageError(
            QStringLiteral("--host must be a loopback address (127.x.x.x), not %1").arg(parser.value(host)));
    options.broadcastAddress = parseLoopback(parser.value(broadcast));
    if (options.broadcastAddress.isNull())
        return usageError(
            QStringLiteral("--broadcast must be a loopback address, not %1").arg(parser.value(broadcast)));
    if (!parsePort(parser.value(port), options.port))
        return usageError(QStringLiteral("--port needs a number 0..65535"));
    if (!parsePort(parser.value(lanPort), options.lanHttpPort))
        return usageError(QStringLiteral("--lan-http-port needs a number 0..65535"));
    // Zero gets through parsePort but is refused here: unlike the other ports, this one cannot be
    // left for the system to choose.
    if (!parsePort(parser.value(discoveryPort), options.discoveryPort) || options.discoveryPort == 0)
        return usageError(QStringLiteral("--discovery-port needs a number 1..65535"));
    if (!parseCount(parser.value(commandDelay), options.commandDelayMs))
        return usageError(QStringLiteral("--command-delay-ms needs a number >= 0"));
    if (!parseCount(parser.value(latency), options.latencyMs))
        return usageError(QStringLiteral("--latency-ms needs a number >= 0"));
    // The field is assigned only when the option is given, so that a missing option stays distinct
    // from an explicit 0. The first means the cloud port, the second any free port.
    if (parser.isSet(documentPort)) {
        quint16 value = 0;
        if (!parsePort(parser.value(documentPort), value))
            return usageError(QStringLiteral("--document-port needs a number 0..65535"));
        options.documentPort = value;
    }
    options.documentsDir = parser.value(documents);
    // The two flags differ exactly when one option is given without the other; both or neither is
    // accepted.
    if (parser.isSet(tlsCert) != parser.isSet(tlsKey))
        return usageError(QStringLiteral("--tls-cert and --tls-key go together"));
    options.tlsCertificateFile = parser.value(tlsCert);
    options.tlsKeyFile = parser.value(tlsKey);
    options.scenarioPath = parser.value(scenario);
    // The option is negative and the field positive, so LAN units exist unless --no-lan is given.
    options.lan = !parser.isSet(noLan);
    options.autoConfirm = parser.isSet(autoConfirm);
    options.logRequests = parser.isSet(logRequests);

    // Has to come before the sigaction calls below, or an early signal would make onSignal write
    // to descriptor -1.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        std::perror("velcloud-sim: socketpair");
        return 1;
    }
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    // The read takes the byte out of the socket; while it stays there, the notifier would report
    // the descriptor as readable again. A signal that comes before exec() is not lost, because its
    // byte waits until the loop runs.
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls that a signal interrupts resume where the system allows it, rather than
    // fail with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    velsim::Simulator simulator;
    QString error;
    // Options are checked by now, so a failure here comes from starting the simulator and gives
    // exit code 1.
    if (!simulator.start(options, &error)) {
        std::fprintf(stderr, "velcloud-sim: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    // The address is asked for after start(), as port 0 is settled only then. This is the one line
    // on stdout; the other messages go to stderr, so a parent process can read the address from
    // here.
    std::printf("velcloud-sim listening on %s\n", simulator.baseUrl().toString().toLocal8Bit().constData());
    // stdout is fully buffered when it is a pipe, so without the flush a parent process waiting
    // for the line would not see it while the simulator runs.
    std::fflush(stdout);
    for (const QHostAddress &address : options.lan ? simulator.lanUnitAddresses() : QList<QHostAddress>())
        std::fprintf(stderr, "velcloud-sim: LAN unit http://%s:%u\n",
                     address.toString().toLocal8Bit().constData(), simulator.lanHttpPort());
    // The cast makes the argument match %lld on platforms where the size type is not long long.
    std::fprintf(stderr, "velcloud-sim: documents on http://%s (%lld files)\n",
                 simulator.documentHost().toLocal8Bit().constData(),
                 static_cast<long long>(simulator.documentPaths().size()));
    if (options.lan && !simulator.lanUnitAddresses().isEmpty())
        std::fprintf(stderr, "velcloud-sim: discovery probes on %s:%u\n",
                     options.broadcastAddress.toString().toLocal8Bit().constData(), options.discoveryPort);

    // Returns 0 after the quit() in the notifier's slot. The simulator is stopped while the
    // application object still exists, and "stopped" is printed only after that.
    const int rc = app.exec();
    simulator.stop();
    std::fprintf(stderr, "velcloud-sim: stopped\n");
    return rc;
}
