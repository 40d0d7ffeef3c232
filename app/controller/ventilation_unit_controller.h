#pragma once

#include "platform/http_client.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <chrono>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcDevice)

// The only code that talks to ventilation units: the cloud's device endpoints (by guid,
// with the user's bearer token) and the units' own parameter interface on the LAN (plain
// HTTP to the unit's IPv4 address, used for pairing). Every operation sends one request
// and hands the reply back unchanged; callers check the status and read the JSON.
class VentilationUnitController {
public:
    // Units that stall mid-reply on the LAN are given up after this much silence; the
    // cloud requests have no time limit of their own.
    static constexpr std::chrono::milliseconds defaultLanInactivityTimeout{30000};

    VentilationUnitController(std::shared_ptr<HttpClient> http, QString baseUrl, quint16 lanHttpPort = 80,
                              QString contentType = QStringLiteral("application/json"),
                              std::chrono::milliseconds lanInactivityTimeout = defaultLanInactivityTimeout);

    const QString &baseUrl() const { return m_baseUrl; }
    const QString &contentType() const { return m_contentType; }

    // Cloud operations.
    QCoro::Task<HttpReply> getSnapshotDevices(QString accessToken, qint64 guid);
    QCoro::Task<HttpReply> getStatusDevices(QString accessToken, int productId);
    QCoro::Task<HttpReply> getStatusCommand(QString accessToken, QString commandToken);
    QCoro::Task<HttpReply> getTimeProgram(QString accessToken, qint64 guid, int programNumber);
    QCoro::Task<HttpReply> setIntCommand(QString accessToken, QString guid, int paraId, int subId,
                                         qint64 value);
    QCoro::Task<HttpReply> setDoubleCommand(QString accessToken, QString guid, int paraId, int subId,
                                            double value);
    QCoro::Task<HttpReply> setStringCommand(QString accessToken, QString guid, int paraId, int subId,
                                            QString value);
    QCoro::Task<HttpReply> setTimeProgram(QString accessToken, qint64 guid, int programNumber, int day,
                                          int index, int start, int value, bool active);
    QCoro::Task<HttpReply> setTimeProgramCustomBody(QString accessToken, qint64 guid, int programNumber,
                                                    QString body);
    QCoro::Task<HttpReply> pairDevice(QString pairingToken, QString accessToken);
    QCoro::Task<HttpReply> unPairDevice(QString accessToken, qint64 guid);

    // LAN operations; the address is the unit's IPv4 address in dotted form. The two reads
    // are streamed: the unit may keep the connection open after its JSON. A text that is
    // not an IPv4 address throws CustomException before anything is sent.
    QCoro::Task<std::unique_ptr<HttpStream>> getNimboPairingToken(QString lanAddress);
    QCoro::Task<std::unique_ptr<HttpStream>> getAllPairedUsersCommand(QString lanAddress);
    QCoro::Task<HttpReply> setPairingCmd(QString lanAddress);
    QCoro::Task<HttpReply> setReadAllUsersCommand(QString lanAddress);
    QCoro::Task<HttpReply> setRemovePairingCmd(QString lanAddress, int entry);

    // "http://" + address, ":" + port unless the port is 80, + path.
    QString lanUrl(const QString &lanAddress, const QString &path) const;

private:
    HttpHeaders cloudHeaders(const QString &accessToken, bool withContentType = true) const;
    QCoro::Task<HttpReply> sendLogged(QByteArray method, QString url, HttpHeaders headers,
                                      std::optional<QByteArray> body, HttpRequestOptions options = {});
    QCoro::Task<HttpReply> sendCommand(QString accessToken, QString guid, QByteArray body);
    QCoro::Task<HttpReply> postLan(QString lanAddress, QString path, QByteArray body, bool logUrl);
    QCoro::Task<std::unique_ptr<HttpStream>> streamLan(QString lanAddress, QString path);

    std::shared_ptr<HttpClient> m_http;
    QString m_baseUrl;
    quint16 m_lanHttpPort;
    QString m_contentType;
    std::chrono::milliseconds m_lanInactivityTimeout;
};
