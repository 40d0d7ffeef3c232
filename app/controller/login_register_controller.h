#pragma once

#include "platform/http_client.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcAccount)

// Client of the cloud's account endpoints. Every operation sends one POST and hands the
// reply back unchanged; what a reply means is decided by the functions further below,
// which the account flows call. Holds no sign-in state.
class LoginRegisterController {
public:
    // customerId tells the cloud which branding the app was built for.
    LoginRegisterController(std::shared_ptr<HttpClient> http, QString baseUrl,
                            std::function<int()> customerId,
                            QString contentType = QStringLiteral("application/json"));

    const QString &baseUrl() const { return m_baseUrl; }
    const QString &contentType() const { return m_contentType; }

    QCoro::Task<HttpReply> login(QString email, QString password, QString language);
    QCoro::Task<HttpReply> logout(QString accessToken);
    // The account endpoint "Register" ("register" itself is a C++ keyword).
    QCoro::Task<HttpReply> registerUser(QString email, QString password, QString language);
    QCoro::Task<HttpReply> resetPassword(QString email);
    QCoro::Task<HttpReply> resetPasswordWithToken(QString email, QString resetCode, QString newPassword);
    QCoro::Task<HttpReply> changePassword(QString currentPassword, QString newPassword, QString accessToken);
    QCoro::Task<HttpReply> deleteUser(QString accessToken);

private:
    QCoro::Task<HttpReply> post(QString path, std::optional<QString> accessToken,
                                std::optional<QByteArray> body, bool logStatus);

    std::shared_ptr<HttpClient> m_http;
    QString m_baseUrl;
    std::function<int()> m_customerId;
    QString m_contentType;
};

// What a reply of the Login endpoint means: the access token on success (the whole body
// text, exactly as received). Otherwise throws CustomException, EmailNotConfirmedException
// or HttpStatusException.
QString interpretLoginReply(const HttpReply &reply);

// The six account operations whose replies are JSON {"status", "reason"}.
enum class AccountOperation {
    logout,
    registerUser,
    resetPassword,
    resetPasswordWithToken,
    changePassword,
    deleteUser
};

struct AccountReplyOutcome {
    // False when the reply's status/reason pair is none the operation knows: no effect.
    bool matched = false;
    // deleteUser only: the text to show after the account was deleted ("" when nothing to add).
    QString resultText;
};

// What a reply of one of the six operations means. A status other than 200 throws
// HttpStatusException; a known failure pair throws CustomException with its German
// message; a 200 body that is not JSON throws the JSON reader's parse error.
AccountReplyOutcome interpretAccountReply(AccountOperation operation, const HttpReply &reply);
