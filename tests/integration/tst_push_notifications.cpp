// Push notifications: the handler's navigation against the simulator, the background entry
// point with its push client, and the inbox that holds command-line notifications until the
// app can show them.

#include "pairing_scenario.h"

#include "change_notifier/firebase_notification_handler.h"

#include <QSignalSpy>

using namespace pairingtest;

namespace {

// All three values are text, as the handler expects them. Device is itself a JSON text inside the
// map, so it is parsed separately.
NotificationData notification(const QString &device, const QString &name, const QString &value) {
    return {
        {QStringLiteral("Device"), device}, {QStringLiteral("Name"), name}, {QStringLiteral("Value"), value}};
}

// Writes the Guid as a JSON number: deviceOf(911) gives {"Guid":911}. The row "guid as text"
// covers the quoted form.
QString deviceOf(qint64 guid) {
    return QStringLiteral(R"({"Guid":%1})").arg(guid);
}

// Does nothing but count, so a test can tell one initialization from two.
struct CountingPushClient : PushClient {
    int initialized = 0;
    void initializeApp() override { ++initialized; }
};

} // namespace

// Lets QTest::addColumn and QFETCH carry the map as a column of the data tables.
Q_DECLARE_METATYPE(NotificationData)

class TestPushNotifications : public QObject {
    Q_OBJECT

private slots:
    // A scale of 0 removes the waiting time from scaled delays. Qt Test calls cleanup() after each
    // test function and data row, also after a failure, so the scale does not leak into the next
    // one.
    void init() { setDelayScale(0); }
    void cleanup() { setDelayScale(1); }

    // The routes are the whole page stack, bottom first. With one unit the current values page is
    // at the bottom; with three units the home page lies below it.
    void navigation_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<NotificationData>("data");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<qint64>("opened"); // the unit made current, 0: none
        const QString one = QStringLiteral("one@test.example");
        const QString three = QStringLiteral("three@test.example");
        QTest::newRow("error, one unit")
            << one << notification(deviceOf(911), "FehlerCode", "258")
            << QStringList{"/CurrentValuesPage", "/DeviceErrorPage"} << qint64(911);
        QTest::newRow("error, three units")
            << three << notification(deviceOf(911), "FehlerCodeLT", "258")
            << QStringList{"/HomePage", "/CurrentValuesPage", "/DeviceErrorPage"} << qint64(911);
        QTest::newRow("error of a Vel30 family name")
            << three << notification(deviceOf(911), "FehlerCodeVel30", "1")
            << QStringList{"/HomePage", "/CurrentValuesPage", "/DeviceErrorPage"} << qint64(911);
        // Same unit and name as the first row, only the value differs: "0" leaves out the error
        // page.
        QTest::newRow("error cleared (Value 0)") << one << notification(deviceOf(911), "FehlerCode", "0")
                                                 << QStringList{"/CurrentValuesPage"} << qint64(911);
        // The value is the same as for unit 911, but the error page stays away: the reloaded state
        // of the unit counts too, not only the message.
        QTest::newRow("error notification, unit without error")
            << three << notification(deviceOf(912), "FehlerCode", "258")
            << QStringList{"/HomePage", "/CurrentValuesPage"} << qint64(912);
        QTest::newRow("filter due") << three << notification(deviceOf(911), "FilterMeldungGeraet", "1")
                                    << QStringList{"/HomePage", "/CurrentValuesPage", "/FilterMessagePage"}
                                    << qint64(911);
        QTest::newRow("filter no longer due after the reload")
            << three << notification(deviceOf(912), "FilterMeldungGeraet", "1")
            << QStringList{"/HomePage", "/CurrentValuesPage"} << qint64(912);
        QTest::newRow("another parameter") << one << notification(deviceOf(911), "Betriebsart", "2")
                                           << QStringList{"/CurrentValuesPage"} << qint64(911);
        QTest::newRow("guid as text") << one << notification(R"({"Guid":"911"})", "FehlerCode", "258")
                                      << QStringList{"/CurrentValuesPage", "/DeviceErrorPage"} << qint64(911);
        // Guid 801 is not among the units of this account, so the settings page that navigation()
        // opened beforehand stays and no unit becomes current.
        QTest::newRow("unit no longer paired: nothing opens")
            << three << notification(deviceOf(801), "FehlerCode", "258") << QStringList{"/SettingsPage"}
            << qint64(0);
    }

    void navigation() {
        QFETCH(QString, account);
        QFETCH(NotificationData, data);
        LanFixture f;
        f.signIn(account);
        // Starts from a page the handler does not open itself. The old page vanishing from the
        // stack shows that the handler replaced it, and its staying shows that nothing was opened.
        f.navigator.pushAndRemoveAll(QStringLiteral("/SettingsPage"));
        QStringList loadingTexts;
        // The text is collected while loading is on, because by the time the handler has finished
        // the loading state is over.
        connect(f.provider, &ChangeProvider::statusChanged, [&] {
            if (f.core().isLoading())
                loadingTexts << f.core().loadingText();
        });

        waitForTask(FirebaseNotificationHandler::handleClickNotifictionIOS(*f.provider, data));

        QTEST(f.navigator.routes(), "routes");
        QCOMPARE(loadingTexts.value(0), QStringLiteral("Benachrichtigung wird verarbeitet..."));
        QVERIFY(!f.core().isLoading());
        const auto current = f.core().currentVentilationUnit();
        // Without a current unit the result is 0, which the last row expects. A current unit
        // without a guid gives -1, which matches no row and fails.
        QTEST(current ? current->guid.value_or(-1) : qint64(0), "opened");
    }

    void nothingHappensWithout_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<NotificationData>("data");
        const NotificationData full = notification(deviceOf(911), "FehlerCode", "258");
        NotificationData noValue = full;
        noValue.remove(QStringLiteral("Value"));
        NotificationData noDevice = full;
        noDevice.remove(QStringLiteral("Device"));
        // Here the key exists but holds a null text, unlike the two rows that lack the key. It has
        // to count as missing all the same.
        NotificationData nullName = full;
        nullName.insert(QStringLiteral("Name"), QString());
        QTest::newRow("Value") << true << noValue;
        QTest::newRow("Device") << true << noDevice;
        QTest::newRow("Name (null)") << true << nullName;
        // The message is complete, so only the missing sign-in can stop the handler.
        QTest::newRow("a signed-in user") << false << full;
    }

    void nothingHappensWithout() {
        QFETCH(bool, signedIn);
        QFETCH(NotificationData, data);
        LanFixture f;
        if (signedIn)
            f.signIn(QStringLiteral("one@test.example"));
        // Drops what the fixture and the sign-in may have asked for, so the empty request list
        // below speaks for the handler alone.
        f.sim.clearRequests();
        QSignalSpy changes(f.provider, &ChangeProvider::changed);
        QStringList loadingTexts;
        connect(f.provider, &ChangeProvider::statusChanged, [&] {
            if (f.core().isLoading())
                loadingTexts << f.core().loadingText();
        });

        waitForTask(FirebaseNotificationHandler::handleClickNotifictionIOS(*f.provider, data));

        QVERIFY(loadingTexts.isEmpty());
        QVERIFY(f.sim.requests().isEmpty());
        // The fixture starts on the home page, with or without a sign-in, so this route means that
        // no navigation took place.
        QCOMPARE(f.navigator.routes(), QStringList{"/HomePage"});
    }

    // Each text fails at another point: it does not parse, the key is in the wrong case, the
    // number has a fraction, or the quoted text is not a number.
    void brokenDeviceTextShowsTheGenericFailure_data() {
        QTest::addColumn<QString>("device");
        QTest::newRow("not JSON") << "{Guid:911";
        QTest::newRow("no Guid") << R"({"guid":911})";
        QTest::newRow("Guid not whole") << R"({"Guid":9.5})";
        QTest::newRow("Guid text not a number") << R"({"Guid":"neun"})";
    }

    void brokenDeviceTextShowsTheGenericFailure() {
        QFETCH(QString, device);
        LanFixture f;
        f.signIn(QStringLiteral("one@test.example"));
        // Runs in the background so that the test can go on and press the button of the dialog
        // that the handler shows. The end of the handler is awaited after that.
        statetest::Background handling(FirebaseNotificationHandler::handleClickNotifictionIOS(
            *f.provider, notification(device, "FehlerCode", "258")));
        QVERIFY(QTest::qWaitFor([&] { return f.dialogs.topDialog(); }, 5000));
        QCOMPARE(topDialog(f),
                 QStringLiteral(
                     "Unbekannter Fehler: Vorgang wurde aufgrund eines unbekannten Fehlers abgebrochen."));
        waitForTask(f.dialogs.pressButton(0));
        QVERIFY(QTest::qWaitFor([&] { return handling.done(); }, 5000));
        QCOMPARE(f.navigator.routes(), QStringList{"/HomePage"});
        // The failure path has to end the loading state too, or the app would stay behind its
        // loading display.
        QVERIFY(!f.core().isLoading());
    }

    void failedReloadOpensNothing() {
        LanFixture f;
        f.signIn(QStringLiteral("one@test.example"));
        velsim::Fault down;
        down.server = QStringLiteral("cloud");
        down.pathPattern = QStringLiteral("/Status/Devices/*");
        down.httpStatus = 503;
        // Added after the sign-in, so the sign-in is not affected. From here on the cloud answers
        // the matching device requests with 503, which the reload runs into.
        f.sim.addFault(down);
        statetest::Background handling(FirebaseNotificationHandler::handleClickNotifictionIOS(
            *f.provider, notification(deviceOf(911), "FehlerCode", "258")));
        QVERIFY(QTest::qWaitFor([&] { return f.dialogs.topDialog(); }, 5000));
        // Only the start is compared, up to the status code; more text may follow it.
        QVERIFY(topDialog(f).startsWith(
            QStringLiteral("Fehler: Anfrage war nicht erfolgreich. Http Status Code: 503")));
        waitForTask(f.dialogs.pressButton(0));
        QVERIFY(QTest::qWaitFor([&] { return handling.done(); }, 5000));
        QCOMPARE(f.navigator.routes(), QStringList{"/HomePage"});
    }

    // Needs a provider of its own, because the navigator of the fixture already has a page.
    void beforeTheFirstPageNothingHappens() {
        LanFixture f;
        f.signIn(QStringLiteral("one@test.example"));
        Navigator empty;
        VelShowDialog dialogs(empty);
        ChangeProviderServices services;
        services.http = std::make_shared<NetworkHttpClient>();
        // The settings point at the simulator, so a request sent by mistake would be recorded and
        // the check for an empty list would notice it.
        services.settings = statetest::StateFixture::settingsFor(f.sim.baseUrl().toString());
        services.navigator = &empty;
        services.dialogs = &dialogs;
        ChangeProvider provider(services);
        // Takes over the signed-in user. Without one the handler would stop for that reason, and
        // the test would say nothing about the missing page.
        provider.core().signIn(*f.core().currentUser());
        f.sim.clearRequests();

        waitForTask(FirebaseNotificationHandler::handleClickNotifictionIOS(
            provider, notification(deviceOf(911), "FehlerCode", "258")));

        QCOMPARE(empty.depth(), 0);
        QVERIFY(f.sim.requests().isEmpty());
        QVERIFY(!provider.core().isLoading());
    }

    void backgroundEntryPointSetsUpThePushClient() {
        LanFixture f;
        f.signIn(QStringLiteral("one@test.example"));
        CountingPushClient client;
        PushClient *previous = setPushClient(&client);
        // Restores the earlier client even when a failed check leaves the function early. The
        // guard is declared after the client and so runs before it is destroyed; otherwise the
        // global setting would point to a dead local object.
        const auto restore = qScopeGuard([previous] { setPushClient(previous); });

        // Without a message the push client is still set up, but no page opens.
        waitForTask(
            FirebaseNotificationHandler::firebaseMessagingBackgroundHandler(*f.provider, std::nullopt));
        QCOMPARE(client.initialized, 1);
        QCOMPARE(f.navigator.routes(), QStringList{"/HomePage"});

        waitForTask(FirebaseNotificationHandler::firebaseMessagingBackgroundHandler(
            *f.provider, RemoteMessage{notification(deviceOf(911), "FehlerCode", "258")}));
        // The count rises with the second call, so the entry point initializes the client on every
        // call and not just on the first.
        QCOMPARE(client.initialized, 2);
        QCOMPARE(f.navigator.routes(), (QStringList{"/CurrentValuesPage", "/DeviceErrorPage"}));
    }

    void inboxWaitsForTheStartPage() {
        LanFixture f;
        f.navigator.pushAndRemoveAll(QStringLiteral("/VelWaitingPage"));
        NotificationInbox inbox(*f.provider);
        QSignalSpy delivered(&inbox, &NotificationInbox::delivered);
        // One notification is taken from four arguments; the base address and its option are
        // passed over. The backslashes are doubled because Device is JSON text within the JSON of
        // the notification.
        QCOMPARE(inbox.enqueueArguments(
                     {"--base-url", "http://127.0.0.1:1", "--notification",
                      "{\"Device\":\"{\\\"Guid\\\":911}\",\"Name\":\"FehlerCode\",\"Value\":\"258\"}"}),
                 1);
        // Called while the waiting page is still shown and nobody is signed in. The call alone
        // must not release the notification, as the checks below show.
        inbox.firstPageExists();

        // The waiting page signs in, loads the units and opens the start page.
        f.signIn(QStringLiteral("three@test.example"));
        // The test sets the loading state itself, in place of the waiting page, and so decides
        // when it ends.
        f.core().setStatusIsLoading(QStringLiteral("Geräte werden geladen..."));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        QTest::qWait(20); // a short wait: nothing may be delivered while loading
        QCOMPARE(delivered.size(), 0);
        QCOMPARE(inbox.pendingCount(), 1);
        f.navigator.pushReplacement(f.units().getCorrectStartPage());
        QCOMPARE(delivered.size(), 0); // still loading
        // The last condition: the start page is open, and now loading is over as well. Delivery
        // follows asynchronously, hence the wait below.
        f.core().setStatusIsReady();

        QVERIFY(QTest::qWaitFor([&] { return delivered.size() == 1; }, 5000));
        QCOMPARE(inbox.pendingCount(), 0);
        QCOMPARE(f.navigator.routes(), (QStringList{"/HomePage", "/CurrentValuesPage", "/DeviceErrorPage"}));
    }

    // Both notifications are queued before firstPageExists(), so neither may go out until that
    // call, although a user is signed in and nothing is loading.
    void inboxDeliversOneAfterAnother() {
        LanFixture f;
        f.signIn(QStringLiteral("three@test.example"));
        NotificationInbox inbox(*f.provider);
        QSignalSpy delivered(&inbox, &NotificationInbox::delivered);
        inbox.enqueue(notification(deviceOf(912), "FehlerCode", "258"));
        inbox.enqueue(notification(deviceOf(911), "FilterMeldungGeraet", "1"));
        QTest::qWait(20);              // a short wait: nothing may be delivered yet
        QCOMPARE(delivered.size(), 0); // not before the first page exists

        // From here on the counted device requests belong to the two deliveries.
        f.sim.clearRequests();
        inbox.firstPageExists();
        QVERIFY(QTest::qWaitFor([&] { return delivered.size() == 2; }, 5000));
        // Each ran its own reload; the second one's pages are the ones shown.
        QCOMPARE(f.cloudRequests("/Status/Devices/14675").size(), 2);
        // Still three units after two reloads: the second reload replaced the list and did not
        // append to it.
        QCOMPARE(f.core().units().size(), 3);
        // The message for unit 912 leads to the home and current values pages, the one for unit
        // 911 adds the filter page. The stack holds three pages and not five, so the second
        // delivery rebuilt it; the filter page on top also shows that the order of the queue was
        // kept.
        QCOMPARE(f.navigator.routes(),
                 (QStringList{"/HomePage", "/CurrentValuesPage", "/FilterMessagePage"}));
    }
};

QTEST_GUILESS_MAIN(TestPushNotifications)
#include "tst_push_notifications.moc"
