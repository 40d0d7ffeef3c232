#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// Where the app finds its services. Defaults are the branding's; development and tests
// override them by environment variables and command-line options (an option wins over
// the variable of the same setting):
//
// clang-format off
// | setting            | option                | environment variable    | default                             |
// |--------------------|-----------------------|-------------------------|-------------------------------------|
// | baseUrl            | --base-url            | VEL_BASE_URL            | https://cloud.vel-ventaro.example   |
// | documentHost       | --document-host       | VEL_DOCUMENT_HOST       | www.vel-ventaro.example             |
// | discoveryBroadcast | --discovery-broadcast | VEL_DISCOVERY_BROADCAST | "" (worked out from the interfaces) |
// | lanHttpPort        | --lan-http-port       | VEL_LAN_HTTP_PORT       | 80                                  |
// | discoveryPort      | --discovery-port      | VEL_DISCOVERY_PORT      | 2904                                |
// | dataDir            | --data-dir            | VEL_DATA_DIR            | "" (the user's documents directory) |
// | caFile             | --ca-file             | VEL_CA_FILE             | "" (the system's roots only)        |
// | requestTimeoutMs   | --request-timeout     | VEL_REQUEST_TIMEOUT_MS  | 30000                               |
// | http2Transport     | --http2-transport     | VEL_HTTP2_TRANSPORT     | on                                  |
// clang-format on
//
// Options are written "--name value" or "--name=value". The cloud base URL must be
// https:// (certificates are always checked; nothing turns that off); http:// is
// accepted only for a host on this machine (localhost, 127.0.0.0/8, ::1), which is where
// the simulator runs. caFile names a PEM file of certificate authorities trusted in
// addition to the system's roots (a test CA, a company's proxy); it never turns the
// checks off: a wrong host name or an unknown issuer still fails. http2Transport ("on" or
// "off") sends https requests over the app's own HTTP/2 connections (Http2Transport)
// rather than Qt's; "off" leaves them all to Qt's stack.
struct AppSettings {
    QString baseUrl = defaultBaseUrl(); // never ends with "/"; request paths are appended
    QString documentHost = defaultDocumentHost();
    QString discoveryBroadcast;
    quint16 lanHttpPort = 80;
    quint16 discoveryPort = 2904;
    QString dataDir;
    QString caFile;
    // A cloud or LAN request that moves no byte for this long fails as a connection
    // failure (milliseconds, at least 1).
    int requestTimeoutMs = defaultRequestTimeoutMs;
    static constexpr int defaultRequestTimeoutMs = 30000;
    bool http2Transport = true;

    static QString defaultBaseUrl() { return QStringLiteral("https://cloud.vel-ventaro.example"); }
    static QString defaultDocumentHost() { return QStringLiteral("www.vel-ventaro.example"); }

    // Defaults, then the environment, then the arguments (without the program path;
    // arguments this function does not know are left to others). Throws CustomException
    // with a German message that names the rejected value.
    static AppSettings
    load(const QStringList &arguments,
         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

    // The options load() reads ("--base-url", ...), in the order of the table above, for
    // programs that declare them to their own argument parser.
    static QStringList optionNames();

    // Checks a cloud base URL: the German reason it is refused, or none when it is fine.
    static std::optional<QString> checkBaseUrl(const QString &url);

    // The settings of the running app: the defaults until install() was called at start-up.
    static const AppSettings &current();
    static void install(const AppSettings &settings);
};

// Whether a host name or address is this machine: "localhost", 127.0.0.0/8 or ::1.
bool isLoopbackHost(const QString &host);
