// Edits reach only what the user chose, driven through the pages against the simulator's
// demo world: a multi-selection made on the home page never redirects a single unit's
// settings; the current values page's refresh does not run under the pages pushed over
// it, so the copy marks and the switch point being edited stay as shown; copy
// destinations die with their page; an unused switch point is saved with the value it
// shows. Each case checks the simulator's request log: the units and days written are
// exactly the chosen ones.

#include "unit_pages_ui.h"

#include "change_notifier/programs_part.h"
#include "platform/delay.h"

#include <QRegularExpression>

using namespace uitest;

namespace {

constexpr int wohnzimmer = 10101;   // Vel50, time program mode; here without "Aus"
constexpr int kueche = 10103;       // Vel30
constexpr int dachgeschoss = 10108; // Vel50, here of Wohnzimmer's type and equipment

// Wohnzimmer's refresh period is one minute: 1.2 s at this scale.
constexpr double testDelayScale = 0.02;
constexpr int wohnzimmerRefreshMs = 1200;

} // namespace

class TestUiEditTargets : public QObject {
    Q_OBJECT

    TestApp m_app;
    velsim::Simulator &m_sim = m_app.sim;

    AppWindow &window() { return m_app.window(); }
    QQuickWindow &quick() { return window().window(); }
    StateCore &core() { return window().state().core(); }
    Navigator &navigator() { return window().navigator(); }

    QList<velsim::RecordedRequest> requests(const QByteArray &method, const QByteArray &prefix) {
        return statetest::requestsTo(m_sim, prefix, method);
    }
    QStringList commandPaths() {
        QStringList paths;
        for (const auto &request : requests("POST", "/api/Command/"))
            paths << QString::fromUtf8(request.path);
        return paths;
    }
    // The days a copy body writes, in its order ({"3":{...},"5":{...},} gives 3, 5).
    static QList<int> copiedDays(const QByteArray &body) {
        QList<int> days;
        static const QRegularExpression day(QStringLiteral("(?:^\\{|\\},)\"(\\d)\":\\{"));
        auto it = day.globalMatch(QString::fromUtf8(body));
        while (it.hasNext())
            days << it.next().captured(1).toInt();
        return days;
    }

    void waitUntilReady() { QTRY_VERIFY_WITH_TIMEOUT(!core().isLoading(), 20000); }
    void key(Qt::Key k, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&quick(), k);
    }
    void waitForWheel(const char *name = "pickerWheel") {
        QTRY_VERIFY(window().find(QLatin1String(name)));
        QTRY_VERIFY(window().find(QLatin1String(name))->hasActiveFocus());
    }
    void tap(QQuickItem *item) {
        QVERIFY(item);
        uitest::click(quick(), item);
    }
    // A new start time for the open switch point: one hour later, through the time row.
    void pickNextHour() {
        ProgramsPart &programs = *window().state().programs();
        const int later = (programs.getSelectedSwitchPointTimeHourCurrentVentilationUnit() + 1) % 24 * 60 +
                          programs.getSelectedSwitchPointTimeMinuteCurrentVentilationUnit();
        tap(findVisible(window(), QStringLiteral("switchPointTimeRow")));
        waitForWheel("hourWheel");
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!requests("POST", "/TimeProgram/").isEmpty(), 5000);
        waitUntilReady();
        QTRY_COMPARE(shownRowValue(QStringLiteral("switchPointTimeRow")), timeText(later));
    }
    void press(const QString &name) {
        QQuickItem *item = nullptr;
        QTRY_VERIFY((item = findVisible(window(), name)));
        tap(item);
    }
    void goTo(const QString &name, const QString &route) {
        press(name);
        QVERIFY2(window().waitForPage(route), qPrintable(route + QStringLiteral(" after ") + name));
    }
    // The side menu of the page on top, as the user opens it (a swipe from the edge).
    void openSideMenu() {
        const QList<QQuickItem *> pages = findItems(quick().contentItem(), [](QQuickItem *item) {
            return item->inherits("QQuickPage") && item->property("sideMenu").isValid();
        });
        QVERIFY(!pages.isEmpty());
        QObject *menu = pages.last()->property("sideMenu").value<QObject *>();
        QVERIFY(menu);
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
    }
    // A row of the settings page, scrolled into view and clicked.
    void clickSettingsRow(const QString &id) {
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = window().find(QStringLiteral("row_") + id)));
        scrollIntoView(window().find(QStringLiteral("settingsList")), row);
        tap(row);
    }
    // Opens a unit from the home page as the user does: a tap on its card.
    void openUnitFromHome(int guid) {
        QVERIFY(window().waitForPage(QStringLiteral("/HomePage")));
        QQuickItem *list = findVisible(window(), QStringLiteral("ventilationUnitList"));
        QQuickItem *card = findVisible(window(), QStringLiteral("card_%1").arg(guid));
        QVERIFY(list && card);
        scrollIntoView(list, card);
        tap(card);
        QVERIFY(window().waitForPage(QStringLiteral("/CurrentValuesPage")));
        QTRY_COMPARE(core().currentVentilationUnit()->guid, std::optional<qint64>(guid));
    }
    // The home page of a fresh expert session, the only page.
    void freshHome() {
        m_app.signIn(QStringLiteral("demo@vel.example"), 1, QStringLiteral("/HomePage"));
        QTRY_VERIFY(findVisible(window(), QStringLiteral("card_%1").arg(wohnzimmer)));
        waitUntilReady();
        m_sim.clearRequests();
    }
    // From the home page to the "Schaltuhr" page of Wohnzimmer's ventilation program.
    void openWohnzimmerProgram(const char *link = "VentilationTimeProgram") {
        openUnitFromHome(wohnzimmer);
        goTo(QStringLiteral("settingsButton"), QStringLiteral("/SettingsPage"));
        clickSettingsRow(QLatin1String(link));
        QVERIFY(window().waitForPage(QStringLiteral("/TimeSwitchSettingCopyPage")));
    }
    // The value a row of the switch point page shows.
    QString shownRowValue(const QString &row) {
        QList<QQuickItem *> labels;
        if (QQuickItem *item = findVisible(window(), row))
            collectNamed(item, QStringLiteral("rowValue"), labels);
        return labels.isEmpty() ? QStringLiteral("<no row %1>").arg(row)
                                : labels.first()->property("text").toString();
    }
    static QString timeText(int minutes) {
        return QStringLiteral("%1:%2 Uhr")
            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    bool shownMarked(int day) {
        QQuickItem *entry = findVisible(window(), QStringLiteral("destination_%1").arg(day));
        return entry && entry->property("selected").toBool();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_app.start());
        setDelayScale(testDelayScale);
        // Wohnzimmer offers no "Aus" in its programs; Dachgeschoß joins its selection.
        QVERIFY(m_sim.setUnitParameter(wohnzimmer, QStringLiteral("FeatureWord"), 159 | 32));
        QVERIFY(m_sim.setUnitParameter(dachgeschoss, QStringLiteral("FeatureWord"), 159 | 32));
    }
    void cleanupTestCase() {
        m_app.stop();
        setDelayScale(1.0);
    }
    void cleanup() {
        waitUntilReady();
        window().state().units()->clearUnitsForModification();
    }

    // Küche's page, then the side menu's "Home", a selection of Wohnzimmer and Dachgeschoß,
    // back, and Küche's settings: the change goes to Küche alone. The menu's "Home" goes
    // back to the home page that is open instead of stacking a second one (with a second
    // refresh timer under it).
    void selectionMadeOnHomeNeverReachesAnotherUnitsPage() {
        freshHome();
        openUnitFromHome(kueche);
        openSideMenu();
        QVERIFY(clickText(quick(), QStringLiteral("Home")));
        QVERIFY(window().waitForPage(QStringLiteral("/HomePage")));
        QCOMPARE(navigator().routes().count(QStringLiteral("/HomePage")), 1);
        QCOMPARE(navigator().routes().count(QStringLiteral("/CurrentValuesPage")), 0);

        QQuickItem *list = findVisible(window(), QStringLiteral("ventilationUnitList"));
        for (const int guid : {wohnzimmer, dachgeschoss}) {
            QQuickItem *card = findVisible(window(), QStringLiteral("card_%1").arg(guid));
            scrollIntoView(list, card);
            longPress(window(), card);
        }
        QCOMPARE(window().state().units()->unitsForModification(), (QList<qint64>{wohnzimmer, dachgeschoss}));
        key(Qt::Key_Escape); // back
        QVERIFY(window().settle());
        if (window().topPage() == QLatin1String("/HomePage"))
            openUnitFromHome(kueche);
        QVERIFY(window().waitForPage(QStringLiteral("/CurrentValuesPage")));
        QCOMPARE(core().currentVentilationUnit()->guid, std::optional<qint64>(kueche));

        goTo(QStringLiteral("settingsButton"), QStringLiteral("/SettingsPage"));
        QVERIFY(!window().visibleTexts().contains(QStringLiteral("Mehrfachauswahl")));
        m_sim.clearRequests();
        clickSettingsRow(QStringLiteral("FilterLife"));
        waitForWheel();
        key(Qt::Key_Up);
        key(Qt::Key_Return);
        QTRY_VERIFY(!commandPaths().isEmpty());
        waitUntilReady();
        QCOMPARE(commandPaths(), QStringList{QStringLiteral("/api/Command/%1").arg(kueche)});
    }

    // Marks made on the destination page stay on screen while the user waits longer than
    // the refresh period of the current values page below, no snapshot is read meanwhile,
    // and "Kopieren" writes exactly the days shown marked. The source day cannot be marked.
    void copyWritesTheDaysShownMarked() {
        freshHome();
        openWohnzimmerProgram();
        goTo(QStringLiteral("copyProgram"), QStringLiteral("/TimeSwitchCopySourcePage"));
        goTo(QStringLiteral("source_1"), QStringLiteral("/TimeSwitchCopyDestinationPage"));
        press(QStringLiteral("destination_1")); // the source itself
        press(QStringLiteral("destination_3"));
        press(QStringLiteral("destination_5"));
        QTRY_VERIFY(shownMarked(3) && shownMarked(5));
        QVERIFY(!shownMarked(1));

        m_sim.clearRequests();
        QTest::qWait(3 * wohnzimmerRefreshMs); // a wait that proves the page does not refresh
        QCOMPARE(requests("GET", "/api/Snapshot/").size(), 0);
        QVERIFY(shownMarked(3) && shownMarked(5));
        QVERIFY(!shownMarked(1));
        window().saveScreen(QStringLiteral("edit_targets_copy_marks"));

        press(QStringLiteral("copyButton"));
        QVERIFY(window().waitForPage(QStringLiteral("/TimeSwitchSettingCopyPage"), 15000));
        waitUntilReady();
        const auto copies = requests("POST", "/TimeProgram/");
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copiedDays(copies.first().body), (QList<int>{3, 5}));

        // Back on the current values page its refresh runs again.
        m_sim.clearRequests();
        navigator().popUntil(QStringLiteral("/CurrentValuesPage"));
        QVERIFY(window().waitForPage(QStringLiteral("/CurrentValuesPage")));
        QTRY_VERIFY_WITH_TIMEOUT(!requests("GET", "/api/Snapshot/").isEmpty(), 3 * wohnzimmerRefreshMs);
    }

    // Days marked on a destination page that was left without copying are forgotten:
    // a copy in the other program writes only the day marked there.
    void destinationsDieWithTheirPage() {
        freshHome();
        openWohnzimmerProgram();
        goTo(QStringLiteral("copyProgram"), QStringLiteral("/TimeSwitchCopySourcePage"));
        goTo(QStringLiteral("source_1"), QStringLiteral("/TimeSwitchCopyDestinationPage"));
        press(QStringLiteral("destination_3"));
        QTRY_VERIFY(shownMarked(3));
        key(Qt::Key_Escape);
        QVERIFY(window().waitForPage(QStringLiteral("/TimeSwitchCopySourcePage")));
        goTo(QStringLiteral("source_2"), QStringLiteral("/TimeSwitchCopyDestinationPage"));
        QVERIFY(!shownMarked(3));
        key(Qt::Key_Escape);
        QVERIFY(window().waitForPage(QStringLiteral("/TimeSwitchCopySourcePage")));
        key(Qt::Key_Escape);
        QVERIFY(window().waitForPage(QStringLiteral("/TimeSwitchSettingCopyPage")));
        key(Qt::Key_Escape);
        QVERIFY(window().waitForPage(QStringLiteral("/SettingsPage")));

        clickSettingsRow(QStringLiteral("DamperTimeProgram"));
        QVERIFY(window().waitForPage(QStringLiteral("/TimeSwitchSettingCopyPage")));
        goTo(QStringLiteral("copyProgram"), QStringLiteral("/TimeSwitchCopySourcePage"));
        goTo(QStringLiteral("source_0"), QStringLiteral("/TimeSwitchCopyDestinationPage"));
        QVERIFY(!shownMarked(3));
        press(QStringLiteral("destination_6"));
        QTRY_VERIFY(shownMarked(6));
        m_sim.clearRequests();
        press(QStringLiteral("copyButton"));
        QVERIFY(window().waitForPage(QStringLiteral("/TimeSwitchSettingCopyPage"), 15000));
        waitUntilReady();
        const auto copies = requests("POST", "/TimeProgram/");
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copiedDays(copies.first().body), QList<int>{6});
    }

    // An unused switch point opens with the current time and the first value the unit
    // offers (no "Aus" here). It keeps them while the user waits longer than the refresh
    // period below; "Übernehmen" of the unturned value wheel saves what it shows, and a
    // new time is written with that value, never with "Aus".
    void unusedSwitchPointIsSavedAsShown() {
        freshHome();
        openWohnzimmerProgram();
        goTo(QStringLiteral("editProgram"), QStringLiteral("TimeSwitchWeekdayPage"));
        goTo(QStringLiteral("day_1"), QStringLiteral("TimeSwitchDisplayDetailPage"));
        const int before = QTime::currentTime().hour() * 60 + QTime::currentTime().minute();
        goTo(QStringLiteral("switchPoint_4"), QStringLiteral("/TimeSwitchSettingPage"));
        ProgramsPart &programs = *window().state().programs();
        QCOMPARE(programs.getSelectedSwitchPointValueCurrentVentilationUnit(), QStringLiteral("1"));
        const int shownStart = programs.getSelectedSwitchPointTimeHourCurrentVentilationUnit() * 60 +
                               programs.getSelectedSwitchPointTimeMinuteCurrentVentilationUnit();
        QVERIFY(shownStart >= before);
        QTRY_COMPARE(shownRowValue(QStringLiteral("switchPointValueRow")), QStringLiteral("Grundlüftung"));
        QCOMPARE(shownRowValue(QStringLiteral("switchPointTimeRow")), timeText(shownStart));

        m_sim.clearRequests();
        QTest::qWait(3 * wohnzimmerRefreshMs); // a wait that proves the page does not refresh
        QCOMPARE(programs.getSelectedSwitchPointValueCurrentVentilationUnit(), QStringLiteral("1"));
        QCOMPARE(shownRowValue(QStringLiteral("switchPointValueRow")), QStringLiteral("Grundlüftung"));
        QCOMPARE(shownRowValue(QStringLiteral("switchPointTimeRow")), timeText(shownStart));

        // The value wheel, left where it starts: at the value the row shows.
        tap(findVisible(window(), QStringLiteral("switchPointValueRow")));
        waitForWheel();
        QTRY_COMPARE(wheelShows(window().find(QStringLiteral("pickerWheel"))),
                     QStringLiteral("Grundlüftung"));
        key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!requests("POST", "/TimeProgram/").isEmpty(), 5000);
        waitUntilReady();
        QCOMPARE(requests("POST", "/TimeProgram/").size(), 1);
        QCOMPARE(requests("POST", "/TimeProgram/").first().body,
                 QStringLiteral("{\"1\": {\"4\": {\"start\": %1,\"value\": 1,\"active\": true}}}")
                     .arg(shownStart)
                     .toUtf8());

        // A new time keeps the value.
        m_sim.clearRequests();
        pickNextHour();
        QCOMPARE(requests("POST", "/TimeProgram/").size(), 1);
        QVERIFY2(requests("POST", "/TimeProgram/").first().body.contains("\"value\": 1,"),
                 requests("POST", "/TimeProgram/").first().body.constData());
    }

    // A reload of the unit while a pre-filled switch point is open (a restart or a
    // notification reloads it): the edit keeps the value and time it showed.
    void reloadNeverChangesTheSwitchPointBeingEdited() {
        freshHome();
        openWohnzimmerProgram();
        goTo(QStringLiteral("editProgram"), QStringLiteral("TimeSwitchWeekdayPage"));
        goTo(QStringLiteral("day_2"), QStringLiteral("TimeSwitchDisplayDetailPage"));
        goTo(QStringLiteral("switchPoint_5"), QStringLiteral("/TimeSwitchSettingPage"));
        ProgramsPart &programs = *window().state().programs();
        const QString hour = QString::number(programs.getSelectedSwitchPointTimeHourCurrentVentilationUnit());
        const QString minute =
            QString::number(programs.getSelectedSwitchPointTimeMinuteCurrentVentilationUnit());
        QTRY_COMPARE(shownRowValue(QStringLiteral("switchPointValueRow")), QStringLiteral("Grundlüftung"));
        const QString shownTime = shownRowValue(QStringLiteral("switchPointTimeRow"));
        QCOMPARE(shownTime, timeText(hour.toInt() * 60 + minute.toInt()));

        waitForTask(window().state().units()->updateVentilationUnitData());
        QCOMPARE(programs.getSelectedSwitchPointValueCurrentVentilationUnit(), QStringLiteral("1"));
        QCOMPARE(QString::number(programs.getSelectedSwitchPointTimeHourCurrentVentilationUnit()), hour);
        QCOMPARE(QString::number(programs.getSelectedSwitchPointTimeMinuteCurrentVentilationUnit()), minute);
        QVERIFY(window().settle());
        QCOMPARE(shownRowValue(QStringLiteral("switchPointValueRow")), QStringLiteral("Grundlüftung"));
        QCOMPARE(shownRowValue(QStringLiteral("switchPointTimeRow")), shownTime);

        m_sim.clearRequests();
        pickNextHour();
        const QByteArray body = requests("POST", "/TimeProgram/").first().body;
        QVERIFY2(body.startsWith("{\"2\": {\"5\": {") && body.contains("\"value\": 1,"), body.constData());
    }
};

QTEST_MAIN(TestUiEditTargets)
#include "tst_ui_edit_targets.moc"
