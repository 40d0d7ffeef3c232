#include "platform/app_settings.h"

#include "exceptions/exceptions.h"
#include "platform/document_url.h"

#include <QDir>
#include <QHostAddress>
#include <QSslCertificate>
#include <QUrl>

#include <functional>

namespace {

// Created with the defaults on first use, so current() works before install().
AppSettings &installed() {
    static AppSettings settings;
    return settings;
}

quint16 parsePort(const QString &value, const QString &source) {
    bool ok = false;
    const uint port = value.trimmed().toUInt(&ok);
    // The range check refuses 0 and 65536, so the narrowing to quint16 below cannot lose digits.
    if (!ok || port < 1 || port > 65535)
        throw CustomException(
            QStringLiteral("Ungültiger Port \"%1\" (%2): erwartet wird eine Zahl von 1 bis 65535.")
                .arg(value, source));
    return quint16(port);
}

QString parseBroadcast(const QString &value, const QString &source) {
    const QHostAddress address(value.trimmed());
    if (address.isNull() || address.protocol() != QAbstractSocket::IPv4Protocol)
        throw CustomException(
            QStringLiteral(
                "Ungültige Broadcast-Adresse \"%1\" (%2): erwartet wird eine IPv4-Adresse wie 192.168.0.255.")
                .arg(value, source));
    return address.toString();
}

QString parseDocumentHost(const QString &value, const QString &source) {
    const QString host = value.trimmed();
    const QUrl probe(QStringLiteral("http://") + host, QUrl::StrictMode);
    if (host.isEmpty() || !probe.isValid() || probe.host().isEmpty() || !probe.path().isEmpty() ||
        !probe.userInfo().isEmpty() || probe.hasQuery() || probe.hasFragment())
        throw CustomException(
            QStringLiteral(
                "Ungültiger Dokumenten-Host \"%1\" (%2): erwartet wird ein Hostname, z. B. www.example.com.")
                .arg(value, source));
    return host;
}

QString parseBaseUrl(const QString &value, const QString &source) {
    if (const auto reason = AppSettings::checkBaseUrl(value))
        throw CustomException(QStringLiteral("%1 (%2)").arg(*reason, source));
    QString url = value.trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

int parseTimeout(const QString &value, const QString &source) {
    bool ok = false;
    const int ms = value.trimmed().toInt(&ok);
    if (!ok || ms < 1)
        throw CustomException(
            QStringLiteral("Ungültige Zeitüberschreitung \"%1\" (%2): erwartet werden Millisekunden ab 1.")
                .arg(value, source));
    return ms;
}

QString parseDataDir(const QString &value, const QString &source) {
    // Refused because QDir would take an empty path as the working directory.
    if (value.trimmed().isEmpty())
        throw CustomException(QStringLiteral("Das Datenverzeichnis darf nicht leer sein (%1).").arg(source));
    // A relative path is resolved now, so a later change of the working directory does not move
    // the data.
    return QDir::cleanPath(QDir(value).absolutePath());
}

QString parseCaFile(const QString &value, const QString &source) {
    const QString path = QDir::cleanPath(QDir(value.trimmed()).absolutePath());
    if (value.trimmed().isEmpty() || QSslCertificate::fromPath(path, QSsl::Pem).isEmpty())
        throw CustomException(
            QStringLiteral("Die Zertifikatsdatei \"%1\" (%2) lässt sich nicht lesen oder enthält kein "
                           "Zertifikat im PEM-Format.")
                .arg(value, source));
    return path;
}

bool parseOnOff(const QString &value, const QString &source) {
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("on"))
        return true;
    if (v == QLatin1String("off"))
        return false;
    throw CustomException(
        QStringLiteral("Ungültiger Wert \"%1\" (%2): erwartet wird \"on\" oder \"off\".").arg(value, source));
}

// Ties an option and a variable to the function that parses and stores their value; a new table
// entry is enough for load() to know both.
struct SettingSource {
    const char *option;
    const char *variable;
    std::function<void(AppSettings &, const QString &value, const QString &source)> apply;
};

const std::vector<SettingSource> &settingSources() {
    static const std::vector<SettingSource> sources{
        {"--base-url", "VEL_BASE_URL",
         [](AppSettings &s, const QString &v, const QString &src) { s.baseUrl = parseBaseUrl(v, src); }},
        {"--document-host", "VEL_DOCUMENT_HOST",
         [](AppSettings &s, const QString &v, const QString &src) {
             s.documentHost = parseDocumentHost(v, src);
         }},
        {"--discovery-broadcast", "VEL_DISCOVERY_BROADCAST",
         [](AppSettings &s, const QString &v, const QString &src) {
             s.discoveryBroadcast = parseBroadcast(v, src);
         }},
        {"--lan-http-port", "VEL_LAN_HTTP_PORT",
         [](AppSettings &s, const QString &v, const QString &src) { s.lanHttpPort = parsePort(v, src); }},
        {"--discovery-port", "VEL_DISCOVERY_PORT",
         [](AppSettings &s, const QString &v, const QString &src) { s.discoveryPort = parsePort(v, src); }},
        {"--data-dir", "VEL_DATA_DIR",
         [](AppSettings &s, const QString &v, const QString &src) { s.dataDir = parseDataDir(v, src); }},
        {"--ca-file", "VEL_CA_FILE",
         [](AppSettings &s, const QString &v, const QString &src) { s.caFile = parseCaFile(v, src); }},
        {"--request-timeout", "VEL_REQUEST_TIMEOUT_MS",
         [](AppSettings &s, const QString &v, const QString &src) {
             s.requestTimeoutMs = parseTimeout(v, src);
         }},
        {"--http2-transport", "VEL_HTTP2_TRANSPORT",
         [](AppSettings &s, const QString &v, const QString &src) { s.http2Transport = parseOnOff(v, src); }},
    };
    return sources;
}

} // namespace

std::optional<QString> AppSettings::checkBaseUrl(const QString &text) {
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    const auto refused = [&](const QString &why) {
        return QStringLiteral("Die Server-Adresse \"%1\" wird nicht verwendet: %2").arg(text, why);
    };
    // A text without a scheme, such as "cloud.example.com", parses as a bare path, so it has no
    // host and is refused here.
    if (trimmed.isEmpty() || !url.isValid() || url.host().isEmpty())
        return refused(QStringLiteral("sie ist keine gültige Adresse."));
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return refused(QStringLiteral("sie darf weder Zugangsdaten noch \"?\" oder \"#\" enthalten."));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return std::nullopt;
    if (scheme == QLatin1String("http")) {
        if (isLoopbackHost(url.host()))
            return std::nullopt;
        return refused(
            QStringLiteral("unverschlüsseltes http:// ist nur für diesen Rechner (localhost, 127.x.x.x) "
                           "erlaubt, sonst ist https:// nötig."));
    }
    return refused(QStringLiteral("erlaubt ist nur https://."));
}

AppSettings AppSettings::load(const QStringList &arguments, const QProcessEnvironment &environment) {
    AppSettings settings;
    // Variables are parsed before the arguments are looked at, so a malformed one throws even when
    // an option would override it.
    for (const auto &source : settingSources()) {
        const QString variable = QString::fromLatin1(source.variable);
        // An empty variable counts as unset, as shells make that easy to produce by accident.
        if (!environment.value(variable).isEmpty())
            source.apply(settings, environment.value(variable), variable);
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        for (const auto &source : settingSources()) {
            const QString option = QString::fromLatin1(source.option);
            if (argument == option) {
                if (i + 1 >= arguments.size())
                    throw CustomException(QStringLiteral("Für die Option %1 fehlt ein Wert.").arg(option));
                // Stepping past the value keeps it from being read as an option itself. A repeated
                // option overwrites the earlier one.
                source.apply(settings, arguments[++i], option);
                break;
            }
            if (argument.startsWith(option + QLatin1Char('='))) {
                // For "--lan-http-port=8080" the option has 15 characters, so mid(16) gives
                // "8080". Unlike an empty variable, an empty value after "=" reaches the parser
                // and is refused.
                source.apply(settings, argument.mid(option.size() + 1), option);
                break;
            }
        }
    }
    return settings;
}

QStringList AppSettings::optionNames() {
    QStringList names;
    for (const auto &source : settingSources())
        names << QString::fromLatin1(source.option);
    return names;
}

const AppSettings &AppSettings::current() {
    return installed();
}

void AppSettings::install(const AppSettings &settings) {
    // Assigned in place, so references handed out earlier by current() show the new values.
    installed() = settings;
}
