/*
 * Runs AppSettings::load on an argument list and an environment built inside each test, so the
 * variables of the machine running it play no part. Accepted input is checked field by field in
 * the returned settings, refused input by the start of the CustomException's message. Tables of
 * rows drive the base URL rule and the bad values, and each row is a test run of its own. The last
 * test changes the settings shared through install() and current(), and puts default ones back.
 */
#include "exceptions/exceptions.h"
#include "platform/app_settings.h"

#include <QDir>
#include <QTest>

// Settings: defaults, overrides by environment and option, and the base URL rule
// (https, or http only for this machine).
class TestAppSettings : public QObject {
    Q_OBJECT
private slots:
    // Arguments and environment are both empty, so each value compared here is the built-in one.
    // Changing a default means changing it here too.
    void defaults() {
        const AppSettings s = AppSettings::load({}, QProcessEnvironment());
        QCOMPARE(s.baseUrl, QStringLiteral("https://cloud.vel-ventaro.example"));
        QCOMPARE(s.documentHost, QStringLiteral("www.vel-ventaro.example"));
        QCOMPARE(s.discoveryBroadcast, QString());
        // The cast gives both sides of the comparison the port field's type, as a bare 80 would be
        // an int.
        QCOMPARE(s.lanHttpPort, quint16(80));
        QCOMPARE(s.discoveryPort, quint16(2904));
        QCOMPARE(s.dataDir, QString());
        QCOMPARE(s.requestTimeoutMs, 30000);
        QCOMPARE(s.http2Transport, true);
    }

    // Qt Test calls this slot first because of its _data suffix, then runs baseUrlRule() once for
    // each row.
    void baseUrlRule_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://cloud.example.com" << true;
        QTest::newRow("https with port and path") << "https://cloud.example.com:8443/api" << true;
        QTest::newRow("http loopback 127.0.0.1") << "http://127.0.0.1:8080" << true;
        QTest::newRow("http loopback 127.0.0.5") << "http://127.0.0.5:8080" << true;
        QTest::newRow("http localhost") << "http://localhost:8080" << true;
        QTest::newRow("http ::1") << "http://[::1]:8080" << true;
        QTest::newRow("http remote host") << "http://cloud.example.com" << false;
        // A private address still belongs to another machine, so plain http is refused there too.
        QTest::newRow("http private address") << "http://192.168.0.10:8080" << false;
        // This host and the localhost lookalike below are ordinary DNS names that could lead
        // anywhere. Comparing only the beginning of the host would accept both.
        QTest::newRow("http host that only starts like loopback") << "http://127.0.0.1.example.com" << false;
        QTest::newRow("http localhost lookalike") << "http://localhost.example.com" << false;
        QTest::newRow("ftp") << "ftp://cloud.example.com" << false;
        QTest::newRow("no scheme") << "cloud.example.com" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("credentials in URL") << "https://user:pw@cloud.example.com" << false;
        QTest::newRow("query") << "https://cloud.example.com/?x=1" << false;
    }
    // Checks the rule twice for a refused URL: directly through checkBaseUrl(), then through
    // load(), which has to apply the same rule.
    void baseUrlRule() {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        const auto reason = AppSettings::checkBaseUrl(url);
        // checkBaseUrl() gives a reason for refusing, or no value when the URL is fine, hence the
        // negation.
        QCOMPARE(!reason.has_value(), accepted);
        if (!accepted) {
            // Reading the reason is valid here: for a refused row without one, the comparison
            // above has already failed and left the function.
            QVERIFY(reason->contains(url)); // the message names what was refused
            // ...and load() refuses it with that German message.
            try {
                // The option and its value are two separate arguments here;
                // trailingSlashIsDropped() uses the spelling with an equals sign.
                AppSettings::load({QStringLiteral("--base-url"), url}, QProcessEnvironment());
                QFAIL("accepted");
            } catch (const CustomException &e) {
                QVERIFY(e.message().startsWith(QStringLiteral("Die Server-Adresse")));
            }
        }
    }

    // Only the slash at the end goes; scheme, host and port stay as they were given.
    void trailingSlashIsDropped() {
        const AppSettings s = AppSettings::load({QStringLiteral("--base-url=http://127.0.0.1:9/")}, {});
        QCOMPARE(s.baseUrl, QStringLiteral("http://127.0.0.1:9"));
    }

    // Loads twice with the same environment: first alone, then with options on top, so the second
    // result shows which source wins.
    void environmentThenOptions() {
        // A default-constructed environment is empty and does not copy that of the process; load()
        // sees just the variables inserted below.
        QProcessEnvironment env;
        env.insert(QStringLiteral("VEL_BASE_URL"), QStringLiteral("http://127.0.0.1:7000"));
        env.insert(QStringLiteral("VEL_DOCUMENT_HOST"), QStringLiteral("127.0.0.1:7001"));
        env.insert(QStringLiteral("VEL_DISCOVERY_BROADCAST"), QStringLiteral("127.255.255.255"));
        env.insert(QStringLiteral("VEL_LAN_HTTP_PORT"), QStringLiteral("8080"));
        env.insert(QStringLiteral("VEL_DISCOVERY_PORT"), QStringLiteral("12904"));
        env.insert(QStringLiteral("VEL_DATA_DIR"), QStringLiteral("/tmp/vel-data"));
        env.insert(QStringLiteral("VEL_REQUEST_TIMEOUT_MS"), QStringLiteral("4500"));
        // Blanks and capitals are deliberate: the value has to be trimmed and compared without
        // regard to case to be read as off.
        env.insert(QStringLiteral("VEL_HTTP2_TRANSPORT"), QStringLiteral(" OFF "));

        const AppSettings fromEnv = AppSettings::load({}, env);
        QCOMPARE(fromEnv.baseUrl, QStringLiteral("http://127.0.0.1:7000"));
        QCOMPARE(fromEnv.documentHost, QStringLiteral("127.0.0.1:7001"));
        QCOMPARE(fromEnv.discoveryBroadcast, QStringLiteral("127.255.255.255"));
        QCOMPARE(fromEnv.lanHttpPort, quint16(8080));
        QCOMPARE(fromEnv.discoveryPort, quint16(12904));
        QCOMPARE(fromEnv.dataDir, QStringLiteral("/tmp/vel-data"));
        QCOMPARE(fromEnv.requestTimeoutMs, 4500);
        QCOMPARE(fromEnv.http2Transport, false);

        // Options win over the environment; both spellings work; unknown arguments stay
        // for others (Qt's own -platform, the host's arguments).
        const AppSettings both = AppSettings::load(
            {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--base-url"),
             QStringLiteral("https://other.example"), QStringLiteral("--lan-http-port=8081"),
             QStringLiteral("--discovery-port"), QStringLiteral("2905"), QStringLiteral("--data-dir=rel/dir"),
             QStringLiteral("--discovery-broadcast=127.0.0.255"),
             QStringLiteral("--document-host=docs.example"), QStringLiteral("--request-timeout=250"),
             QStringLiteral("--http2-transport"), QStringLiteral("on")},
            env);
        // Each option differs from its variable, so a value wrongly taken from the environment
        // shows up: the LAN port must be 8081, not the variable's 8080.
        QCOMPARE(both.baseUrl, QStringLiteral("https://other.example"));
        QCOMPARE(both.lanHttpPort, quint16(8081));
        QCOMPARE(both.discoveryPort, quint16(2905));
        QCOMPARE(both.discoveryBroadcast, QStringLiteral("127.0.0.255"));
        QCOMPARE(both.documentHost, QStringLiteral("docs.example"));
        QCOMPARE(both.requestTimeoutMs, 250);
        QCOMPARE(both.http2Transport, true);
        // A relative directory is resolved against the current one: started in /work, rel/dir
        // becomes /work/rel/dir. The absolute path from the variable came through unchanged above.
        QCOMPARE(both.dataDir, QDir::cleanPath(QDir::currentPath() + QStringLiteral("/rel/dir")));
    }

    // The second column holds only the beginning of the expected message, so the rest of its
    // wording may change without breaking a row.
    void badValuesAreRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("messageStart");
        // The empty list is a marker: badValuesAreRefused() then puts a refused URL into the
        // environment, which shows that variables are checked like options.
        QTest::newRow("http base url in env") << QStringList{} << "Die Server-Adresse"; // via env below
        // Zero fits the 16-bit type but is refused all the same, so a check for overflow alone is
        // not enough.
        QTest::newRow("port 0") << QStringList{"--lan-http-port", "0"} << "Ungültiger Port";
        // The largest port is 65535. Cut down to 16 bits without a range check, 70000 would
        // silently become 4464.
        QTest::newRow("port too big") << QStringList{"--discovery-port=70000"} << "Ungültiger Port";
        QTest::newRow("port not a number") << QStringList{"--lan-http-port=eighty"} << "Ungültiger Port";
        // A valid address, but an IPv6 one; the broadcast address has to be IPv4.
        QTest::newRow("broadcast not IPv4")
            << QStringList{"--discovery-broadcast=::1"} << "Ungültige Broadcast";
        QTest::newRow("broadcast garbage")
            << QStringList{"--discovery-broadcast=lan"} << "Ungültige Broadcast";
        QTest::newRow("document host with path")
            << QStringList{"--document-host=a.example/x"} << "Ungültiger Dokumenten-Host";
        QTest::newRow("document host with scheme")
            << QStringList{"--document-host=https://a.example"} << "Ungültiger Dokumenten-Host";
        QTest::newRow("time-out 0") << QStringList{"--request-timeout=0"} << "Ungültige Zeitüberschreitung";
        // The leading digits do not count on their own: 30s is refused, not read as 30.
        QTest::newRow("time-out not a number")
            << QStringList{"--request-timeout", "30s"} << "Ungültige Zeitüberschreitung";
        // Only on and off are values of this switch, and the message quotes what was given
        // instead.
        QTest::newRow("transport neither on nor off")
            << QStringList{"--http2-transport=yes"} << "Ungültiger Wert \"yes\"";
        // The option is the last argument, so no value follows it. load() refuses that and does
        // not fall back to the default URL.
        QTest::newRow("option without value") << QStringList{"--base-url"} << "Für die Option --base-url";
        QTest::newRow("CA file missing")
            << QStringList{"--ca-file=/nonexistent/ca.pem"} << "Die Zertifikatsdatei";
        // Naming a file is not enough, it must contain a certificate. The message begins as for a
        // missing file, so the row's name tells the two cases apart.
        QTest::newRow("CA file without certificate")
            << QStringList{"--ca-file=" VEL_TEST_CA_DIR "/server.key"} << "Die Zertifikatsdatei";
    }

    // The CA file: from the variable or the option (which wins), as an absolute path.
    void caFile() {
        // The same environment serves the first two calls, so the second one proves that the
        // option beats a variable that is still set.
        QProcessEnvironment env;
        // VEL_TEST_CA_DIR has to be defined as a string literal, because the compiler joins it
        // with the file name.
        env.insert(QStringLiteral("VEL_CA_FILE"), QStringLiteral(VEL_TEST_CA_DIR "/ca.pem"));
        QCOMPARE(AppSettings::load({}, env).caFile, QStringLiteral(VEL_TEST_CA_DIR "/ca.pem"));
        QCOMPARE(AppSettings::load({QStringLiteral("--ca-file=" VEL_TEST_CA_DIR "/server.pem")}, env).caFile,
                 QStringLiteral(VEL_TEST_CA_DIR "/server.pem"));
        QCOMPARE(AppSettings::load({}, {}).caFile, QString());
    }
    // A row passes only if load() throws a CustomException whose message begins as the table says;
    // returning normally ends in QFAIL.
    void badValuesAreRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, messageStart);
        QProcessEnvironment env;
        // Only the first row has no arguments. In all the others the environment stays empty, so
        // the option under test is the sole cause of the refusal.
        if (arguments.isEmpty())
            env.insert(QStringLiteral("VEL_BASE_URL"), QStringLiteral("http://cloud.example.com"));
        try {
            AppSettings::load(arguments, env);
            QFAIL("accepted");
        } catch (const CustomException &e) {
            // The full message is printed on failure, which shows at once when another check
            // refused the value first.
            QVERIFY2(e.message().startsWith(messageStart), qPrintable(e.message()));
        }
    }

    // The variable exists but has no text. load() takes the default URL then, where an empty URL
    // handed to checkBaseUrl() is refused.
    void emptyVariableCountsAsUnset() {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VEL_BASE_URL"), QString());
        QCOMPARE(AppSettings::load({}, env).baseUrl, AppSettings::defaultBaseUrl());
    }

    // install() replaces the settings that current() hands out to the whole process.
    void installedSettingsAreCurrent() {
        AppSettings s;
        s.lanHttpPort = 8088;
        AppSettings::install(s);
        QCOMPARE(AppSettings::current().lanHttpPort, quint16(8088));
        // Puts default settings back, since port 8088 would otherwise stay in force for whatever
        // runs later in this process.
        AppSettings::install(AppSettings());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_app_settings.moc"
