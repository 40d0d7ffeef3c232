/*
 * Feeds hand-made HTTP replies to the functions that interpret account answers and checks the
 * result: a token, an outcome object or a typed exception. Both tests are data-driven: a _data
 * function fills a table, and Qt Test then runs the matching function once per row. Each row names
 * the expected outcome as a word, and the branch that is reached, a normal return or one of the
 * catch handlers, compares its own word with it. A reply that ends in the wrong way therefore
 * fails even if its text would match. No network is involved, since the replies are built in
 * memory.
 */
#include "controller/login_register_controller.h"
#include "exceptions/exceptions.h"

#include <QTest>

#include <nlohmann/json.hpp>

// Lets the enum serve as a column type in QTest::addColumn and QFETCH. The macro has to stand at
// global scope, outside the anonymous namespace, and ahead of the first use of the type.
Q_DECLARE_METATYPE(AccountOperation)

namespace {

// Fills just the fields the rows vary. The Content-Type header is set only for a non-empty
// argument, so rows passing QByteArray() test a reply without that header, not one with an empty
// value.
HttpReply replyOf(int status, const QByteArray &body, const QString &path,
                  const QByteArray &contentType = {}) {
    HttpReply reply;
    reply.statusCode = status;
    reply.body = body;
    reply.path = path;
    if (!contentType.isEmpty())
        reply.headers = {{"Content-Type", contentType}};
    return reply;
}

// Joins the JSON text without escaping, so neither argument may contain a quote or a backslash.
// pair("A", "B") gives {"status":"A","reason":"B"}.
QByteArray pair(const char *status, const char *reason) {
    return QByteArray(R"({"status":")") + status + R"(","reason":")" + reason + R"("})";
}

const QString invalidCredentials = QStringLiteral("Anmeldedaten sind ungültig. Bitte versuchen Sie es erneut "
                                                  "oder registrieren Sie sich, wenn Sie noch kein "
                                                  "Konto haben.");

} // namespace

// What the account endpoints' replies mean: the Login rules and the status/reason table
// of the six other operations, row by row.
class TestAccountReplies : public QObject {
    Q_OBJECT
private slots:
    // The text column depends on the outcome: the token itself for "token", the exception message
    // for "custom" and "httpStatus". For "emailNotConfirmed" it stays empty and is not compared.
    void loginReply_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("outcome"); // token, custom, emailNotConfirmed, httpStatus
        QTest::addColumn<QString>("text");

        QTest::newRow("200 body is the token")
            << 200 << QByteArray("eyJ.abc/def==") << QByteArray() << "token"
            << "eyJ.abc/def==";
        // Trimming the body would change this token: the leading blank and the trailing " \n" must
        // come through.
        QTest::newRow("token kept exactly, blanks too")
            << 200 << QByteArray(" tok \n") << QByteArray() << "token"
            << " tok \n";
        // The bytes c3 a4 are one character in UTF-8, so three body bytes become the two
        // characters of "tä".
        QTest::newRow("token decoded by charset")
            << 200 << QByteArray("t\xc3\xa4") << QByteArray("text/plain; charset=utf-8") << "token"
            << "tä";
        // Markers count only in failed replies. With status 200 the same word that means wrong
        // credentials elsewhere is returned as the token.
        QTest::newRow("200 with a marker is still a token")
            << 200 << QByteArray("USERNAME_PASSWORD_ERROR") << QByteArray() << "token"
            << "USERNAME_PASSWORD_ERROR";
        // An empty body holds no token, so even status 200 ends in the status exception, with 200
        // in its message.
        QTest::newRow("200 empty") << 200 << QByteArray() << QByteArray() << "httpStatus"
                                   << "Http Status Code: 200\n/Account/Login";
        QTest::newRow("401 invalid credentials")
            << 401 << QByteArray("USERNAME_PASSWORD_ERROR") << QByteArray() << "custom" << invalidCredentials;
        QTest::newRow("marker anywhere in the body")
            << 400 << QByteArray(R"({"error":"x USERNAME_PASSWORD_ERROR y"})") << QByteArray() << "custom"
            << invalidCredentials;
        // The e-mail marker comes first in the body, yet credentials win: the order of the checks
        // decides, not the position in the text.
        QTest::newRow("both markers: credentials first")
            << 400 << QByteArray("EMAIL_NOT_CONFIRMED USERNAME_PASSWORD_ERROR") << QByteArray() << "custom"
            << invalidCredentials;
        QTest::newRow("e-mail not confirmed")
            << 403 << QByteArray("EMAIL_NOT_CONFIRMED") << QByteArray() << "emailNotConfirmed" << QString();
        // The markers have to be checked before the status range. The other way round, this 500
        // would be reported as "Benutzerkonto existiert nicht."
        QTest::newRow("marker beats the 5xx rule")
            << 500 << QByteArray("EMAIL_NOT_CONFIRMED") << QByteArray() << "emailNotConfirmed" << QString();
        // A 5xx reply without a marker is reported as a missing account; the body text does not
        // reach the message.
        QTest::newRow("503 without marker")
            << 503 << QByteArray("Service Unavailable") << QByteArray() << "custom"
            << "Benutzerkonto existiert nicht.";
        QTest::newRow("500 empty") << 500 << QByteArray() << QByteArray() << "custom"
                                   << "Benutzerkonto existiert nicht.";
        // A 4xx reply without a marker keeps its status: the message carries the code and, on a
        // second line, the request path.
        QTest::newRow("404") << 404 << QByteArray("nope") << QByteArray() << "httpStatus"
                             << "Http Status Code: 404\n/Account/Login";
        QTest::newRow("case matters")
            << 401 << QByteArray("username_password_error") << QByteArray() << "httpStatus"
            << "Http Status Code: 401\n/Account/Login";
    }
    // The path is fixed to the login endpoint because the expected "httpStatus" texts end with it.
    void loginReply() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, outcome);
        QFETCH(QString, text);
        const HttpReply reply = replyOf(status, body, QStringLiteral("/Account/Login"), contentType);
        try {
            const QString token = interpretLoginReply(reply);
            QCOMPARE(outcome, QStringLiteral("token"));
            QCOMPARE(token, text);
        } catch (const CustomException &e) {
            QCOMPARE(outcome, QStringLiteral("custom"));
            QCOMPARE(e.message(), text);
        } catch (const EmailNotConfirmedException &e) {
            QCOMPARE(outcome, QStringLiteral("emailNotConfirmed"));
            // This exception has a fixed text, so the comparison is with fixedText() and not with
            // the row's text column.
            QCOMPARE(e.toString(), EmailNotConfirmedException::fixedText());
        } catch (const HttpStatusException &e) {
            QCOMPARE(outcome, QStringLiteral("httpStatus"));
            QCOMPARE(e.message(), text);
        }
    }

    // An operation, a status and a reason together select the result, so the same pair can mean
    // different things for different operations. "success" and "noEffect" are normal returns, told
    // apart by the matched flag; the other three outcomes are exceptions.
    void otherReplies_data() {
        QTest::addColumn<AccountOperation>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome"); // success, noEffect, custom, httpStatus, formatError
        QTest::addColumn<QString>("text");    // message, or deleteUser's result text

        using O = AccountOperation;
        const char *ok = "UserOperationSuccessful";
        // The odd spelling is part of what the interpreter matches. Correcting it here would break
        // the failure rows, as the row with "UserOperationFailed" shows: that pair has no effect.
        const char *failed = "UserOperationeFailed";
        const char *mail = "EmailSendingFailed";
        const QString noAccount =
            QStringLiteral("Kein Konto mit dieser E-Mail Adresse gefunden. Bitte registrieren Sie sich neu.");

        QTest::newRow("logout success") << O::logout << 200 << pair(ok, "SUCCESS") << "success"
                                        << "";
        QTest::newRow("register success") << O::registerUser << 200 << pair(ok, "SUCCESS") << "success"
                                          << "";
        QTest::newRow("register mail")
            << O::registerUser << 200 << pair(mail, "Failed to send email") << "custom"
            << "Aktivierungscode konnte nicht an die angegebene Email-Adresse gesendet werden.";
        // The reason is the same word as the login marker, but registration has its own message
        // for it, which also mentions an existing account.
        QTest::newRow("register failed")
            << O::registerUser << 200 << pair(failed, "USERNAME_PASSWORD_ERROR") << "custom"
            << "Benutzer konnte nicht am Server angelegt werden. Ungültige Email-Adresse "
               "oder Passwort. Möglicherweise besteht bereits ein Konto mit dieser "
               "E-Mail-Adresse.";
        QTest::newRow("reset success") << O::resetPassword << 200 << pair(ok, "SUCCESS") << "success"
                                       << "";
        QTest::newRow("reset mail")
            << O::resetPassword << 200 << pair(mail, "Failed to send email") << "custom"
            << "Bestätigungscode konnte nicht an die angegebene Email-Adresse gesendet werden.";
        // "UNKOWN_ERROR" has to stay spelled this way; the row with "UNKNOWN_ERROR" further down
        // expects no effect.
        QTest::newRow("reset unknown")
            << O::resetPassword << 200 << pair(failed, "UNKOWN_ERROR") << "custom" << noAccount;
        QTest::newRow("token success") << O::resetPasswordWithToken << 200 << pair(ok, "SUCCESS") << "success"
                                       << "";
        QTest::newRow("token invalid")
            << O::resetPasswordWithToken << 200 << pair(failed, "Invalid token or password") << "custom"
            << "Bestätigungscode ist falsch oder bereits abgelaufen.";
        QTest::newRow("token unknown")
            << O::resetPasswordWithToken << 200 << pair(failed, "UNKOWN_ERROR") << "custom" << noAccount;
        QTest::newRow("change success") << O::changePassword << 200 << pair(ok, "SUCCESS") << "success"
                                        << "";
        QTest::newRow("change wrong password")
            << O::changePassword << 200 << pair(failed, "Invalid password") << "custom"
            << "Passwort ist falsch. Bitte versuchen Sie es erneut.";
        QTest::newRow("change unknown")
            << O::changePassword << 200 << pair(failed, "UNKOWN_ERROR") << "custom"
            << "Benutzer ist unbekannt.";
        QTest::newRow("delete success") << O::deleteUser << 200 << pair(ok, "SUCCESS") << "success"
                                        << "";
        // The pair that is an error for register and reset counts as success here, because the
        // account is gone even though the mail failed. It is the one success row with a result
        // text.
        QTest::newRow("delete mail: deleted, with a note")
            << O::deleteUser << 200 << pair(mail, "Failed to send email") << "success"
            << "Konto wurde gelöscht, es konnte jedoch keine Bestätigung an die Email-Adresse gesendet "
               "werden.";
        // The pair equals that of "change wrong password", but the message differs, so texts
        // cannot be shared between operations by pair alone.
        QTest::newRow("delete wrong password")
            << O::deleteUser << 200 << pair(failed, "Invalid password") << "custom"
            << "Ungültiges Passwort.";
        QTest::newRow("delete unknown") << O::deleteUser << 200 << pair(failed, "UNKOWN_ERROR") << "custom"
                                        << "Unbekannter Benutzer.";

        // Pairs the operation does not know end without effect.
        QTest::newRow("register: failure spelled correctly")
            << O::registerUser << 200 << pair("UserOperationFailed", "USERNAME_PASSWORD_ERROR") << "noEffect"
            << "";
        QTest::newRow("register: other status")
            << O::registerUser << 200 << pair("Whatever", "SUCCESS") << "noEffect"
            << "";
        QTest::newRow("logout: a register-only pair")
            << O::logout << 200 << pair(mail, "Failed to send email") << "noEffect"
            << "";
        QTest::newRow("reset: UNKNOWN_ERROR spelled correctly")
            << O::resetPassword << 200 << pair(failed, "UNKNOWN_ERROR") << "noEffect"
            << "";
        QTest::newRow("change: case differs")
            << O::changePassword << 200 << pair(failed, "invalid password") << "noEffect"
            << "";
        // A missing field must be handled like an unknown pair. An exception would end in another
        // branch of the test and fail the row.
        QTest::newRow("reason missing")
            << O::changePassword << 200 << QByteArray(R"({"status":"UserOperationSuccessful"})") << "noEffect"
            << "";
        // The number must not be converted or cause a type error; the pair simply does not match.
        QTest::newRow("status not a string")
            << O::logout << 200 << QByteArray(R"({"status":1,"reason":"SUCCESS"})") << "noEffect"
            << "";

        // Any status but 200 fails with the request path, whatever the body says.
        QTest::newRow("logout 401") << O::logout << 401 << pair(ok, "SUCCESS") << "httpStatus"
                                    << "Http Status Code: 401\n/Account/Logout";
        // The status is checked before the body is parsed: an empty body with 200 is a format
        // error, but with 500 the status is reported.
        QTest::newRow("delete 500") << O::deleteUser << 500 << QByteArray() << "httpStatus"
                                    << "Http Status Code: 500\n/Account/DeleteUser";
        // Only 200 itself counts as answered, not the whole 2xx range, even with a body that
        // reports success.
        QTest::newRow("register 201") << O::registerUser << 201 << pair(ok, "SUCCESS") << "httpStatus"
                                      << "Http Status Code: 201\n/Account/Register";

        // A 200 body that is not JSON is a format error; JSON of another shape holds no
        // status/reason pair and so has no effect.
        QTest::newRow("not JSON") << O::changePassword << 200 << QByteArray("<html>") << "formatError"
                                  << "";
        QTest::newRow("empty body") << O::resetPassword << 200 << QByteArray() << "formatError"
                                    << "";
        QTest::newRow("JSON array") << O::deleteUser << 200 << QByteArray("[1,2]") << "noEffect"
                                    << "";
        // The raw string keeps the inner quotes, so the body is a valid JSON string and not a bare
        // word, which would be a format error.
        QTest::newRow("JSON text") << O::logout << 200 << QByteArray(R"("SUCCESS")") << "noEffect"
                                   << "";
    }
    // Runs one row through interpretAccountReply. An operation added to the table also needs its
    // path in the hash below; value() gives an empty string for an unknown key, and the expected
    // "httpStatus" text would then miss its second line.
    void otherReplies() {
        QFETCH(AccountOperation, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, text);
        const QString path =
            QHash<AccountOperation, QString>{
                {AccountOperation::logout, "/Account/Logout"},
                {AccountOperation::registerUser, "/Account/Register"},
                {AccountOperation::resetPassword, "/Account/ResetPassword"},
                {AccountOperation::resetPasswordWithToken, "/Account/ResetPasswordWithToken"},
                {AccountOperation::changePassword, "/Account/ChangePassword"},
                {AccountOperation::deleteUser, "/Account/DeleteUser"}}
                .value(operation);
        try {
            const AccountReplyOutcome result = interpretAccountReply(operation, replyOf(status, body, path));
            QCOMPARE(result.matched ? QStringLiteral("success") : QStringLiteral("noEffect"), outcome);
            // Also compared for "noEffect", so an unmatched pair must leave the result text empty.
            QCOMPARE(result.resultText, text);
        } catch (const CustomException &e) {
            QCOMPARE(QStringLiteral("custom"), outcome);
            QCOMPARE(e.message(), text);
        } catch (const HttpStatusException &e) {
            QCOMPARE(QStringLiteral("httpStatus"), outcome);
            QCOMPARE(e.message(), text);
        } catch (const std::exception &e) {
            // Handlers are tried in order, so this widest one has to stay last or it could take
            // exceptions meant for the branches above. The message is not compared; only the kind
            // of failure counts.
            QCOMPARE(QStringLiteral("formatError"), outcome);
        }
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestAccountReplies)
#include "tst_account_replies.moc"
