/*
 * Sends the account operations to a local raw HTTP server and compares what arrives there, byte
 * for byte where there is a body, with the expected request. Each test gets a new server and
 * client, and controller() joins them with the customer number to use. The server answers with a
 * queued reply or its default; the controller returns that reply as it is, and
 * interpretLoginReply() turns it into a token or an exception. The remaining tests cover a port
 * where nobody listens and the log lines, which may hold the status but no password or token.
 */
#include "controller/login_register_controller.h"
#include "exceptions/exceptions.h"
#include "log_capture.h"
#include "raw_http_server.h"
#include "wait_for_task.h"
#include "wire_check.h"

#include <QTcpServer>
#include <QTest>

#include <QCoroTask>

using Call = std::function<QCoro::Task<HttpReply>(LoginRegisterController &)>;
// Qt Test keeps the cells of a data table by their meta type, so the column types it does not know
// are declared here.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(HttpHeaders)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

// The account client on the wire: method, path, header fields and body bytes of each
// operation, the reply handed back as it came, and what reaches the debug log.
class TestLoginRegisterController : public QObject {
    Q_OBJECT

    std::unique_ptr<RawHttpServer> server;
    std::shared_ptr<NetworkHttpClient> http;

    // The customer number is passed as a function, and the lambda holds its own copy of it, so it
    // stays valid after this call returns. The server must be running, because the base address
    // contains its port.
    LoginRegisterController controller(int customerId = 10) {
        return LoginRegisterController(http, server->baseUrl(), [customerId] { return customerId; });
    }

private slots:
    // A new server for each data row too, so requests() starts empty and the count of one in
    // requestsOnTheWire holds.
    void init() {
        server = std::make_unique<RawHttpServer>();
        http = std::make_shared<NetworkHttpClient>();
    }
    // The client goes first, so that its side is closed before the server it talks to.
    void cleanup() {
        http.reset();
        server.reset();
    }

    void requestsOnTheWire_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("customerId");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<HttpHeaders>("headers");
        // nullopt stands for a request without a body, as for logout and deleting a user.
        QTest::addColumn<std::optional<QByteArray>>("body");

        const HttpHeaders plain{{"content-type", "application/json"}};
        // The token contains a dot, a slash and equals signs, which must appear in the header
        // field unescaped.
        const HttpHeaders bearer{{"content-type", "application/json"},
                                 {"authorization", "Bearer acc.ess/tok=="}};
        using B = std::optional<QByteArray>;

        // The password holds a quote, a backslash and an umlaut: the first two must be escaped in
        // the JSON, while ü is sent as UTF-8.
        QTest::newRow("login")
            << Call([](auto &c) { return c.login("max@example.com", "geheim\"\\ü", "de"); }) << 10
            << QByteArray("/Account/Login") << plain
            << B(QStringLiteral("{\"Email\":\"max@example.com\",\"Password\":\"geheim\\\"\\\\ü\","
                                "\"Language\":\"de\",\"CustomerId\":10}")
                     .toUtf8());
        // The same call as above with another customer number; 12 must appear as CustomerId in the
        // body.
        QTest::newRow("login, second branding")
            << Call([](auto &c) { return c.login("a@b.de", "pw", "de"); }) << 12
            << QByteArray("/Account/Login") << plain
            << B(R"({"Email":"a@b.de","Password":"pw","Language":"de","CustomerId":12})");
        QTest::newRow("logout: no body") << Call([](auto &c) { return c.logout("acc.ess/tok=="); }) << 10
                                         << QByteArray("/Account/Logout") << bearer << B();
        QTest::newRow("register, third branding")
            << Call([](auto &c) { return c.registerUser("a@b.de", "pw", "de"); }) << 11
            << QByteArray("/Account/Register") << plain
            << B(R"({"Email":"a@b.de","Password":"pw","Language":"de","CustomerId":11})");
        QTest::newRow("reset password")
            << Call([](auto &c) { return c.resetPassword("a@b.de"); }) << 10
            << QByteArray("/Account/ResetPassword") << plain << B(R"({"Email":"a@b.de"})");
        QTest::newRow("reset with code")
            << Call([](auto &c) { return c.resetPasswordWithToken("a@b.de", "123456", "neu"); }) << 10
            << QByteArray("/Account/ResetPasswordWithToken") << plain
            << B(R"({"Email":"a@b.de","Token":"123456","Password":"neu"})");
        // The call takes the old password first, but the body lists NewPassword first and carries
        // the old one as Password.
        QTest::newRow("change password")
            << Call([](auto &c) { return c.changePassword("alt", "neu", "acc.ess/tok=="); }) << 10
            << QByteArray("/Account/ChangePassword") << bearer
            << B(R"({"NewPassword":"neu","Password":"alt"})");
        QTest::newRow("delete user: no body") << Call([](auto &c) { return c.deleteUser("acc.ess/tok=="); })
                                              << 10 << QByteArray("/Account/DeleteUser") << bearer << B();
    }
    void requestsOnTheWire() {
        QFETCH(Call, call);
        QFETCH(int, customerId);
        QFETCH(QByteArray, path);
        QFETCH(HttpHeaders, headers);
        QFETCH(std::optional<QByteArray>, body);
        // Built here and not in the data table, since the server exists only now; this is why each
        // Call takes the controller as its argument.
        auto c = controller(customerId);
        QCOMPARE(waitForTask(call(c)).statusCode, 200);
        QCOMPARE(server->requests().size(), size_t(1));
        // Gives a description of the differences, empty if there are none, so a failure shows what
        // was wrong in the request.
        const QString problems = checkWireRequest(server->requests()[0], "POST", path, headers, body);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void replyIsHandedBackUnchanged() {
        // A 401 is an ordinary reply for the controller. Only interpretLoginReply() below turns it
        // into a CustomException.
        server->enqueue(RawHttpServer::reply(401, "USERNAME_PASSWORD_ERROR", {"X-Trace: 7"}));
        auto c = controller();
        const HttpReply reply = waitForTask(c.login("a@b.de", "pw", "de"));
        QCOMPARE(reply.statusCode, 401);
        QCOMPARE(reply.body, QByteArray("USERNAME_PASSWORD_ERROR"));
        // Sent as X-Trace and asked for as x-trace: the case of a header name does not matter.
        QCOMPARE(reply.header("x-trace"), QByteArray("7"));
        QCOMPARE(reply.path, QStringLiteral("/Account/Login"));
        QVERIFY_THROWS_EXCEPTION(CustomException, interpretLoginReply(reply));
    }

    void loginTokenRoundTrip() {
        // The slash, plus and equals signs must survive the way from the reply body to the token
        // unchanged.
        server->enqueue(RawHttpServer::reply(200, "eyJhbGciOi.J9/x+y=="));
        auto c = controller();
        QCOMPARE(interpretLoginReply(waitForTask(c.login("a@b.de", "pw", "de"))),
                 QStringLiteral("eyJhbGciOi.J9/x+y=="));
    }

    void unreachableServicePassesTheSocketFailure() {
        // Port 0 lets the system choose a free port. Closing the probe again leaves an address on
        // which nobody listens, so the connection is refused at once.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        LoginRegisterController c(http, base, [] { return 10; });
        QVERIFY_THROWS_EXCEPTION(SocketException, waitForTask(c.resetPassword("a@b.de")));
        // Catches by hand, because the text of the system error is to be checked and not just the
        // type.
        try {
            waitForTask(c.logout("t"));
            QFAIL("no failure");
        } catch (const SocketException &e) {
            QCOMPARE(e.osError(), QStringLiteral("Connection refused"));
        }
    }

    void debugLogHasStatusOnlyAndNoSecrets() {
        LogCapture log;
        // Every reply carries the token as its body, so logging a reply body would be caught just
        // like logging a request.
        server->setDefault(RawHttpServer::reply(200, "the-access-token"));
        auto c = controller();
        waitForTask(c.login("a@b.de", "very-secret-pw", "de"));
        QCOMPARE(LogCapture::of("vel.account"), QStringList{"Response status: 200"});
        waitForTask(c.logout("the-access-token"));
        QCOMPARE(LogCapture::of("vel.account").size(), 1); // logout writes no line
        waitForTask(c.changePassword("very-secret-pw", "new-secret-pw", "the-access-token"));
        waitForTask(c.deleteUser("the-access-token"));
        // One line each for login, changing the password and deleting the user.
        QCOMPARE(LogCapture::of("vel.account"),
                 (QStringList{"Response status: 200", "Response status: 200", "Response status: 200"}));
        QVERIFY(!LogCapture::of("vel.http").isEmpty()); // the layer did log, just nothing secret
        // "Bearer" is searched as well, to catch a logged authorization field even if its token
        // were cut out.
        for (const char *secret : {"very-secret-pw", "new-secret-pw", "the-access-token", "Bearer"})
            QVERIFY2(!LogCapture::anyContains(QString::fromLatin1(secret)), secret);
    }
};

QTEST_GUILESS_MAIN(TestLoginRegisterController)
#include "tst_login_register_controller.moc"
