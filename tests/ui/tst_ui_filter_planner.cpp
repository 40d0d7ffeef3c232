// The filter planner in the real app against the simulator's demo world: reached from
// the side menu, its rows in due-date order with the marks of filters due within 14 days
// and the units without a value last, the calendar file written through the save dialog
// and read back, and the filter change confirmed for one row and for picked rows, which
// reaches the simulator for exactly those units; pictures at 800×600, 1280×720 and 1920×1080.

#include "unit_pages_ui.h"

#include "change_notifier/commands_part.h"
#include "filter_planner_presenter.h"

#include <QFile>
#include <QTemporaryDir>

using namespace uitest;

namespace {

constexpr qint64 wohnzimmer = 10101, gaestezimmer = 10102, kueche = 10103, schlafzimmer = 10104,
                 badOben = 10105, keller = 10106, arbeitszimmer = 10107, dachgeschoss = 10108;

// A non-visual object with that objectName that an item of the window owns (the page's
// save dialog), or nullptr.
QObject *ownedNamed(QQuickItem *item, const QString &name) {
    if (QObject *found = item->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return found;
    for (QQuickItem *child : item->childItems()) {
        if (QObject *found = ownedNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestUiFilterPlanner : public QObject {
    Q_OBJECT

    TestApp m_app;
    velsim::Simulator &m_sim = m_app.sim;
    QTemporaryDir m_files;

    AppWindow &window() { return m_app.window(); }
    StateCore &core() { return window().state().core(); }
    VelDialogModel *messageDialog() { return window().dialogs().topDialog(); }
    FilterPlannerPresenter *planner() { return newestOwned<FilterPlannerPresenter>(window()); }

    // The guids of the rows as the page lists them, top to bottom.
    QList<qint64> shownOrder() {
        QList<std::pair<double, qint64>> rows;
        for (QQuickItem *item : allNamed(window(), QStringLiteral("plannerList"))) {
            if (!shownOnScreen(item))
                continue;
            for (QQuickItem *row : item->property("contentItem").value<QQuickItem *>()->childItems()) {
                if (row->objectName().startsWith(QLatin1String("plannerRow_")) && row->isVisible())
                    rows.append({row->y(), row->objectName().mid(11).toLongLong()});
            }
        }
        std::sort(rows.begin(), rows.end());
        QList<qint64> guids;
        for (const auto &row : rows)
            guids << row.second;
        return guids;
    }
    // The visible button with that text (the save dialog's own buttons have no names).
    QQuickItem *buttonWithText(const QString &text) {
        return findItems(window().window().contentItem(),
                         [&](QQuickItem *item) {
                             return item->inherits("QQuickAbstractButton") &&
                                    item->property("text").toString() == text;
                         })
            .value(0);
    }
    QQuickItem *rowItem(qint64 guid) {
        return findVisible(window(), QStringLiteral("plannerRow_%1").arg(guid));
    }
    QQuickItem *inRow(qint64 guid, const QString &name) {
        QList<QQuickItem *> found;
        if (QQuickItem *row = rowItem(guid))
            collectNamed(row, name, found);
        return found.isEmpty() ? nullptr : found.first();
    }
    bool marked(qint64 guid) {
        QQuickItem *mark = inRow(guid, QStringLiteral("dueSoonMark"));
        return mark && mark->isVisible();
    }
    // The rows whose check box shows them picked, top to bottom.
    QList<qint64> shownChecked() {
        QList<qint64> picked;
        for (const qint64 guid : shownOrder()) {
            QQuickItem *check = inRow(guid, QStringLiteral("plannerCheck"));
            if (check && check->property("checked").toBool())
                picked << guid;
        }
        return picked;
    }
    QString rowText(qint64 guid, const QString &name) {
        QQuickItem *label = inRow(guid, name);
        return label ? label->property("text").toString() : QStringLiteral("<none>");
    }

    // The command posts the simulator received as "guid body", by unit.
    QStringList commandsSent() {
        QStringList sent;
        for (const velsim::RecordedRequest &request : statetest::requestsTo(m_sim, "/api/Command/", "POST")) {
            if (!request.path.startsWith("/api/Command/Status/"))
                sent << QString::fromUtf8(request.path.mid(13) + ' ' + request.body);
        }
        sent.sort();
        return sent;
    }
    // The settings family's filter change to a unit: the acknowledgement parameter set to 1.
    static QString filterChange(qint64 guid) {
        return QString::number(guid) + QStringLiteral(R"( [{"ParaId":2302,"SubId":0,"Value":1}])");
    }

    void waitUntilReady() { QTRY_VERIFY_WITH_TIMEOUT(!core().isLoading(), 20000); }

    // The planner reached as a user reaches it: the side menu of the home page.
    void openFromMenu() {
        AppWindow &w = window();
        w.navigator().pushAndRemoveAll(QStringLiteral("/HomePage"));
        QVERIFY(w.waitForPage(QStringLiteral("/HomePage")));
        // The menu button of the app bar opens the drawer.
        QQuickItem *menuButton = nullptr;
        for (QQuickItem *item : allNamed(w, QString())) {
            if (item->inherits("QQuickToolButton") && shownOnScreen(item) &&
                item->mapToScene(QPointF(0, 0)).x() < 40 && item->mapToScene(QPointF(0, 0)).y() < 40) {
                menuButton = item;
                break;
            }
        }
        click(w, menuButton);
        QTRY_VERIFY(findVisible(w, QStringLiteral("menu_calendar")));
        // Clicked once the drawer has slid in and stands still.
        click(w.window(), findVisible(w, QStringLiteral("menu_calendar")));
        QVERIFY(w.waitForPage(QStringLiteral("/FilterPlannerPage")));
        QTRY_VERIFY(rowItem(wohnzimmer));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_files.isValid());
        QVERIFY(m_app.start());
        m_app.signIn(QStringLiteral("demo@vel.example"), 0, QStringLiteral("/HomePage"));
        QCOMPARE(core().units().size(), 8);
    }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() {
        m_sim.clearFaults();
        QTRY_VERIFY(!messageDialog());
        waitUntilReady();
    }

    // Due-date order, the marks of filters due within 14 days, unknown units last.
    void rowsInDueOrder() {
        openFromMenu();
        AppWindow &w = window();
        QCOMPARE(w.topPage(), QStringLiteral("/FilterPlannerPage"));
        QVERIFY(showsText(w, QStringLiteral("Filterplaner")));
        // Schlafzimmer 0 days, Küche 9, Arbeitszimmer 41, Wohnzimmer 97, Bad oben and
        // Dachgeschoß 112 (by name); Gästezimmer needs a firmware update, Keller is offline.
        const QList<qint64> expected{schlafzimmer, kueche,       arbeitszimmer, wohnzimmer,
                                     badOben,      dachgeschoss, gaestezimmer,  keller};
        QCOMPARE(shownOrder(), expected);
        for (const qint64 guid : expected)
            QCOMPARE(marked(guid), guid == schlafzimmer || guid == kueche);
        const QDate today = core().now().date();
        QCOMPARE(rowText(kueche, QStringLiteral("remainingText")), QStringLiteral("9 Tage"));
        QCOMPARE(rowText(kueche, QStringLiteral("dueDateText")), today.addDays(9).toString("dd.MM.yyyy"));
        QCOMPARE(rowText(schlafzimmer, QStringLiteral("dueDateText")), today.toString("dd.MM.yyyy"));
        for (const qint64 guid : {gaestezimmer, keller}) {
            QCOMPARE(rowText(guid, QStringLiteral("remainingText")), QStringLiteral("unbekannt"));
            QCOMPARE(rowText(guid, QStringLiteral("dueDateText")), QStringLiteral("unbekannt"));
            // Nothing to confirm for a unit without a known value.
            QVERIFY(!inRow(guid, QStringLiteral("confirmRowButton"))->isVisible());
        }
        QVERIFY(showsText(w, QStringLiteral("8 Geräte, davon 2 mit Filterwechsel in den nächsten 14 Tagen")));
        QVERIFY(window().saveScreenAtAllSizes(QStringLiteral("filter_planner")));
        // The smallest window the host allows.
        QVERIFY(w.resizeTo(QSize(800, 600)));
        // There every head and every value is whole and inside the window.
        QList<QQuickItem *> texts;
        for (QQuickItem *head : allNamed(w, QStringLiteral("plannerHead")))
            if (shownOnScreen(head))
                texts << head;
        QCOMPARE(texts.size(), 4);
        for (const qint64 guid : expected)
            for (const QString &name : {QStringLiteral("remainingText"), QStringLiteral("dueDateText")})
                texts << inRow(guid, name);
        for (QQuickItem *text : texts) {
            QVERIFY(text);
            const QString shown = text->property("text").toString();
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(shown));
            QVERIFY2(text->mapToScene(QPointF(text->width(), 0)).x() <= 800, qPrintable(shown));
        }
        QVERIFY(w.resizeTo(QSize(1280, 720)));
    }

    // The save dialog writes the calendar; the file read back has one event per dated unit.
    void exportToCalendar() {
        AppWindow &w = window();
        click(w, findVisible(w, QStringLiteral("exportCalendarButton")));
        QObject *dialog = nullptr;
        QTRY_VERIFY((dialog = ownedNamed(w.window().contentItem(), QStringLiteral("calendarSaveDialog"))) &&
                    dialog->property("visible").toBool());
        QVERIFY(w.settle());
        QVERIFY(window().saveScreenAtAllSizes(QStringLiteral("filter_planner_save_dialog")));
        const QString path = m_files.filePath(QStringLiteral("Filterwechsel Demo.ics"));
        // The user goes to the folder, types the name and saves.
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(m_files.path()));
        QTRY_VERIFY(w.find(QStringLiteral("fileNameTextField")));
        QVERIFY(w.settle());
        w.type(QStringLiteral("fileNameTextField"), QStringLiteral("Filterwechsel Demo.ics"));
        QTest::keyClick(&w.window(), Qt::Key_Return);
        click(w, buttonWithText(QStringLiteral("Speichern")));
        QTRY_VERIFY(QFile::exists(path));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        QCOMPARE(data.count("\n"), data.count("\r\n"));
        QByteArray unfolded = data;
        unfolded.replace("\r\n ", "");
        const QStringList lines =
            QString::fromUtf8(unfolded).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QStringLiteral("BEGIN:VCALENDAR"));
        QCOMPARE(lines.last(), QStringLiteral("END:VCALENDAR"));
        QCOMPARE(lines.count(QStringLiteral("BEGIN:VEVENT")), 6); // the two units without a date have none
        const QStringList summaries = lines.filter(QStringLiteral("SUMMARY:"));
        QCOMPARE(summaries.first(), QStringLiteral("SUMMARY:Filterwechsel: Schlafzimmer"));
        QVERIFY(summaries.contains(QStringLiteral("SUMMARY:Filterwechsel: Dachgeschoß")));
        QVERIFY(summaries.filter(QStringLiteral("Keller")).isEmpty());
        const QString kuecheStart =
            QStringLiteral("DTSTART;VALUE=DATE:") + core().now().date().addDays(9).toString("yyyyMMdd");
        const qsizetype kuecheUid =
            lines.indexOf(QStringLiteral("UID:filterwechsel-%1@vel-ventaro").arg(kueche));
        QVERIFY(kuecheUid > 0);
        QVERIFY(lines.mid(kuecheUid, 5).contains(kuecheStart));
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^DTSTAMP:\\d{8}T\\d{6}Z$"))).size(), 6);

        // A folder that is not there: a dialog says so, and nothing is written.
        const QString blocked = m_files.filePath(QStringLiteral("gibt es nicht/Filterwechsel.ics"));
        QVERIFY(!planner()->exportCalendar(QUrl::fromLocalFile(blocked)));
        QTRY_VERIFY(messageDialog());
        QCOMPARE(messageDialog()->title(), QStringLiteral("Export fehlgeschlagen"));
        QVERIFY(messageDialog()->text().startsWith(
            QStringLiteral("Die Kalenderdatei konnte nicht gespeichert werden: ") + blocked));
        messageDialog()->press(0);
        QTRY_VERIFY(!messageDialog());
        QVERIFY(!QFile::exists(blocked));
    }

    // A row's confirmation sends the filter change to that unit alone, with its progress.
    void confirmOneRow() {
        AppWindow &w = window();
        m_sim.setCommandDelayMs(500);
        m_sim.clearRequests();
        click(w, inRow(arbeitszimmer, QStringLiteral("confirmRowButton")));
        QTRY_VERIFY(messageDialog());
        QCOMPARE(messageDialog()->title(), QStringLiteral("Filterstand zurücksetzen"));
        QCOMPARE(
            messageDialog()->text(),
            QStringLiteral("Möchten Sie den Filterstand wirklich zurücksetzen?\n\nGerät: Arbeitszimmer"));
        QTRY_COMPARE(window().shownDialogTitle(), QStringLiteral("Filterstand zurücksetzen"));
        QCOMPARE(window().shownDialogText(), messageDialog()->text());
        QVERIFY(window().saveScreenAtAllSizes(QStringLiteral("filter_planner_confirmation")));
        messageDialog()->press(1);
        QTRY_VERIFY(findVisible(w, QStringLiteral("commandProgressList")));
        QTRY_COMPARE(findVisible(w, QStringLiteral("commandProgressList"))->property("count").toInt(), 1);
        QVERIFY(!w.navigator().maybePop()); // no way back while it runs
        QVERIFY(window().saveScreenAtAllSizes(QStringLiteral("filter_planner_progress")));
        waitUntilReady();
        m_sim.setCommandDelayMs(50);
        QCOMPARE(commandsSent(), QStringList{filterChange(arbeitszimmer)});
        // 6 months × 30.6 days: the row moves behind Wohnzimmer.
        QTRY_COMPARE(rowText(arbeitszimmer, QStringLiteral("remainingText")), QStringLiteral("184 Tage"));
        QCOMPARE(shownOrder().indexOf(arbeitszimmer), 5);
    }

    // Picked rows are confirmed together through the multi-unit change, sent only to them:
    // a selection left on the home page is neither used nor changed.
    void confirmPickedRows() {
        AppWindow &w = window();
        window().state().units()->onPressLongVentilationUnitsIndexForModification(wohnzimmer, 14675, 159);
        QCOMPARE(window().state().units()->unitsForModification(), QList<qint64>{wohnzimmer});
        // An unknown row cannot be picked.
        click(w, inRow(keller, QStringLiteral("plannerCheck")));
        click(w, inRow(kueche, QStringLiteral("plannerCheck")));
        click(w, inRow(schlafzimmer, QStringLiteral("plannerCheck")));
        QTRY_COMPARE(planner()->selectedCount(), 2);
        QVERIFY(showsText(w, QStringLiteral("Filterwechsel bestätigen (2)")));
        QCOMPARE(shownChecked(), (QList<qint64>{schlafzimmer, kueche}));
        QVERIFY(window().saveScreenAtAllSizes(QStringLiteral("filter_planner_selection")));

        m_sim.clearRequests();
        click(w, findVisible(w, QStringLiteral("confirmSelectedButton")));
        QTRY_VERIFY(messageDialog());
        QCOMPARE(messageDialog()->text(),
                 QStringLiteral("Möchten Sie den Filterstand wirklich zurücksetzen?\n\n"
                                "Geräte: Schlafzimmer, Küche"));
        QTRY_COMPARE(window().shownDialogText(), messageDialog()->text());
        messageDialog()->press(1);
        QTRY_VERIFY(core().isLoading());
        waitUntilReady();
        QCOMPARE(commandsSent(), (QStringList{filterChange(kueche), filterChange(schlafzimmer)}));
        QCOMPARE(m_sim.unitParameter(int(kueche), "RestlaufzeitFilterGeraet")->get<double>(), 184.0);
        QCOMPARE(m_sim.unitParameter(int(wohnzimmer), "RestlaufzeitFilterGeraet")->get<double>(), 97.0);
        QCOMPARE(window().state().units()->unitsForModification(), QList<qint64>{wohnzimmer});
        // No failure summary; the selection ends and nothing is marked any more.
        QVERIFY(!messageDialog());
        QCOMPARE(planner()->selectedCount(), 0);
        QTRY_VERIFY(!marked(kueche));
        QVERIFY(!marked(schlafzimmer));
        QTRY_COMPARE(shownChecked(), QList<qint64>{});
        QCOMPARE(shownOrder().first(), wohnzimmer);
        window().state().units()->clearUnitsForModification();
    }
};

QTEST_MAIN(TestUiFilterPlanner)
#include "tst_ui_filter_planner.moc"
