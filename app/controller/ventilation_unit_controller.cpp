#include "controller/ventilation_unit_controller.h"

#include "exceptions/exceptions.h"
#include "platform/http_json.h"
#include "platform/lan_reply_limits.h"

#include <QHostAddress>

#include <nlohmann/json.hpp>

// The threshold is info, so the debug lines below, response bodies included, stay silent until a
// logging rule enables them. While they are off, their texts are not even built.
Q_LOGGING_CATEGORY(lcDevice, "vel.device", QtInfoMsg)

using nlohmann::ordered_json;

namespace {

// Gives a list with a single command, for example [{"ParaId":7,"SubId":0,"Value":3}]. ordered_json
// keeps the fields in the order written here, where plain json would sort them by name.
QByteArray commandBody(int paraId, int subId, ordered_json value) {
    return encodeJsonBody(
        ordered_json::array({ordered_json{{"ParaId", paraId}, {"SubId", subId}, {"Value", value}}}));
}

QByteArray lanValueBody(int value) {
    return encodeJsonBody(ordered_json{{"value", value}});
}

} // namespace

// The client is shared with other holders and is used without a null check, so it must be set. The
// endpoint paths start with "/", so baseUrl is expected without a slash at its end.
VentilationUnitController::VentilationUnitController(std::shared_ptr<HttpClient> http, QString baseUrl,
                                                     quint16 lanHttpPort, QString contentType,
                                                     std::chrono::milliseconds lanInactivityTimeout)
    : m_http(std::move(http))
    , m_baseUrl(std::move(baseUrl))
    , m_lanHttpPort(lanHttpPort)
    , m_contentType(std::move(contentType))
    , m_lanInactivityTimeout(lanInactivityTimeout) {}

// Gives the content type first, if wanted, then the bearer token. Requests that omit the flag get
// both headers; getStatusCommand() passes false.
HttpHeaders VentilationUnitController::cloudHeaders(const QString &accessToken, bool withContentType) const {
    HttpHeaders headers;
    if (withContentType)
        headers.append({"content-type", m_contentType.toUtf8()});
    headers.append({"authorization", "Bearer " + accessToken.toUtf8()});
    return headers;
}

QString VentilationUnitController::lanUrl(const QString &lanAddress, const QString &path) const {
    // The address comes from a discovery datagram; only a plain dotted IPv4 address may
    // become the host of a URL.
    const QHostAddress address(lanAddress);
    if (address.isNull() || address.protocol() != QAbstractSocket::IPv4Protocol ||
        address.toString() != lanAddress)
        throw CustomException(QStringLiteral("Ungültige IP-Adresse des Geräts: \"%1\"").arg(lanAddress));
    QString url = QStringLiteral("http://") + lanAddress;
    if (m_lanHttpPort != 80)
        url += QLatin1Char(':') + QString::number(m_lanHttpPort);
    return url + path;
}

// Common last step of the cloud requests and the LAN writes. The parameters are taken by value
// because a coroutine keeps them in its frame across the co_await; a reference could outlive the
// caller's temporary it points to.
QCoro::Task<HttpReply> VentilationUnitController::sendLogged(QByteArray method, QString url,
                                                             HttpHeaders headers,
                                                             std::optional<QByteArray> body,
                                                             HttpRequestOptions options) {
    // If send() throws, the two log lines are skipped and the exception reaches whoever awaits the
    // task. A status other than 200 is no exception here.
    HttpReply reply =
        co_await m_http->send(std::move(method), QUrl(url), std::move(headers), std::move(body), options);
    qCDebug(lcDevice).noquote() << "Response status: " + QString::number(reply.statusCode);
    qCDebug(lcDevice).noquote() << "Response body: " + reply.text();
    co_return reply;
}

// Not a coroutine itself: it builds the URL and headers at once and hands on the task of
// sendLogged(). Most of the cloud operations below work this way.
QCoro::Task<HttpReply> VentilationUnitController::getSnapshotDevices(QString accessToken, qint64 guid) {
    return sendLogged("GET", m_baseUrl + QStringLiteral("/api/Snapshot/") + QString::number(guid),
                      cloudHeaders(accessToken), std::nullopt);
}

QCoro::Task<HttpReply> VentilationUnitController::getStatusDevices(QString accessToken, int productId) {
    return sendLogged("GET", m_baseUrl + QStringLiteral("/Status/Devices/") + QString::number(productId),
                      cloudHeaders(accessToken), std::nullopt);
}

QCoro::Task<HttpReply> VentilationUnitController::getStatusCommand(QString accessToken,
                                                                   QString commandToken) {
    // The URL is logged before and after the request, so the log frames the response lines that
    // sendLogged() writes in between.
    const QString url = m_baseUrl + QStringLiteral("/api/Command/Status/") + commandToken;
    qCDebug(lcDevice).noquote() << url;
    // The status poll carries the authorization header only.
    HttpReply reply = co_await sendLogged("GET", url, cloudHeaders(accessToken, false), std::nullopt);
    qCDebug(lcDevice).noquote() << url;
    co_return reply;
}

QCoro::Task<HttpReply> VentilationUnitController::getTimeProgram(QString accessToken, qint64 guid,
                                                                 int programNumber) {
    const QString url = m_baseUrl + QStringLiteral("/TimeProgram/%1/%2").arg(guid).arg(programNumber);
    qCDebug(lcDevice).noquote() << url;
    return sendLogged("GET", url, cloudHeaders(accessToken), std::nullopt);
}

// Shared end of the three typed set commands, which differ only in the kind of JSON value they put
// into the body.
QCoro::Task<HttpReply> VentilationUnitController::sendCommand(QString accessToken, QString guid,
                                                              QByteArray body) {
    return sendLogged("POST", m_baseUrl + QStringLiteral("/api/Command/") + guid, cloudHeaders(accessToken),
                      std::move(body));
}

QCoro::Task<HttpReply> VentilationUnitController::setIntCommand(QString accessToken, QString guid, int paraId,
                                                                int subId, qint64 value) {
    qCDebug(lcDevice).noquote() << "set int command " + m_baseUrl + QStringLiteral("/api/Command/") + guid;
    // The guid is moved away here, so the log line that uses it has to come first.
    return sendCommand(std::move(accessToken), std::move(guid), commandBody(paraId, subId, value));
}

// The value stays a double up to the JSON value, so it is stored as a floating-point number, not
// as the integer that setIntCommand() stores.
QCoro::Task<HttpReply> VentilationUnitController::setDoubleCommand(QString accessToken, QString guid,
                                                                   int paraId, int subId, double value) {
    return sendCommand(std::move(accessToken), std::move(guid), commandBody(paraId, subId, value));
}

QCoro::Task<HttpReply> VentilationUnitController::setStringCommand(QString accessToken, QString guid,
                                                                   int paraId, int subId, QString value) {
    return sendCommand(std::move(accessToken), std::move(guid), commandBody(paraId, subId, jsonText(value)));
}

// Day 1, index 2, start 360, value 3 and active true give {"1": {"2": {"start": 360,"value":
// 3,"active": true}}}. Day and index become object keys and are therefore quoted, while the other
// three stay bare JSON values. No range is checked here.
QCoro::Task<HttpReply> VentilationUnitController::setTimeProgram(QString accessToken, qint64 guid,
                                                                 int programNumber, int day, int index,
                                                                 int start, int value, bool active) {
    // Written by hand: the service expects exactly this spacing.
    const QString body = QStringLiteral("{\"%1\": {\"%2\": {\"start\": %3,\"value\": %4,\"active\": %5}}}")
                             .arg(day)
                             .arg(index)
                             .arg(start)
                             .arg(value)
                             .arg(active ? QStringLiteral("true") : QStringLiteral("false"));
    const QString url = m_baseUrl + QStringLiteral("/TimeProgram/%1/%2").arg(guid).arg(programNumber);
    qCDebug(lcDevice).noquote() << "setTimeProgram";
    qCDebug(lcDevice).noquote() << body;
    qCDebug(lcDevice).noquote() << url;
    return sendLogged("POST", url, cloudHeaders(accessToken), body.toUtf8());
}

// Posts to the same endpoint as setTimeProgram(), but the body goes out exactly as given, encoded
// as UTF-8. The caller answers for its form and spacing.
QCoro::Task<HttpReply> VentilationUnitController::setTimeProgramCustomBody(QString accessToken, qint64 guid,
                                                                           int programNumber, QString body) {
    const QString url = m_baseUrl + QStringLiteral("/TimeProgram/%1/%2").arg(guid).arg(programNumber);
    qCDebug(lcDevice).noquote() << "setTimeProgramCustomBody";
    qCDebug(lcDevice).noquote() << body;
    qCDebug(lcDevice).noquote() << url;
    return sendLogged("POST", url, cloudHeaders(accessToken), body.toUtf8());
}

// The pairing token comes first and the access token second. Both are QString, so swapped
// arguments would compile without complaint.
QCoro::Task<HttpReply> VentilationUnitController::pairDevice(QString pairingToken, QString accessToken) {
    return sendLogged("POST", m_baseUrl + QStringLiteral("/Pairing/PairDevice"), cloudHeaders(accessToken),
                      encodeJsonBody(ordered_json{{"Token", jsonText(pairingToken)}}));
}

QCoro::Task<HttpReply> VentilationUnitController::unPairDevice(QString accessToken, qint64 guid) {
    // The guid is sent as JSON text, {"Guid":"4711"}, although the parameter is a number.
    return sendLogged("POST", m_baseUrl + QStringLiteral("/Pairing/UnPairDevice"), cloudHeaders(accessToken),
                      encodeJsonBody(ordered_json{{"Guid", std::to_string(guid)}}));
}

QCoro::Task<std::unique_ptr<HttpStream>> VentilationUnitController::streamLan(QString lanAddress,
                                                                              QString path) {
    // lanUrl() throws inside the coroutine, so a bad address surfaces when the task is awaited,
    // not at the call. No request has been opened by then.
    const QUrl url(lanUrl(lanAddress, path));
    HttpHeaders headers{{"content-type", m_contentType.toUtf8()}};
    // Named results: GCC 12 mishandles temporaries inside "co_return co_await".
    std::unique_ptr<HttpStream> stream =
        co_await m_http->openStream(url, std::move(headers), HttpRequestOptions{m_lanInactivityTimeout});
    // Failure texts of a LAN request name the unit: its address, then the path.
    stream->setMessagePath(lanAddress + path);
    co_return stream;
}

QCoro::Task<HttpReply> VentilationUnitController::postLan(QString lanAddress, QString path, QByteArray body,
                                                          bool logUrl) {
    const QString url = lanUrl(lanAddress, path);
    if (logUrl)
        qCDebug(lcDevice).noquote() << url;
    HttpHeaders headers{{"content-type", m_contentType.toUtf8()}};
    // A unit's reply is small: one that grows or lasts without end is cut off.
    const LanReplyLimits limits = lanReplyLimits();
    HttpReply reply =
        co_await sendLogged("POST", url, std::move(headers), std::move(body),
                            HttpRequestOptions{m_lanInactivityTimeout, limits.maximumBytes, limits.deadline});
    reply.path = lanAddress + path; // failure texts name the unit: its address, then the path
    co_return reply;
}

QCoro::Task<std::unique_ptr<HttpStream>> VentilationUnitController::getNimboPairingToken(QString lanAddress) {
    return streamLan(std::move(lanAddress), QStringLiteral("/api/parameter/55004"));
}

QCoro::Task<std::unique_ptr<HttpStream>>
VentilationUnitController::getAllPairedUsersCommand(QString lanAddress) {
    return streamLan(std::move(lanAddress), QStringLiteral("/api/parameter/55006"));
}

QCoro::Task<HttpReply> VentilationUnitController::setPairingCmd(QString lanAddress) {
    return postLan(std::move(lanAddress), QStringLiteral("/api/parameter/55005/0"), lanValueBody(1), true);
}

// Writes to the same parameter as setPairingCmd(); only the value tells the two requests apart, 4
// here and 1 there.
QCoro::Task<HttpReply> VentilationUnitController::setReadAllUsersCommand(QString lanAddress) {
    return postLan(std::move(lanAddress), QStringLiteral("/api/parameter/55005/0"), lanValueBody(4), true);
}

// The entry is written as the value, so entry 2 sends {"value":2}. It is passed on without a range
// check.
QCoro::Task<HttpReply> VentilationUnitController::setRemovePairingCmd(QString lanAddress, int entry) {
    return postLan(std::move(lanAddress), QStringLiteral("/api/parameter/55008/0"), lanValueBody(entry),
                   false);
}
