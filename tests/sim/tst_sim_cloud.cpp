// The simulator's cloud side: account and device endpoints answer as the service does.

#include "sim_test_client.h"
#include "sim_test_scenario.h"
#include "simulator.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using simtest::json;
using simtest::RawResponse;

namespace {

// Parameters every unit type requires, and those of single types.
const QStringList kCommonRequired = {"NameLueftung",
                                     "UnitName",
                                     "FeatureWord",
                                     "ZeitprogramString1",
                                     "ZeitprogramKlappeString1",
                                     "MinAppVersion",
                                     "Betriebsart",
                                     "TempAbluft",
                                     "TempZuluft",
                                     "TempLufteintritt",
                                     "Luftklappe",
                                     "AktLuftstufe",
                                     "LuftstufeAnwahl",
                                     "DrehzahlVentilatorAbluft",
                                     "DrehzahlVentilatorZuluft",
                                     "FilterStandzeitGeraet",
                                     "RestlaufzeitFilterGeraet",
                                     "FilterWechselGeraet",
                                     "FilterMeldungGeraet",
                                     "TempRaum",
                                     "VocWert",
                                     "RfWert",
                                     "SollTempRaum",
                                     "SensorEmpfindlichkeit",
                                     "VocEmpfindlichkeitGeringLS1",
                                     "VocEmpfindlichkeitGeringLS2",
                                     "VocEmpfindlichkeitGeringLS3",
                                     "VocEmpfindlichkeitMittelLS1",
                                     "VocEmpfindlichkeitMittelLS2",
                                     "VocEmpfindlichkeitMittelLS3",
                                     "VocEmpfindlichkeitHochLS1",
                                     "VocEmpfindlichkeitHochLS2",
                                     "VocEmpfindlichkeitHochLS3",
                                     "GrenzwertRelativeFeuchteLS2",
                                     "GrenzwertRelativeFeuchteLS3",
                                     "LuftstufenVerschiebungLS1",
                                     "LuftstufenVerschiebungLS2",
                                     "DauerLuftstufe3",
                                     "ServiceKontaktBezeichnung",
                                     "ServiceKontaktEmail",
                                     "ServiceKontaktTelefon",
                                     "LueftungsPause",
                                     "LueftungsPauseRestzeit",
                                     "ResetDevice",
                                     "StosslueftungAktiv"};

// productId is the id the snapshot carries, unitProductId that of the ventilation unit itself;
// they differ only behind a panel. A panel 14676 with a unit 14682 needs the common names,
// FehlerCode and the four panel names. A plain 14675 needs the common names and the three for
// outside air and bypass.
QStringList requiredFor(int productId, int unitProductId) {
    QStringList names = kCommonRequired;
    if (unitProductId == 14682 || unitProductId == 14677)
        names << "FehlerCode";
    if (unitProductId == 14675 || unitProductId == 14689)
        names << "TempAussenluft"
              << "BypassSchaltTemp"
              << "BypassZustand";
    // Only a panel's snapshot has to tell which unit stands behind it, so this test uses productId
    // while the two above use unitProductId.
    if (productId == 14676)
        names << "DeviceResetLT"
              << "LtProductId"
              << "LtFirmwareVersionHigh"
              << "LtFirmwareVersionLow";
    return names;
}

// Checks a snapshot the way the app reads it; gives the first problem or an empty text.
QString snapshotProblem(const json &s) {
    // The time stamp has neither a fraction nor a zone. The address pattern allows no blanks:
    // "[1200,0]" passes, "[1200, 0]" does not.
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"));
    static const QRegularExpression address(QStringLiteral("^\\[\\d+,\\d+\\]$"));
    // is_object() comes first because the member lookups after it need an object; the || chain
    // stops there for any other kind.
    if (!s.is_object() || !s["guid"].is_number_integer() || !s["productId"].is_number_integer() ||
        !s["softwareVersion"].is_string() || !s["serialNumber"].is_string() ||
        !s["identification"].is_string())
        return QStringLiteral("header");
    // The JSON library keeps whole numbers and floating-point numbers apart: 5.0 passes, 5 is an
    // integer and fails.
    if (!s["updateRate"].is_number_float())
        return QStringLiteral("updateRate is not a floating-point number");
    if (!stamp.match(QString::fromStdString(s["timeStamp"].get<std::string>())).hasMatch())
        return QStringLiteral("timeStamp");
    const json &params = s["parameters"];
    const int productId = s["productId"].get<int>();
    // Behind a panel the unit's type is found only in LtProductId. It decides which further names
    // the loop below demands.
    const int unitProductId = productId == 14676 ? params["LtProductId"]["value"].get<int>() : productId;
    for (const QString &name : requiredFor(productId, unitProductId)) {
        const std::string key = name.toStdString();
        if (!params.contains(key))
            return QStringLiteral("missing %1").arg(name);
        // "value" only has to be present, since its kind differs from one parameter to the next.
        // "unit" may be missing, but if it is there it must be text.
        const json &v = params[key];
        if (!v.contains("value") || !v["description"].is_string() || !v["timeStamp"].is_string() ||
            !v["name"].is_string() || !v["typ"].is_string() || (v.contains("unit") && !v["unit"].is_string()))
            return QStringLiteral("malformed %1").arg(name);
        if (!address.match(QString::fromStdString(v["description"].get<std::string>())).hasMatch())
            return QStringLiteral("description of %1").arg(name);
    }
    // An empty text means no problem, so callers test isEmpty() and print the result otherwise.
    return {};
}

// Builds the body shared by sign-in and registration. CustomerId is written as a number, because
// the service refuses it as text; the row that tests this has to spell out its own body.
QByteArray accountBody(const char *email, const char *password) {
    return QByteArray::fromStdString(
        json{{"Email", email}, {"Password", password}, {"Language", "de"}, {"CustomerId", 10}}.dump());
}

} // namespace

// Every test, and every data row, gets a freshly started simulator from init(), so a changed
// password or a deleted account cannot reach the next one. The simulator runs inside the test
// process. Tests can therefore send real HTTP requests and compare the replies with what mails(),
// accountUnits() and unitState() report directly.
class TestSimCloud : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void replies_data();
    void replies();
    void registerConfirmAndSignIn();
    void autoConfirmSkipsTheLink();
    void passwordResetCodeWorksOnce();
    void changePasswordTakesEffect();
    void logoutAndDeleteEndTheToken();
    void snapshotsCarryEveryRequiredParameter_data();
    void snapshotsCarryEveryRequiredParameter();
    void omittedParameterIsAbsent();
    void offlineUnitReportsOldTimeStamp();
    void timeStampsAdvanceWithUpdateRate();
    void timeProgramWritesInBothLayouts();
    void malformedRequestsGetErrorsNotHangs_data();
    void malformedRequestsGetErrorsNotHangs();
    void demoScenarioHasTheDemoWorld();
    void scenarioErrorsNameTheMember_data();
    void scenarioErrorsNameTheMember();
    void refusesNonLoopbackHost();

private:
    // Owned by the fixture and valid only between init() and cleanup().
    velsim::Simulator *m_sim = nullptr;
    // Built from the current port on each call. After a test starts the simulator again, it has to
    // ask for a new client, because an earlier one keeps the port it was given.
    simtest::Client client() const { return {QHostAddress::LocalHost, m_sim->port()}; }
};

void TestSimCloud::init() {
    m_sim = new velsim::Simulator;
    QString error;
    // When this fails, Qt Test does not run the test function, so the tests may rely on a running
    // simulator.
    QVERIFY2(m_sim->start(simtest::testOptions(), &error), qPrintable(error));
}

void TestSimCloud::cleanup() {
    delete m_sim;
    m_sim = nullptr;
}

// Each row is one request against the untouched test world, with the status and body it must
// bring. Many refusals come with status 200 and name the failure only in the body, so both columns
// matter.
void TestSimCloud::replies_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("auth"); // 0 none, 1 signed in as a@, 2 unknown token
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // There are three cases: an empty value checks the status alone, "=" with nothing after it
    // demands an empty body, and "={}" demands exactly "{}".
    QTest::addColumn<QByteArray>("expected"); // "=..." exact body, else a part of it

    const QByteArray ct = "application/json";
    QTest::newRow("login wrong password")
        << QByteArray("POST") << QByteArray("/Account/Login") << 0 << ct
        << accountBody("a@test.example", "falsch") << 401 << QByteArray("USERNAME_PASSWORD_ERROR");
    QTest::newRow("login unconfirmed")
        << QByteArray("POST") << QByteArray("/Account/Login") << 0 << ct
        << accountBody("pending@test.example", "Lueften#2026") << 401 << QByteArray("EMAIL_NOT_CONFIRMED");
    // The password is judged before the confirmation: this account is unconfirmed too, yet the
    // reply names the password, not the missing confirmation.
    QTest::newRow("login unconfirmed, wrong password")
        << QByteArray("POST") << QByteArray("/Account/Login") << 0 << ct
        << accountBody("pending@test.example", "x") << 401 << QByteArray("USERNAME_PASSWORD_ERROR");
    // An unknown account brings 500, not the 401 of a wrong password. The logout and delete test
    // relies on this to see that an account is gone.
    QTest::newRow("login unknown account")
        << QByteArray("POST") << QByteArray("/Account/Login") << 0 << ct
        << accountBody("nobody@test.example", "Lueften#2026") << 500 << QByteArray();
    QTest::newRow("login not JSON") << QByteArray("POST") << QByteArray("/Account/Login") << 0 << ct
                                    << QByteArray("{") << 400 << QByteArray();
    // The body is a valid sign-in, so only the absent content type can cause the 415.
    QTest::newRow("login without content-type")
        << QByteArray("POST") << QByteArray("/Account/Login") << 0 << QByteArray()
        << accountBody("a@test.example", "Lueften#2026") << 415 << QByteArray();
    QTest::newRow("login with CustomerId as text")
        << QByteArray("POST") << QByteArray("/Account/Login") << 0 << ct
        << QByteArray(
               R"({"Email":"a@test.example","Password":"Lueften#2026","Language":"de","CustomerId":"10"})")
        << 400 << QByteArray();
    // The capital A shows that addresses are compared without regard to case, since the account is
    // stored as a@. The body is matched byte for byte, so its spelling and the order of its
    // members are part of what clients get.
    QTest::newRow("register existing account")
        << QByteArray("POST") << QByteArray("/Account/Register") << 0 << ct
        << accountBody("A@test.example", "Lueften#2026") << 200
        << QByteArray(R"(={"status":"UserOperationeFailed","reason":"USERNAME_PASSWORD_ERROR"})");
    // Gives the same reason as an existing account and an invalid address; the reply does not tell
    // the three apart.
    QTest::newRow("register short password")
        << QByteArray("POST") << QByteArray("/Account/Register") << 0 << ct
        << accountBody("new@test.example", "kurz") << 200
        << QByteArray(R"(={"status":"UserOperationeFailed","reason":"USERNAME_PASSWORD_ERROR"})");
    QTest::newRow("register invalid e-mail")
        << QByteArray("POST") << QByteArray("/Account/Register") << 0 << ct
        << accountBody("kein-at-zeichen", "Lueften#2026") << 200
        << QByteArray(R"(={"status":"UserOperationeFailed","reason":"USERNAME_PASSWORD_ERROR"})");
    // A mail that cannot be sent has a status word of its own and still comes with HTTP status
    // 200.
    QTest::newRow("register mail fails")
        << QByteArray("POST") << QByteArray("/Account/Register") << 0 << ct
        << accountBody("x@mailfail.example", "Lueften#2026") << 200
        << QByteArray(R"(={"status":"EmailSendingFailed","reason":"Failed to send email"})");
    QTest::newRow("reset unknown account")
        << QByteArray("POST") << QByteArray("/Account/ResetPassword") << 0 << ct
        << QByteArray(R"({"Email":"nobody@test.example"})") << 200
        << QByteArray(R"(={"status":"UserOperationeFailed","reason":"UNKOWN_ERROR"})");
    // The account exists but no code was requested in this fresh world, so the six digits cannot
    // match.
    QTest::newRow("reset with wrong code")
        << QByteArray("POST") << QByteArray("/Account/ResetPasswordWithToken") << 0 << ct
        << QByteArray(R"({"Email":"a@test.example","Token":"000000","Password":"Neu#Passwort1"})") << 200
        << QByteArray(R"(={"status":"UserOperationeFailed","reason":"Invalid token or password"})");
    // The account is looked up first: an unknown one gives another reason than a wrong code does.
    QTest::newRow("reset with code, unknown account")
        << QByteArray("POST") << QByteArray("/Account/ResetPasswordWithToken") << 0 << ct
        << QByteArray(R"({"Email":"nobody@test.example","Token":"123456","Password":"Neu#Passwort1"})") << 200
        << QByteArray(R"(={"status":"UserOperationeFailed","reason":"UNKOWN_ERROR"})");
    QTest::newRow("change password unsigned")
        << QByteArray("POST") << QByteArray("/Account/ChangePassword") << 0 << ct
        << QByteArray(R"({"NewPassword":"Neu#Passwort1","Password":"Lueften#2026"})") << 401 << QByteArray();
    // Being signed in but giving a wrong current password is a 200 with a failure in the body;
    // only the unsigned request above gets 401.
    QTest::newRow("change password wrong current")
        << QByteArray("POST") << QByteArray("/Account/ChangePassword") << 1 << ct
        << QByteArray(R"({"NewPassword":"Neu#Passwort1","Password":"falsch"})") << 200
        << QByteArray(R"(={"status":"UserOperationeFailed","reason":"Invalid password"})");
    QTest::newRow("logout unknown token") << QByteArray("POST") << QByteArray("/Account/Logout") << 2 << ct
                                          << QByteArray() << 401 << QByteArray();
    QTest::newRow("delete unsigned") << QByteArray("POST") << QByteArray("/Account/DeleteUser") << 0 << ct
                                     << QByteArray() << 401 << QByteArray();
    // The device list reports missing access in resultText with status 200, while snapshots,
    // commands and time programs answer 401.
    QTest::newRow("devices unsigned")
        << QByteArray("GET") << QByteArray("/Status/Devices/14675") << 0 << QByteArray() << QByteArray()
        << 200 << QByteArray(R"(={"resultText":"UserAccessFailed"})");
    QTest::newRow("devices unknown token")
        << QByteArray("GET") << QByteArray("/Status/Devices/14675") << 2 << QByteArray() << QByteArray()
        << 200 << QByteArray(R"(={"resultText":"UserAccessFailed"})");
    // The guids are texts in this list but numbers in a snapshot, and the exact match also fixes
    // their order.
    QTest::newRow("devices 14675")
        << QByteArray("GET") << QByteArray("/Status/Devices/14675") << 1 << QByteArray() << QByteArray()
        << 200 << QByteArray(R"(={"resultText":"Ok","data":{"deviceGuidList":["101","105","106"]}})");
    QTest::newRow("devices of panels")
        << QByteArray("GET") << QByteArray("/Status/Devices/14676") << 1 << QByteArray() << QByteArray()
        << 200 << QByteArray(R"(={"resultText":"Ok","data":{"deviceGuidList":["103","104"]}})");
    // Unit 103 is a 14682 behind a panel. It is listed under the panel's id 14676, so asking for
    // 14682 gives an empty list, not an error.
    QTest::newRow("devices behind panels not listed by own id")
        << QByteArray("GET") << QByteArray("/Status/Devices/14682") << 1 << QByteArray() << QByteArray()
        << 200 << QByteArray(R"(={"resultText":"Ok","data":{"deviceGuidList":[]}})");
    QTest::newRow("snapshot unsigned") << QByteArray("GET") << QByteArray("/api/Snapshot/101") << 0
                                       << QByteArray() << QByteArray() << 401 << QByteArray();
    // A unit of another account and a unit that does not exist get the same reply: status 200 with
    // an empty body.
    QTest::newRow("snapshot of another's unit") << QByteArray("GET") << QByteArray("/api/Snapshot/201") << 1
                                                << QByteArray() << QByteArray() << 200 << QByteArray("=");
    QTest::newRow("snapshot of unknown unit") << QByteArray("GET") << QByteArray("/api/Snapshot/999") << 1
                                              << QByteArray() << QByteArray() << 200 << QByteArray("=");
    QTest::newRow("command unsigned")
        << QByteArray("POST") << QByteArray("/api/Command/101") << 0 << ct
        << QByteArray(R"([{"ParaId":1200,"SubId":0,"Value":2}])") << 401 << QByteArray();
    // The request is signed in and its body is the same as above, which leaves the content type as
    // the cause of the 415.
    QTest::newRow("command without content-type")
        << QByteArray("POST") << QByteArray("/api/Command/101") << 1 << QByteArray()
        << QByteArray(R"([{"ParaId":1200,"SubId":0,"Value":2}])") << 415 << QByteArray();
    QTest::newRow("command status unsigned") << QByteArray("GET") << QByteArray("/api/Command/Status/abc")
                                             << 0 << QByteArray() << QByteArray() << 401 << QByteArray();
    QTest::newRow("command status unknown") << QByteArray("GET") << QByteArray("/api/Command/Status/abc") << 1
                                            << QByteArray() << QByteArray() << 404 << QByteArray();
    QTest::newRow("time program unsigned") << QByteArray("GET") << QByteArray("/TimeProgram/101/3100") << 0
                                           << QByteArray() << QByteArray() << 401 << QByteArray();
    // Unlike the snapshot, a time program of another account's unit is refused openly with 403. An
    // unknown program number on an own unit is 404.
    QTest::newRow("time program of another's unit")
        << QByteArray("GET") << QByteArray("/TimeProgram/201/3100") << 1 << QByteArray() << QByteArray()
        << 403 << QByteArray();
    QTest::newRow("time program unknown number") << QByteArray("GET") << QByteArray("/TimeProgram/101/9999")
                                                 << 1 << QByteArray() << QByteArray() << 404 << QByteArray();
    QTest::newRow("empty time program") << QByteArray("GET") << QByteArray("/TimeProgram/106/3100") << 1
                                        << QByteArray() << QByteArray() << 200 << QByteArray("={}");
    // Program 3101 is known for this unit even without entries, so the reply is an empty object
    // and not 404.
    QTest::newRow("damper program of a Vel20")
        << QByteArray("GET") << QByteArray("/TimeProgram/103/3101") << 1 << QByteArray() << QByteArray()
        << 200 << QByteArray("={}");
    QTest::newRow("pair unknown token")
        << QByteArray("POST") << QByteArray("/Pairing/PairDevice") << 2 << ct
        << QByteArray(R"({"Token":"X"})") << 200 << QByteArray(R"(={"resultText":"UserAccessFailed"})");
    QTest::newRow("pair invalid pairing token")
        << QByteArray("POST") << QByteArray("/Pairing/PairDevice") << 1 << ct
        << QByteArray(R"({"Token":"NOPE"})") << 200 << QByteArray(R"(={"resultText":"TokenNotValid"})");
    // A body without the member is malformed and gets 400. A token that is present but not valid
    // gets 200 with a resultText, as in the row above.
    QTest::newRow("pair without token") << QByteArray("POST") << QByteArray("/Pairing/PairDevice") << 1 << ct
                                        << QByteArray("{}") << 400 << QByteArray();
    // Guid must be text here, although the paths and the snapshots use the plain number: 101 gives
    // 400, "201" in the next row is read and then refused.
    QTest::newRow("unpair with numeric guid")
        << QByteArray("POST") << QByteArray("/Pairing/UnPairDevice") << 1 << ct
        << QByteArray(R"({"Guid":101})") << 400 << QByteArray();
    QTest::newRow("unpair another's unit")
        << QByteArray("POST") << QByteArray("/Pairing/UnPairDevice") << 1 << ct
        << QByteArray(R"({"Guid":"201"})") << 200 << QByteArray(R"(={"resultText":"DeviceAccessFailed"})");
    QTest::newRow("unpair unsigned") << QByteArray("POST") << QByteArray("/Pairing/UnPairDevice") << 0 << ct
                                     << QByteArray(R"({"Guid":"101"})") << 200
                                     << QByteArray(R"(={"resultText":"UserAccessFailed"})");
    QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/api/Nothing") << 1 << QByteArray()
                                  << QByteArray() << 404 << QByteArray();
    // The path exists for POST, so the reply is 405 and not the 404 of an unknown path.
    QTest::newRow("wrong method") << QByteArray("GET") << QByteArray("/Account/Login") << 0 << QByteArray()
                                  << QByteArray() << 405 << QByteArray();
}

void TestSimCloud::replies() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(int, auth);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, expected);

    const auto c = client();
    QByteArray token;
    // Each row signs in anew, because init() has replaced the simulator and its tokens since the
    // last row.
    if (auth == 1) {
        token = c.login("a@test.example");
        QVERIFY(!token.isEmpty());
    } else if (auth == 2) {
        token = "unknownToken123";
    }
    const RawResponse r = c.send(simtest::buildRequest(method, path, token, body, contentType));
    // A cut-off reply fails here and shows its raw bytes, before a status or body taken from it
    // could mislead.
    QVERIFY2(r.complete, r.raw.constData());
    QCOMPARE(r.status, status);
    // mid(1) drops the "=" marker. Without the marker the text may stand anywhere in the body.
    if (expected.startsWith('='))
        QCOMPARE(r.body, expected.mid(1));
    else if (!expected.isEmpty())
        QVERIFY2(r.body.contains(expected), r.body.constData());
}

void TestSimCloud::registerConfirmAndSignIn() {
    const auto c = client();
    // The address is registered in mixed case and used in lower case from here on, so the test
    // also covers that the two are the same account.
    const RawResponse reg = c.post("/Account/Register", accountBody("Neu.Kunde@test.example", "Sicher#2026"));
    QCOMPARE(reg.body, QByteArray(R"({"status":"UserOperationSuccessful","reason":"SUCCESS"})"));
    // The account exists at this point, but its right password is refused until the link has been
    // opened.
    QVERIFY(c.post("/Account/Login", accountBody("neu.kunde@test.example", "Sicher#2026"))
                .body.contains("EMAIL_NOT_CONFIRMED"));

    const QList<velsim::MailRecord> mails = m_sim->mails();
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].kind, QStringLiteral("confirmation"));
    // The link comes from the simulator's own mail record. Its port must be that of the running
    // cloud side, since the port is not fixed.
    const QUrl link(mails[0].link);
    QCOMPARE(link.port(), int(m_sim->port()));
    // The client takes a path, not a whole URL. Fully encoded parts keep escapes such as %40 in
    // the address as they are in the link.
    QCOMPARE(
        c.get(link.path(QUrl::FullyEncoded).toUtf8() + "?" + link.query(QUrl::FullyEncoded).toUtf8()).status,
        200);
    QVERIFY(!c.login("neu.kunde@test.example", "Sicher#2026").isEmpty());
    // The new account has no units yet.
    QVERIFY(m_sim->accountUnits(QStringLiteral("neu.kunde@test.example")).isEmpty());
    // A forged link confirms nothing.
    QCOMPARE(c.get("/Account/ConfirmEmail?email=b%40test.example&code=wrong").status, 400);
}

void TestSimCloud::autoConfirmSkipsTheLink() {
    auto options = simtest::testOptions();
    options.autoConfirm = true;
    QString error;
    // Starts the simulator from init() again with other options. The client is made only
    // afterwards, so that it uses the port now in force.
    QVERIFY2(m_sim->start(options, &error), qPrintable(error));
    const auto c = client();
    c.post("/Account/Register", accountBody("sofort@test.example", "Sicher#2026"));
    QVERIFY(!c.login("sofort@test.example", "Sicher#2026").isEmpty());
}

void TestSimCloud::passwordResetCodeWorksOnce() {
    const auto c = client();
    QCOMPARE(c.post("/Account/ResetPassword", R"({"Email":"a@test.example"})").bodyJson()["status"],
             "UserOperationSuccessful");
    QCOMPARE(m_sim->mails().size(), 1);
    // The code is kept as text, because a leading zero counts: "012345" has six digits, the number
    // 12345 only five.
    const QString code = m_sim->mails()[0].code;
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{6}$")).match(code).hasMatch(), qPrintable(code));

    // The same body is sent twice. Nothing but the used-up code can make the second request fail,
    // as the account and the new password were accepted the first time.
    const QByteArray body = QByteArray::fromStdString(json{
        {"Email", "a@test.example"},
        {"Token", code.toStdString()},
        {"Password", "Neu#Passwort1"}}.dump());
    QCOMPARE(c.post("/Account/ResetPasswordWithToken", body).bodyJson()["status"], "UserOperationSuccessful");
    // login() gives an empty token when sign-in fails: the old password must stop working at once.
    QVERIFY(c.login("a@test.example").isEmpty());
    QVERIFY(!c.login("a@test.example", "Neu#Passwort1").isEmpty());
    QCOMPARE(c.post("/Account/ResetPasswordWithToken", body).bodyJson()["reason"],
             "Invalid token or password");
}

void TestSimCloud::changePasswordTakesEffect() {
    const auto c = client();
    // The request needs both the token and the current password; the table rows above cover what
    // happens when either is wrong or missing.
    const QByteArray token = c.login("a@test.example");
    const RawResponse r = c.post("/Account/ChangePassword",
                                 R"({"NewPassword":"Neu#Passwort1","Password":"Lueften#2026"})", token);
    QCOMPARE(r.bodyJson()["status"], "UserOperationSuccessful");
    QVERIFY(c.login("a@test.example").isEmpty());
    QVERIFY(!c.login("a@test.example", "Neu#Passwort1").isEmpty());
}

void TestSimCloud::logoutAndDeleteEndTheToken() {
    const auto c = client();
    // Two sign-ins to one account give two sessions. The first is ended by logging out, the second
    // by deleting the account.
    const QByteArray first = c.login("a@test.example");
    const QByteArray second = c.login("a@test.example");
    QCOMPARE(c.post("/Account/Logout", {}, first).bodyJson()["reason"], "SUCCESS");
    QCOMPARE(c.get("/api/Snapshot/101", first).status, 401);
    QCOMPARE(c.get("/api/Snapshot/101", second).status, 200); // other sessions stay

    QCOMPARE(c.post("/Account/DeleteUser", {}, second).bodyJson()["status"], "UserOperationSuccessful");
    // The token outlives its account only as an unknown one, so the device list gives the same
    // reply as for an unsigned request.
    QCOMPARE(c.get("/Status/Devices/14675", second).body, QByteArray(R"({"resultText":"UserAccessFailed"})"));
    QVERIFY(!m_sim->hasAccount(QStringLiteral("a@test.example")));
    QCOMPARE(c.post("/Account/Login", accountBody("a@test.example", "Lueften#2026")).status, 500);
    // The account's user slot on its units is free again.
    QCOMPARE(m_sim->unitState(101)["slots"], json::array({0, 0}));
}

// The last two rows carry the panel's product id and identification, not those of the unit behind
// it.
void TestSimCloud::snapshotsCarryEveryRequiredParameter_data() {
    QTest::addColumn<int>("guid");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("identification");
    QTest::newRow("Vel50") << 101 << 14675 << "Vel-RT";
    QTest::newRow("Vel30") << 102 << 14677 << "Vel30";
    QTest::newRow("Vel20 behind panel") << 103 << 14676 << "PN-X2";
    QTest::newRow("VelOra behind panel") << 104 << 14676 << "PN-X2";
}

void TestSimCloud::snapshotsCarryEveryRequiredParameter() {
    QFETCH(int, guid);
    QFETCH(int, productId);
    QFETCH(QString, identification);
    const auto c = client();
    // One snapshot serves all the checks, so they cannot mix values from two moments.
    const json s = c.snapshot(c.login("a@test.example"), guid);
    const QString problem = snapshotProblem(s);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(s["guid"].get<int>(), guid);
    QCOMPARE(s["productId"].get<int>(), productId);
    QCOMPARE(QString::fromStdString(s["identification"]), identification);
    if (productId == 14676) {
        // The unit behind the panel: its own id and firmware parts.
        const json &p = s["parameters"];
        // Guid 103 must report unit 14682 with firmware parts 1 and 35, guid 104 unit 14689 with 3
        // and 54.
        QCOMPARE(p["LtProductId"]["value"].get<int>(), guid == 103 ? 14682 : 14689);
        QCOMPARE(p["LtFirmwareVersionHigh"]["value"].get<int>(), guid == 103 ? 1 : 3);
        QCOMPARE(p["LtFirmwareVersionLow"]["value"].get<int>(), guid == 103 ? 35 : 54);
    }
}

void TestSimCloud::omittedParameterIsAbsent() {
    const auto c = client();
    const json s = c.snapshot(c.login("a@test.example"), 106);
    QVERIFY(!s["parameters"].contains("FehlerCode"));
    // Shows that the other parameters are still served, so the check above does not pass merely
    // because the list is empty.
    QVERIFY(s["parameters"].contains("NameLueftung"));
    QCOMPARE(s["parameters"]["NameLueftung"]["value"], "Dach");
}

void TestSimCloud::offlineUnitReportsOldTimeStamp() {
    const auto c = client();
    const QByteArray token = c.login("a@test.example");
    // Fetches a new snapshot on each call. The stamp has no zone, so Qt reads it as local time,
    // which fits the comparison with currentDateTime().
    const auto stampOf = [&](int guid) {
        return QDateTime::fromString(QString::fromStdString(c.snapshot(token, guid)["timeStamp"]),
                                     Qt::ISODate);
    };
    const QDateTime now = QDateTime::currentDateTime();
    // Unit 105 was last heard 600 minutes, that is 36000 s, ago. An age from 35996 to 36004 s
    // passes, which leaves room for the requests.
    QVERIFY(qAbs(stampOf(105).secsTo(now) - 600 * 60) < 5);
    const QDateTime online = stampOf(101);
    // The stamp is fetched after "now" was taken and may be slightly later, hence the second of
    // slack. It may be at most five minutes old.
    QVERIFY(online <= now.addSecs(1) && online.secsTo(now) <= 5 * 60);
}

void TestSimCloud::timeStampsAdvanceWithUpdateRate() {
    QString error;
    // Loading a scenario replaces the whole world, accounts included. It therefore brings its own
    // account, and the sign-in has to come after it.
    QVERIFY(
        m_sim->loadScenario(R"({"accounts":[{"email":"a@test.example","password":"Lueften#2026","units":[1]}],
        "units":[{"guid":1,"productId":14675,"updateRate":0.02,"liveData":false}]})",
                            &error));
    const auto c = client();
    const QByteArray token = c.login("a@test.example");
    // The stamps are compared as text, which works because ISO stamps of fixed width sort in time
    // order. They show whole seconds, so a step of 1.2 s always changes them.
    const std::string first = c.snapshot(token, 1)["timeStamp"];
    // 0.02 minutes are 1.2 s.
    QTRY_VERIFY_WITH_TIMEOUT(c.snapshot(token, 1)["timeStamp"].get<std::string>() > first, 5000);
}

void TestSimCloud::timeProgramWritesInBothLayouts() {
    // With no delay, writes take effect soon after their reply. They still do not count as done
    // when the reply arrives, so the results below are polled.
    m_sim->setCommandDelayMs(0);
    const auto c = client();
    const QByteArray token = c.login("a@test.example");
    // Reads the program anew on each call, which the polling checks need in order to see a change.
    const auto program = [&] { return c.get("/TimeProgram/101/3100", token).bodyJson(); };
    const json before = program();
    QCOMPARE(before["1"].size(), 6u);

    // One switch point in place.
    RawResponse r =
        c.post("/TimeProgram/101/3100", R"({"1": {"2": {"start": 390,"value": 4,"active": true}}})", token);
    // Status 1 only says that the write was accepted; whether it took effect is seen by reading
    // the program back.
    QCOMPARE(r.bodyJson()["status"], 1);
    QTRY_COMPARE(program()["1"]["2"], (json{{"start", 390}, {"value", 4}, {"active", true}}));
    json after = program();
    // Only point "2" of day "1" was sent. The day's other points must stay and its count must
    // remain 6, so a write of one point is merged into the day.
    QCOMPARE(after["1"]["3"], before["1"]["3"]);
    QCOMPARE(after["1"].size(), 6u);

    // The copy layout, with its trailing commas, replaces whole days.
    r = c.post("/TimeProgram/101/3100", R"({"3":{"0": {"start": 360,"value": 2,"active": true},},"5":{},})",
               token);
    QCOMPARE(r.bodyJson()["status"], 1);
    // Day "3" now holds just the one point that was sent, whatever it had before. Day "5" was sent
    // empty and is cleared, and day "0" was not sent and stays.
    QTRY_COMPARE(program()["3"], (json{{"0", {{"start", 360}, {"value", 2}, {"active", true}}}}));
    after = program();
    QCOMPARE(after["5"], json::object());
    QCOMPARE(after["0"], before["0"]);

    // A value outside the program's range fails at the unit.
    QCOMPARE(c.post("/TimeProgram/101/3100", R"({"1": {)", token).status, 400);
    // Value 3 is refused for program 3101, though 3100 took a 4 above. The post itself is accepted
    // and returns a command token; the refusal shows only in the status of that command.
    r = c.post("/TimeProgram/101/3101", R"({"0": {"0": {"start": 60,"value": 3,"active": true}}})", token);
    const QByteArray commandToken = QByteArray::fromStdString(r.bodyJson()["token"].get<std::string>());
    // The status has to be polled until it reaches 4, the failed state, before the message is
    // read; earlier replies may describe a command still under way.
    QTRY_COMPARE(c.commandStatus(token, commandToken)["status"], 4);
    const json status = c.commandStatus(token, commandToken);
    QCOMPARE(status["statusMessage"], "PARA_ACCESS_RES_ValueOutOfRange");
}

// Each row is a complete request head, closed by an empty line, so the server has all it needs to
// answer and no reason to wait for more.
void TestSimCloud::malformedRequestsGetErrorsNotHangs_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status");
    QTest::newRow("garbage") << QByteArray("HELLO\r\n\r\n") << 400;
    QTest::newRow("bad version") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 505;
    QTest::newRow("bad content-length")
        << QByteArray("POST /Account/Login HTTP/1.1\r\ncontent-length: x\r\n\r\n") << 400;
    // A header line that begins with a blank continues the one before it; this old form is
    // refused, not joined.
    QTest::newRow("folded header") << QByteArray("GET / HTTP/1.1\r\nhost: a\r\n b\r\n\r\n") << 400;
    // The head announces 99999999 bytes but none follow. The 413 has to come from the announced
    // length alone; a server that waited for the body would never answer.
    QTest::newRow("oversized body") << QByteArray(
                                           "POST /Account/Login HTTP/1.1\r\ncontent-length: 99999999\r\n\r\n")
                                    << 413;
}

void TestSimCloud::malformedRequestsGetErrorsNotHangs() {
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    const RawResponse r = client().send(raw, 2000);
    // Checked before the status, so that a request left without an answer is reported as such and
    // not as a wrong status.
    QVERIFY2(!r.timedOut, r.raw.constData());
    QCOMPARE(r.status, status);
    // The server is still alive.
    QCOMPARE(client().get("/__sim/health").status, 200);
}

void TestSimCloud::demoScenarioHasTheDemoWorld() {
    auto options = simtest::testOptions(QByteArray());
    options.scenarioPath = velsim::Simulator::demoScenarioPath();
    QString error;
    // The simulator from init() is started again with the demo scenario file, so the accounts used
    // below come from that file.
    QVERIFY2(m_sim->start(options, &error), qPrintable(error));
    const auto c = client();
    // The demo also has accounts for special cases: one not confirmed, one without units and one
    // with a single unit.
    QVERIFY(c.post("/Account/Login", accountBody("unconfirmed@vel.example", "Lueften#2026"))
                .body.contains("EMAIL_NOT_CONFIRMED"));
    QVERIFY(m_sim->accountUnits(QStringLiteral("empty@vel.example")).isEmpty());
    QVERIFY(!c.login("empty@vel.example").isEmpty());
    QCOMPARE(m_sim->accountUnits(QStringLiteral("single@vel.example")).size(), 1);

    const QByteArray token = c.login("demo@vel.example");
    QVERIFY(!token.isEmpty());
    QSet<int> productIds;
    QSet<int> unitProductIds;
    // Each flag is joined with "or" over the units, so one unit showing the trait is enough. The
    // counters do the same for units with and without a damper.
    bool offline = false, deviceError = false, filterMessage = false, needsUpdate = false;
    int withDamper = 0, withoutDamper = 0;
    const QList<int> guids = m_sim->accountUnits(QStringLiteral("demo@vel.example"));
    QVERIFY(guids.size() >= 7);
    for (int guid : guids) {
        const json s = c.snapshot(token, guid);
        const QString problem = snapshotProblem(s);
        // The message starts with the guid, because the loop would otherwise not tell which unit
        // is at fault.
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(guid).arg(problem)));
        const json &p = s["parameters"];
        // No demo unit may block the app (MinAppVersion at most the app's 1.1.2 = 112).
        QVERIFY(p["MinAppVersion"]["value"].get<int>() <= 112);
        const int productId = s["productId"];
        productIds.insert(productId);
        // A panel counts with the type of the unit behind it, so 14682 can turn up in this set but
        // not in productIds.
        unitProductIds.insert(productId == 14676 ? p["LtProductId"]["value"].get<int>() : productId);
        const auto stamp = QDateTime::fromString(QString::fromStdString(s["timeStamp"]), Qt::ISODate);
        // A stamp more than an hour old counts as an offline unit.
        offline = offline || stamp.secsTo(QDateTime::currentDateTime()) > 3600;
        // contains() comes first, since FehlerCode is not required of every unit type and may be
        // absent from a valid snapshot.
        deviceError = deviceError || (p.contains("FehlerCode") && p["FehlerCode"]["value"] != 0);
        filterMessage = filterMessage || p["FilterMeldungGeraet"]["value"] == 1;
        needsUpdate = needsUpdate || (productId == 14675 && s["softwareVersion"] == "V1.26");
        // Bit 0x80 of FeatureWord tells whether the unit has a damper: 0x81 & 0x80 is 0x80, so
        // yes; 0x01 & 0x80 is 0, so no.
        const bool damper = (p["FeatureWord"]["value"].get<int>() & 0x80) != 0;
        (damper ? withDamper : withoutDamper)++;
        const json programs = m_sim->unitState(guid)["programs"];
        // A unit with a damper needs entries in its damper program 3101. Units behind a panel are
        // exempt.
        if (damper && productId != 14676)
            QVERIFY2(!programs["3101"].empty(), qPrintable(QString::number(guid)));
    }
    // The sets are compared whole, so a new product type in the demo scenario fails here as much
    // as a missing one.
    QCOMPARE(productIds, (QSet<int>{14675, 14677, 14676}));
    QCOMPARE(unitProductIds, (QSet<int>{14675, 14677, 14682, 14689}));
    QVERIFY(offline && deviceError && filterMessage && needsUpdate);
    QVERIFY(withDamper > 0 && withoutDamper > 0);
    QVERIFY(m_sim->lanUnitAddresses().size() >= 3);
}

// "mentions" is the path of the faulty member, with its index where it stands in a list, or the
// member's name.
void TestSimCloud::scenarioErrorsNameTheMember_data() {
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("not JSON") << QByteArray("{") << "not JSON";
    QTest::newRow("unknown parameter value")
        << QByteArray(R"({"units":[{"guid":1,"productId":14675,"values":{"Gibtsnicht":1}}]})")
        << "units[0].values";
    // The account refers to unit 5 while the scenario defines no units; the error points to the
    // reference.
    QTest::newRow("account with unknown unit")
        << QByteArray(R"({"accounts":[{"email":"a@b.c","password":"x","units":[5]}]})")
        << "accounts[0].units";
    QTest::newRow("LAN unit off loopback")
        << QByteArray(R"({"lanUnits":[{"address":"192.168.1.20","productId":14675}]})")
        << "lanUnits[0].address";
    // An unknown member is an error and is not skipped. Otherwise the misspelt "onlin" would
    // silently leave the unit online.
    QTest::newRow("typo in a member")
        << QByteArray(R"({"units":[{"guid":1,"productId":14675,"onlin":false}]})") << "onlin";
    QTest::newRow("wrong kind")
        << QByteArray(R"({"units":[{"guid":1,"productId":14675,"values":{"Betriebsart":"x"}}]})")
        << "Betriebsart";
}

void TestSimCloud::scenarioErrorsNameTheMember() {
    QFETCH(QByteArray, scenario);
    QFETCH(QString, mentions);
    QString error;
    // The load is tried on the simulator that init() started, so a failure must be found before
    // any of the old world is replaced.
    QVERIFY(!m_sim->loadScenario(scenario, &error));
    QVERIFY2(error.contains(mentions), qPrintable(error));
    // The running world is unchanged.
    QVERIFY(m_sim->hasAccount(QStringLiteral("a@test.example")));
}

void TestSimCloud::refusesNonLoopbackHost() {
    // A second simulator, so the refusals do not touch the one from init().
    velsim::Simulator other;
    auto options = simtest::testOptions();
    options.host = QHostAddress(QStringLiteral("0.0.0.0"));
    QString error;
    QVERIFY(!other.start(options, &error));
    QVERIFY(error.contains(QStringLiteral("loopback")));
    // The options are reset first, so that the second refusal can come only from the broadcast
    // address and not from the host set above.
    options = simtest::testOptions();
    options.broadcastAddress = QHostAddress(QStringLiteral("192.168.1.255"));
    QVERIFY(!other.start(options, &error));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSimCloud)
#include "tst_sim_cloud.moc"
