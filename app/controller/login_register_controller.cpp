/*
 * Sends account requests to the cloud and, separately, translates the replies into results or
 * exceptions. The operations build a JSON body where one is needed and pass it to one shared
 * coroutine, which adds the headers and awaits the HTTP client. Login replies are judged by status
 * and body text, while the other operations look up their status and reason pair in a table.
 * Sending and interpreting share no state, so a caller has to pass the finished reply to the
 * matching interpreter itself.
 */
#include "controller/login_register_controller.h"

#include "exceptions/exceptions.h"
#include "platform/http_json.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

// The QtInfoMsg threshold keeps debug output off by default, so the response statuses appear only
// once a logging rule enables this category.
Q_LOGGING_CATEGORY(lcAccount, "vel.account", QtInfoMsg)

using nlohmann::ordered_json;

// The customer id is kept as a function and asked for at each login and registration, so a value
// that changes later is picked up.
LoginRegisterController::LoginRegisterController(std::shared_ptr<HttpClient> http, QString baseUrl,
                                                 std::function<int()> customerId, QString contentType)
    : m_http(std::move(http))
    , m_baseUrl(std::move(baseUrl))
    , m_customerId(std::move(customerId))
    , m_contentType(std::move(contentType)) {}

// Parameters are taken by value so that the coroutine frame owns them: the callers return while
// the request may still be running, and their locals are gone by then.
QCoro::Task<HttpReply> LoginRegisterController::post(QString path, std::optional<QString> accessToken,
                                                     std::optional<QByteArray> body, bool logStatus) {
    HttpHeaders headers{{"content-type", m_contentType.toUtf8()}};
    // Whether a token was passed decides this, not its content; requests without one carry no
    // authorization header.
    if (accessToken)
        headers.append({"authorization", "Bearer " + accessToken->toUtf8()});
    // Base and path are simply joined, so the path must bring its leading slash: a base ending in
    // /api gives /api/Account/Login. Headers and body are moved away here and must not be used
    // afterwards.
    HttpReply reply =
        co_await m_http->send("POST", QUrl(m_baseUrl + path), std::move(headers), std::move(body));
    if (logStatus)
        qCDebug(lcAccount).noquote() << "Response status: " + QString::number(reply.statusCode);
    co_return reply;
}

QCoro::Task<HttpReply> LoginRegisterController::login(QString email, QString password, QString language) {
    // An ordered_json keeps the members in the order written here. The body is complete before the
    // coroutine starts, so an exception from the customer id function leaves this call directly
    // instead of arriving through the task.
    const ordered_json body{{"Email", jsonText(email)},
                            {"Password", jsonText(password)},
                            {"Language", jsonText(language)},
                            {"CustomerId", m_customerId()}};
    return post(QStringLiteral("/Account/Login"), std::nullopt, encodeJsonBody(body), true);
}

QCoro::Task<HttpReply> LoginRegisterController::logout(QString accessToken) {
    // Logout is the one operation that leaves its response status out of the log.
    return post(QStringLiteral("/Account/Logout"), std::move(accessToken), std::nullopt, false);
}

QCoro::Task<HttpReply> LoginRegisterController::registerUser(QString email, QString password,
                                                             QString language) {
    const ordered_json body{{"Email", jsonText(email)},
                            {"Password", jsonText(password)},
                            {"Language", jsonText(language)},
                            {"CustomerId", m_customerId()}};
    return post(QStringLiteral("/Account/Register"), std::nullopt, encodeJsonBody(body), true);
}

QCoro::Task<HttpReply> LoginRegisterController::resetPassword(QString email) {
    // The double braces matter: a list of name and value pairs becomes an object, while a single
    // pair of braces would give an array of two strings.
    const ordered_json body{{"Email", jsonText(email)}};
    return post(QStringLiteral("/Account/ResetPassword"), std::nullopt, encodeJsonBody(body), true);
}

QCoro::Task<HttpReply> LoginRegisterController::resetPasswordWithToken(QString email, QString resetCode,
                                                                       QString newPassword) {
    // The reset code travels in the body as Token and no authorization header is sent, so this
    // works without being signed in. Password holds the new password here.
    const ordered_json body{
        {"Email", jsonText(email)}, {"Token", jsonText(resetCode)}, {"Password", jsonText(newPassword)}};
    return post(QStringLiteral("/Account/ResetPasswordWithToken"), std::nullopt, encodeJsonBody(body), true);
}

QCoro::Task<HttpReply> LoginRegisterController::changePassword(QString currentPassword, QString newPassword,
                                                               QString accessToken) {
    // Unlike in the reset with a code, Password means the current password here and the new one
    // has its own member.
    const ordered_json body{{"NewPassword", jsonText(newPassword)}, {"Password", jsonText(currentPassword)}};
    return post(QStringLiteral("/Account/ChangePassword"), std::move(accessToken), encodeJsonBody(body),
                true);
}

QCoro::Task<HttpReply> LoginRegisterController::deleteUser(QString accessToken) {
    // The access token is the only thing in this request that comes from the caller; no e-mail or
    // password is sent along.
    return post(QStringLiteral("/Account/DeleteUser"), std::move(accessToken), std::nullopt, true);
}

QString interpretLoginReply(const HttpReply &reply) {
    const QString text = reply.text();
    // A 200 with an empty body is no success. It matches none of the checks below and ends as an
    // HTTP status exception with status 200.
    if (reply.statusCode == 200 && !text.isEmpty())
        return text;
    // The error words are searched before the status is judged. A 500 whose body contains
    // USERNAME_PASSWORD_ERROR therefore reports invalid credentials, not a missing account.
    if (text.contains(QLatin1String("USERNAME_PASSWORD_ERROR")))
        throw CustomException(QStringLiteral("Anmeldedaten sind ungültig. Bitte versuchen Sie es erneut oder "
                                             "registrieren Sie sich, wenn Sie noch kein Konto haben."));
    if (text.contains(QLatin1String("EMAIL_NOT_CONFIRMED")))
        throw EmailNotConfirmedException(EmailNotConfirmedException::fixedText());
    // Tests the first digit: 500 and 503 take this branch, 404 goes on to the general status
    // exception.
    if (QString::number(reply.statusCode).startsWith(QLatin1Char('5')))
        throw CustomException(QStringLiteral("Benutzerkonto existiert nicht."));
    throw httpStatusException(reply.statusCode, reply.path);
}

namespace {

struct AccountReplyRow {
    // The operation is part of the key, since the same status and reason pair can have a different
    // text or outcome for another operation.
    AccountOperation operation;
    const char *status;
    const char *reason;
    bool failure; // true: CustomException with the text; false: success with the text as result
    // UTF-8 bytes with umlauts, which is why the texts are read back with fromUtf8.
    const char *text;
};

// The service's own spellings ("UserOperationeFailed", "UNKOWN_ERROR") are matched as sent.
const AccountReplyRow accountReplyRows[] = {
    {AccountOperation::logout, "UserOperationSuccessful", "SUCCESS", false, ""},
    {AccountOperation::registerUser, "UserOperationSuccessful", "SUCCESS", false, ""},
    {AccountOperation::registerUser, "EmailSendingFailed", "Failed to send email", true,
     "Aktivierungscode konnte nicht an die angegebene Email-Adresse gesendet werden."},
    {AccountOperation::registerUser, "UserOperationeFailed", "USERNAME_PASSWORD_ERROR", true,
     "Benutzer konnte nicht am Server angelegt werden. Ungültige Email-Adresse oder Passwort. Möglicherweise "
     "besteht bereits ein Konto mit dieser E-Mail-Adresse."},
    {AccountOperation::resetPassword, "UserOperationSuccessful", "SUCCESS", false, ""},
    {AccountOperation::resetPassword, "EmailSendingFailed", "Failed to send email", true,
     "Bestätigungscode konnte nicht an die angegebene Email-Adresse gesendet werden."},
    {AccountOperation::resetPassword, "UserOperationeFailed", "UNKOWN_ERROR", true,
     "Kein Konto mit dieser E-Mail Adresse gefunden. Bitte registrieren Sie sich neu."},
    {AccountOperation::resetPasswordWithToken, "UserOperationSuccessful", "SUCCESS", false, ""},
    {AccountOperation::resetPasswordWithToken, "UserOperationeFailed", "Invalid token or password", true,
     "Bestätigungscode ist falsch oder bereits abgelaufen."},
    {AccountOperation::resetPasswordWithToken, "UserOperationeFailed", "UNKOWN_ERROR", true,
     "Kein Konto mit dieser E-Mail Adresse gefunden. Bitte registrieren Sie sich neu."},
    {AccountOperation::changePassword, "UserOperationSuccessful", "SUCCESS", false, ""},
    {AccountOperation::changePassword, "UserOperationeFailed", "Invalid password", true,
     "Passwort ist falsch. Bitte versuchen Sie es erneut."},
    {AccountOperation::changePassword, "UserOperationeFailed", "UNKOWN_ERROR", true,
     "Benutzer ist unbekannt."},
    {AccountOperation::deleteUser, "UserOperationSuccessful", "SUCCESS", false, ""},
    {AccountOperation::deleteUser, "EmailSendingFailed", "Failed to send email", false,
     "Konto wurde gelöscht, es konnte jedoch keine Bestätigung an die Email-Adresse gesendet werden."},
    {AccountOperation::deleteUser, "UserOperationeFailed", "Invalid password", true, "Ungültiges Passwort."},
    {AccountOperation::deleteUser, "UserOperationeFailed", "UNKOWN_ERROR", true, "Unbekannter Benutzer."},
};

// A member's text, or none when it is absent or not a JSON string (then no row matches).
std::optional<std::string> textMember(const ordered_json &object, const char *name) {
    const auto it = object.find(name);
    // Checking the type first matters, because get would throw a type error for a number or null.
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

} // namespace

AccountReplyOutcome interpretAccountReply(AccountOperation operation, const HttpReply &reply) {
    // Judged before parsing, so an error page that is not JSON still surfaces as its HTTP status.
    if (reply.statusCode != 200)
        throw httpStatusException(reply.statusCode, reply.path);
    // An empty body is not valid JSON either and throws here.
    const ordered_json json = ordered_json::parse(reply.text().toStdString());
    if (!json.is_object())
        return {}; // JSON, but no status/reason pair: no row matches
    const auto status = textMember(json, "status");
    const auto reason = textMember(json, "reason");
    if (!status || !reason)
        return {};
    for (const auto &row : accountReplyRows) {
        // The left operands are std::string, so this compares characters exactly, including case,
        // and not pointers. For example, EmailSendingFailed with "Failed to send email" throws for
        // registerUser, returns a text for deleteUser, and matches no row for logout.
        if (row.operation != operation || *status != row.status || *reason != row.reason)
            continue;
        if (row.failure)
            throw CustomException(QString::fromUtf8(row.text));
        return {true, QString::fromUtf8(row.text)};
    }
    // The default outcome has matched set to false, which tells an unknown pair apart from a
    // success with an empty text.
    return {};
}
