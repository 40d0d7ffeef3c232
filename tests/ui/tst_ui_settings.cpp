// The settings page and the time switch pages in the running app against the simulator's
// demo world: the rows for standard and expert users and each kind of unit, changes
// through the pickers reaching the unit, the traps of the pickers and the name row, a
// change to several units with its progress and failure summary, and the time programs
// (display, editing, copying, the load error). Every page is also rendered at 1280×720
// and 1920×1080 into build/screens/ for review.

#include "page_interaction.h"
#include "test_app.h"

#include "change_notifier/account_part.h"
#include "change_notifier/commands_part.h"
#include "change_notifier/programs_part.h"
#include "change_notifier/units_part.h"
#include "platform/delay.h"

#include <cmath>

namespace {

// These guids must match the units of the demo scenario that initTestCase loads. The app looks
// units up by the qint64, while the simulator's calls take an int, hence the casts further down.
constexpr qint64 wohnzimmer = 10101;    // Vel50, time program mode, full equipment
constexpr qint64 gaestezimmer = 10102;  // Vel50 on V1.26: needs an update
constexpr qint64 kueche = 10103;        // Vel30, automatic, cannot be switched off
constexpr qint64 schlafzimmer = 10104;  // Vel20 behind a panel, manual
constexpr qint64 badOben = 10105;       // VelOra behind a panel, automatic, device error
constexpr qint64 arbeitszimmer = 10107; // Vel30 with a damper program
constexpr qint64 dachgeschoss = 10108;  // Vel50 with an empty ventilation program

// The simulator forces the outcome of the unit's commands (no status: the replies lack it).
velsim::Fault forcedCommand(qint64 guid, std::optional<int> status, const QString &message = {}) {
    // The path holds the guid, so only this unit's cloud commands are affected and the others in a
    // multi-unit change still succeed. forceCommandStatus stays true even for an empty status:
    // that is how "reply without a status" differs from "do not interfere". An added fault lasts
    // until cleanup() clears it.
    velsim::Fault fault;
    fault.server = QStringLiteral("cloud");
    fault.method = "POST";
    fault.pathPattern = QStringLiteral("/api/Command/%1").arg(guid);
    fault.forceCommandStatus = true;
    fault.commandStatus = status;
    fault.commandStatusMessage = message;
    return fault;
}

// The contrast ratio of two colours (WCAG relative luminance).
double contrast(const QColor &a, const QColor &b) {
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Depth-first search through the visual children, returning the first match. A null item gives
// null, so rowValue() can pass on the result of row() without checking whether the row exists.
QQuickItem *childNamed(QQuickItem *item, const QString &name) {
    if (!item)
        return nullptr;
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = childNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestUiSettings : public QObject {
    Q_OBJECT

    uitest::TestApp app;
    velsim::Simulator &sim = app.sim;
    uitest::AppWindow *window = nullptr;

    ChangeProvider &state() { return window->state(); }
    StateCore &core() { return state().core(); }

    QList<velsim::RecordedRequest> posts(const QByteArray &prefix) {
        return statetest::requestsTo(sim, prefix, "POST");
    }

    // A parameter of a simulated unit as JSON text ("1", "21.5").
    QString simValue(qint64 guid, const char *name) {
        const auto value = sim.unitParameter(int(guid), QString::fromLatin1(name));
        return value ? QString::fromStdString(value->dump()) : QStringLiteral("<none>");
    }

    // 0 is the standard user and 1 the expert. The mode is written straight into the app's state
    // without a request from here, so the listeners must be notified by hand for the pages to
    // follow.
    void setUserMode(int mode) {
        core().currentUser()->mode = mode;
        core().notifyListeners();
    }

    // Opens the settings page of one unit (or, with `multi`, of the units selected for
    // modification) over the home page.
    void openSettings(qint64 guid, int mode, bool multi = false) {
        // A selection left over from another case would otherwise remain in the units part. With
        // multi set, the caller has already selected its units and they must survive.
        if (!multi)
            state().units()->clearUnitsForModification();
        setUserMode(mode);
        // The current unit is set before the page is pushed, so the page finds the right unit when
        // it opens.
        QVERIFY(core().setCurrentVentilationUnit(core().unitByGuid(guid)));
        // Everything above the home page is dropped first, so each case starts from the same stack
        // whatever page the last one ended on. A single unit passes an invalid QVariant, meaning
        // no argument.
        window->navigator().pushAndRemoveUntil(QStringLiteral("/SettingsPage"), QStringLiteral("/HomePage"),
                                               multi ? QVariant(true) : QVariant());
        QVERIFY(window->waitForPage(QStringLiteral("/SettingsPage")));
        // A unit that needs an update shows a message in place of the list, so either of the two
        // means that the page is ready.
        QTRY_VERIFY(window->find(QStringLiteral("settingsList")) ||
                    window->find(QStringLiteral("updateNecessaryMessage")));
    }

    QQuickItem *row(const QString &id) { return window->find(QStringLiteral("row_") + id); }
    QString rowValue(const QString &id) {
        QQuickItem *label = childNamed(row(id), QStringLiteral("rowValue"));
        return label ? label->property("text").toString() : QStringLiteral("<no row %1>").arg(id);
    }
    QQuickItem *list() { return window->find(QStringLiteral("settingsList")); }
    // Scrolls the row into view and clicks it.
    void clickRow(const QString &id) {
        QQuickItem *item = row(id);
        QVERIFY2(item, qPrintable(id));
        list()->setProperty("contentY", qMax(0.0, item->y() - 120));
        QVERIFY(window->settle());
        window->click(item);
    }
    void key(Qt::Key k, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&window->window(), k);
    }
    // The picker is open and its wheel has the keyboard.
    void waitForWheel(const char *name = "pickerWheel") {
        QTRY_VERIFY(window->find(QLatin1String(name)));
        QTRY_VERIFY(window->find(QLatin1String(name))->hasActiveFocus());
    }
    void waitUntilReady() { QTRY_VERIFY_WITH_TIMEOUT(!core().isLoading(), 20000); }
    VelDialogModel *messageDialog() { return window->dialogs().topDialog(); }

    // The days the copy page shows marked as destinations.
    QList<int> shownDestinations() {
        QList<int> days;
        for (int day = 0; day < 7; ++day) {
            QQuickItem *entry = window->find(QStringLiteral("destination_%1").arg(day));
            if (entry && entry->property("selected").toBool())
                days << day;
        }
        return days;
    }

    // The picture at both window sizes.
    void saveBoth(const QString &name) { window->saveScreenAtAllSizes(name); }

private slots:
    void initTestCase() {
        QVERIFY(app.startSimulator({.commandDelayMs = 250}));
        // Polls 100 ms apart; the restart's wait 1 s.
        setDelayScale(0.2);
        QVERIFY(app.startApp());
        window = &app.window();
        QVERIFY(window->waitForPage(QStringLiteral("/LoginRegisterPage")));
        state().account()->login(QStringLiteral("demo@vel.example"), QStringLiteral("Lueften#2026"), false);
        QVERIFY(window->waitForPage(QStringLiteral("/HomePage"), 20000));
        QTRY_COMPARE(core().units().size(), 8);
        waitUntilReady();
    }
    void cleanupTestCase() {
        app.stop();
        setDelayScale(1.0);
    }
    void cleanup() {
        sim.clearFaults();
        // Nothing is left open for the next case.
        QTRY_VERIFY(!messageDialog());
        waitUntilReady();
    }

    // The rows of each kind of unit for a standard and an expert user.
    void rowsForUsersAndUnits_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("guid");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("standard Vel50 time program")
            << 0 << wohnzimmer
            << QStringList{"Bezeichnung:",        "Betriebsart:",         "Sensorempfindlichkeit:",
                           "Raum-Isttemperatur:", "Raum-Solltemperatur:", "Filterstandzeit:",
                           "Servicekontakt:",     "Gerät löschen"}
            << QStringList{"Zeitprogramm:", "Lüftungsstufe:", "Softwareneustart:", "VOC Empf. Luftstufe 1:",
                           "Bypass:"};
        QTest::newRow("expert Vel50 time program") << 1 << wohnzimmer
                                                   << QStringList{"Zeitprogramm:",
                                                                  "Zeitprogramm Luftklappe:",
                                                                  "Lüftung Pause:",
                                                                  "Intensivlüftung:",
                                                                  "VOC Empf. Luftstufe 3:",
                                                                  "Feuchte Grenzwert LS3:",
                                                                  "Bypass Schalttemperatur:",
                                                                  "Bypass:",
                                                                  "Softwareneustart:",
                                                                  "Gerät löschen"}
                                                   << QStringList{"Lüftungsstufe:"};
        QTest::newRow("standard Vel30 automatic")
            << 0 << kueche << QStringList{"Sensorempfindlichkeit:", "Filterwechsel Gerätefilter:"}
            << QStringList{"Raum-Solltemperatur:", "Zeitprogramm Luftklappe:"};
        QTest::newRow("expert Vel30 automatic")
            << 1 << kueche
            << QStringList{"VOC Empf. Luftstufe 1:", "Feuchte Grenzwert LS2:", "Softwareneustart:"}
            << QStringList{"Raum-Solltemperatur:", "Zeitprogramm Luftklappe:", "Zeitprogramm:", "Bypass:"};
        QTest::newRow("expert Vel20 manual behind a panel")
            << 1 << schlafzimmer << QStringList{"Lüftungsstufe:", "Raum-Solltemperatur:", "Softwareneustart:"}
            << QStringList{"Zeitprogramm Luftklappe:", "Feuchte Grenzwert LS2:", "Sensorempfindlichkeit:"};
        QTest::newRow("expert VelOra automatic behind a panel")
            << 1 << badOben
            << QStringList{"Zeitprogramm Luftklappe:", "VOC Empf. Luftstufe 1:", "Bypass Schalttemperatur:",
                           "Fehler 6.1: "}
            << QStringList{"Lüftungsstufe:"};
    }
    void rowsForUsersAndUnits() {
        QFETCH(int, mode);
        QFETCH(qint64, guid);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        openSettings(guid, mode);
        const QStringList texts = window->visibleTexts();
        for (const QString &text : shown) {
            const bool found = text.endsWith(u' ') ? !texts.filter(text).isEmpty() : texts.contains(text);
            QVERIFY2(found, qPrintable(text));
        }
        for (const QString &text : hidden)
            QVERIFY2(!texts.contains(text), qPrintable(text));
        QCOMPARE(window->find(QStringLiteral("row_hint")), nullptr);
        saveBoth(QStringLiteral("settings_%1_%2").arg(mode ? "expert" : "standard").arg(guid));
        if (mode == 1 && guid == wohnzimmer) {
            // Hovering a label explains the setting.
            QQuickItem *target = row(QStringLiteral("TargetRoomTemperature"));
            const QPointF label = target->mapToScene(QPointF(60, target->height() / 2));
            QTest::mouseMove(&window->window(), label.toPoint());
            QTRY_VERIFY(!window->visibleTexts().filter(QStringLiteral("Hat nur einen Einfluss")).isEmpty());
            // The tooltip fades in.
            QTRY_COMPARE(uitest::shownOpacity(uitest::textContaining(
                             window->window(), QStringLiteral("Hat nur einen Einfluss"))),
                         1.0);
            window->saveScreen(QStringLiteral("settings_tooltip"));
            // It lies beside the label, clear of the values of its row and the rows under it.
            const QList<QQuickItem *> tipTexts =
                uitest::findItems(window->window().contentItem(), [](QQuickItem *item) {
                    return item->inherits("QQuickText") && item->property("text").toString().startsWith(
                                                               QStringLiteral("Hat nur einen Einfluss"));
                });
            QCOMPARE(tipTexts.size(), 1);
            const QRectF tip = tipTexts[0]->mapRectToScene(tipTexts[0]->boundingRect());
            const QList<QQuickItem *> values =
                uitest::findItems(window->window().contentItem(), [](QQuickItem *item) {
                    return item->objectName() == QLatin1String("rowValue");
                });
            QVERIFY(values.size() > 5);
            for (QQuickItem *value : values) {
                QVERIFY2(!tip.intersects(value->mapRectToScene(value->boundingRect())),
                         qPrintable(value->property("text").toString()));
            }
            QVERIFY(tip.left() > label.x());

            // The page opened again under the resting pointer: no tooltip until it moves.
            window->navigator().pushAndRemoveUntil(QStringLiteral("/SettingsPage"),
                                                   QStringLiteral("/HomePage"));
            QVERIFY(window->waitForPage(QStringLiteral("/SettingsPage")));
            QTRY_VERIFY(row(QStringLiteral("TargetRoomTemperature")));
            QTest::qWait(800); // a wait longer than the tooltip's delay: it must not appear
            QVERIFY(window->visibleTexts().filter(QStringLiteral("Hat nur einen Einfluss")).isEmpty());
            QTest::mouseMove(&window->window(), label.toPoint() + QPoint(2, 0));
            QTRY_VERIFY(!window->visibleTexts().filter(QStringLiteral("Hat nur einen Einfluss")).isEmpty());
            QTest::mouseMove(&window->window(), QPoint(5, 700));
            list()->setProperty("contentY", 10000);
            QVERIFY(window->settle());
            saveBoth(QStringLiteral("settings_expert_%1_bottom").arg(guid));
        }
    }

    void unitThatNeedsAnUpdate() {
        openSettings(gaestezimmer, 1);
        QTRY_VERIFY(window->find(QStringLiteral("updateNecessaryMessage")));
        QVERIFY(!window->visibleTexts().filter(QStringLiteral("Firmware Update")).isEmpty());
        QVERIFY(!window->shows(QStringLiteral("Betriebsart:")));
        saveBoth(QStringLiteral("settings_update_necessary"));
    }

    // A choice in the picker reaches the unit; the page shows it once the unit applied
    // it, with the rows of the new mode.
    void pickerChangeReachesTheUnit() {
        openSettings(kueche, 0);
        QCOMPARE(rowValue(QStringLiteral("OperationMode")), QStringLiteral("Automatik"));
        clickRow(QStringLiteral("OperationMode"));
        waitForWheel();
        QTRY_COMPARE(uitest::wheelShows(window->find(QStringLiteral("pickerWheel"))),
                     QStringLiteral("Automatik"));
        key(Qt::Key_Up);
        QTRY_COMPARE(uitest::wheelShows(window->find(QStringLiteral("pickerWheel"))),
                     QStringLiteral("Manuell"));
        saveBoth(QStringLiteral("settings_picker_operation_mode"));
        sim.clearRequests();
        key(Qt::Key_Return);
        QTRY_VERIFY(core().isLoading());
        // The loading display takes the rows' place.
        QTRY_VERIFY(window->shows(core().loadingText()) && !list());
        window->saveScreen(QStringLiteral("settings_loading"));
        // The back action is refused while the change is sent.
        QVERIFY(!window->navigator().maybePop());
        waitUntilReady();
        QCOMPARE(posts("/api/Command/").size(), 1);
        QVERIFY(posts("/api/Command/").first().body.contains("\"Value\":1"));
        QCOMPARE(simValue(kueche, "Betriebsart"), QStringLiteral("1"));
        QTRY_COMPARE(rowValue(QStringLiteral("OperationMode")), QStringLiteral("Manuell"));
        QVERIFY(row(QStringLiteral("VentilationLevel")));
        QVERIFY(!row(QStringLiteral("SensorSensitivity")));
    }

    // 21.5 °C on a wheel of whole numbers starts at 21: "Übernehmen" without turning it sends
    // nothing; turning it sends the picked number as the real the unit holds.
    void numberPickerSendsOnlyWhatWasPicked() {
        openSettings(wohnzimmer, 0);
        QCOMPARE(rowValue(QStringLiteral("TargetRoomTemperature")), QStringLiteral("21.5 °C"));
        sim.clearRequests();
        clickRow(QStringLiteral("TargetRoomTemperature"));
        waitForWheel();
        QCOMPARE(window->find(QStringLiteral("pickerWheel"))->property("currentIndex").toInt(), 21 - 15);
        saveBoth(QStringLiteral("settings_number_picker"));
        key(Qt::Key_Return);
        QTRY_VERIFY(!window->find(QStringLiteral("pickerWheel")));
        QTest::qWait(200); // a short wait: the unchanged value must not be sent
        QVERIFY(!core().isLoading());
        QCOMPARE(posts("/api/Command/").size(), 0);

        clickRow(QStringLiteral("TargetRoomTemperature"));
        waitForWheel();
        // The mouse wheel turns it one entry per notch.
        QQuickItem *wheel = window->find(QStringLiteral("pickerWheel"));
        const QPoint centre = wheel->mapToScene(QPointF(wheel->width() / 2, wheel->height() / 2)).toPoint();
        QWheelEvent notch(centre, window->window().mapToGlobal(centre), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window->window(), &notch);
        QTRY_COMPARE(wheel->property("currentIndex").toInt(), 22 - 15);
        QTRY_COMPARE(uitest::wheelShows(wheel), QStringLiteral("22 °C"));
        key(Qt::Key_Return);
        waitUntilReady();
        QCOMPARE(posts("/api/Command/").size(), 1);
        QVERIFY(posts("/api/Command/").first().body.contains("\"Value\":22.0"));
        QTRY_COMPARE(rowValue(QStringLiteral("TargetRoomTemperature")), QStringLiteral("22.0 °C"));
    }

    // The name row shows the stored name: after a cancelled dialog and after a change the
    // unit refused, the typed text is not shown as if saved.
    void nameRowShowsTheStoredName() {
        openSettings(wohnzimmer, 0);
        clickRow(QStringLiteral("Name"));
        QTRY_VERIFY(window->find(QStringLiteral("textChangeField")));
        window->type(QStringLiteral("textChangeField"), QStringLiteral("Wohnen Süd"));
        key(Qt::Key_Return);
        QTRY_VERIFY(window->shows(QStringLiteral("Keine Sonderzeichen und Umlaute erlaubt.")));
        saveBoth(QStringLiteral("settings_name_dialog_invalid"));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!window->find(QStringLiteral("textChangeField")));
        QCOMPARE(rowValue(QStringLiteral("Name")), QStringLiteral("Wohnzimmer"));

        sim.addFault(forcedCommand(wohnzimmer, 4, QStringLiteral("PARA_ACCESS_RES_AccessDenied")));
        clickRow(QStringLiteral("Name"));
        QTRY_VERIFY(window->find(QStringLiteral("textChangeField")));
        window->type(QStringLiteral("textChangeField"), QStringLiteral("Wohnen"));
        key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(messageDialog(), 15000);
        QCOMPARE(messageDialog()->title(), QStringLiteral("Server Fehler"));
        QTRY_COMPARE(window->shownDialogTitle(), QStringLiteral("Server Fehler"));
        messageDialog()->press(0);
        waitUntilReady();
        QTRY_COMPARE(rowValue(QStringLiteral("Name")), QStringLiteral("Wohnzimmer"));
    }

    // Several units: the hint, no removal, the progress of each unit under the loading
    // text, back refused meanwhile, and the summary naming the unit that did not take it.
    void changeToSeveralUnits() {
        for (const qint64 guid : {wohnzimmer, dachgeschoss, arbeitszimmer})
            state().units()->onPressLongVentilationUnitsIndexForModification(guid, 14675, 0);
        QCOMPARE(state().units()->unitsForModification().size(), 3);
        openSettings(wohnzimmer, 1, true);
        QVERIFY(window->shows(QStringLiteral("Mehrfachauswahl")));
        QVERIFY(window->shows(
            QStringLiteral("Die angezeigten Werte beziehen sich auf das zuerst ausgewählte Gerät.")));
        QVERIFY(!window->shows(QStringLiteral("Gerät löschen")));
        saveBoth(QStringLiteral("settings_multi_selection"));

        // A value none of the three has.
        int target = 3;
        for (const qint64 guid : {wohnzimmer, dachgeschoss, arbeitszimmer})
            target = qMax(target, state().commands()->getFilterLifeByGuid(guid).toInt() + 1);
        target = qMin(target, 12);
        // Its command's replies lack the status: not applied, without a message.
        velsim::Fault noStatus = forcedCommand(dachgeschoss, std::nullopt);
        noStatus.latencyMs = 400;
        sim.addFault(noStatus);
        sim.setCommandDelayMs(600);
        sim.clearRequests();

        const int start = state().commands()->getFilterLifeCurrentVentilationUnit().toInt();
        clickRow(QStringLiteral("FilterLife"));
        waitForWheel();
        key(Qt::Key_Down, target - start);
        key(Qt::Key_Return);
        QTRY_VERIFY(window->find(QStringLiteral("commandProgressList")));
        QTRY_COMPARE(window->find(QStringLiteral("commandProgressList"))->property("count").toInt(), 3);
        QVERIFY(!window->navigator().maybePop());
        QVERIFY(window->settle());
        saveBoth(QStringLiteral("settings_multi_progress"));

        QTRY_VERIFY_WITH_TIMEOUT(messageDialog(), 20000);
        QCOMPARE(messageDialog()->title(), QStringLiteral("Vorgang fehlgeschlagen"));
        QCOMPARE(messageDialog()->text(),
                 QStringLiteral("Änderungen an folgenden Geräten war nicht erfolgreich: Dachgeschoß"));
        QTRY_COMPARE(window->shownDialogTitle(), QStringLiteral("Vorgang fehlgeschlagen"));
        QCOMPARE(window->shownDialogText(),
                 QStringLiteral("Änderungen an folgenden Geräten war nicht erfolgreich: Dachgeschoß"));
        saveBoth(QStringLiteral("settings_multi_summary"));
        messageDialog()->press(0);
        waitUntilReady();
        sim.setCommandDelayMs(250);
        QCOMPARE(simValue(wohnzimmer, "FilterStandzeitGeraet"), QString::number(target));
        QCOMPARE(simValue(arbeitszimmer, "FilterStandzeitGeraet"), QString::number(target));
        QVERIFY(simValue(dachgeschoss, "FilterStandzeitGeraet") != QString::number(target));
        QTRY_COMPARE(rowValue(QStringLiteral("FilterLife")), QStringLiteral("%1 Monate").arg(target));
        state().units()->clearUnitsForModification();
    }

    // The list keeps its position through a change and its loading display.
    void scrollPositionIsKept() {
        openSettings(wohnzimmer, 1);
        QQuickItem *airLevel = row(QStringLiteral("AirLevelShiftLS2"));
        QVERIFY(airLevel);
        const qreal end = list()->property("contentHeight").toReal() - list()->height();
        list()->setProperty("contentY", qMin(airLevel->y() - 200, end - 40));
        QVERIFY(window->settle());
        const qreal position = list()->property("contentY").toReal();
        QVERIFY(position > 100);
        window->click(airLevel);
        waitForWheel();
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QTRY_VERIFY(core().isLoading());
        waitUntilReady();
        QTRY_VERIFY(list());
        QCOMPARE(list()->property("contentY").toReal(), position);
    }

    // The filter reset asks first and is always sent.
    void filterResetIsConfirmed() {
        openSettings(wohnzimmer, 0);
        sim.clearRequests();
        clickRow(QStringLiteral("FilterChange"));
        QTRY_VERIFY(messageDialog());
        QCOMPARE(messageDialog()->title(), QStringLiteral("Filterstand zurücksetzen"));
        QTRY_COMPARE(window->shownDialogTitle(), QStringLiteral("Filterstand zurücksetzen"));
        saveBoth(QStringLiteral("settings_filter_confirmation"));
        messageDialog()->press(1);
        waitUntilReady();
        QCOMPARE(posts("/api/Command/").size(), 1);
        QCOMPARE(window->topPage(), QStringLiteral("/SettingsPage"));
    }

    // A program that did not load: the load error dialog, closed only by its button.
    void programLoadError() {
        openSettings(dachgeschoss, 1);
        core().currentVentilationUnit()->operationMode->setInteger(3);
        core().notifyListeners();
        QTRY_VERIFY(row(QStringLiteral("VentilationTimeProgram")));
        clickRow(QStringLiteral("VentilationTimeProgram"));
        QTRY_VERIFY(!window->visibleTexts().filter(QStringLiteral("Leeres Zeitprogramm")).isEmpty());
        QVERIFY(window->shows(QStringLiteral("Fehler beim Laden des Zeitprogramms")));
        saveBoth(QStringLiteral("timeswitch_load_error"));
        key(Qt::Key_Escape);
        QTest::mouseClick(&window->window(), Qt::LeftButton, {}, QPoint(20, 300));
        QTest::qWait(100); // a short wait: neither may close the dialog
        QVERIFY(window->navigator().top()->isDialog());
        QCOMPARE(window->shownDialogTitle(), QStringLiteral("Fehler beim Laden des Zeitprogramms"));
        key(Qt::Key_Return);
        QTRY_VERIFY(!window->navigator().top()->isDialog());
        QTRY_VERIFY(!window->dialogShown());
        QCOMPARE(window->topPage(), QStringLiteral("/SettingsPage"));
    }

    // Editing: the way from the settings page to one switch point, a new start time sent
    // and shown, and the switch point deleted.
    void editAProgram() {
        openSettings(wohnzimmer, 1);
        clickRow(QStringLiteral("VentilationTimeProgram"));
        QVERIFY(window->waitForPage(QStringLiteral("/TimeSwitchSettingCopyPage")));
        saveBoth(QStringLiteral("timeswitch_setting_copy"));
        window->click(QStringLiteral("editProgram"));
        QVERIFY(window->waitForPage(QStringLiteral("TimeSwitchWeekdayPage")));
        QVERIFY(window->shows(QStringLiteral("Bearbeite Schaltuhr")));
        QVERIFY(window->shows(QStringLiteral("Sonntag")));
        saveBoth(QStringLiteral("timeswitch_weekdays_edit"));
        window->click(QStringLiteral("day_1"));
        QVERIFY(window->waitForPage(QStringLiteral("TimeSwitchDisplayDetailPage")));
        QVERIFY(window->shows(QStringLiteral("Montag")));
        saveBoth(QStringLiteral("timeswitch_day_edit"));

        const int points = state().programs()->switchPoints()->rowCount();
        QVERIFY(points > 1);
        window->click(QStringLiteral("switchPoint_0"));
        QVERIFY(window->waitForPage(QStringLiteral("/TimeSwitchSettingPage")));
        QVERIFY(window->shows(QStringLiteral("Montag - Schaltpunkt 1")));
        saveBoth(QStringLiteral("timeswitch_switch_point"));

        const int hour = state().programs()->getSelectedSwitchPointTimeHourCurrentVentilationUnit();
        const int minute = state().programs()->getSelectedSwitchPointTimeMinuteCurrentVentilationUnit();
        sim.clearRequests();
        window->click(QStringLiteral("switchPointTimeRow"));
        waitForWheel("hourWheel");
        saveBoth(QStringLiteral("timeswitch_time_picker"));
        key(Qt::Key_Down);
        QTRY_COMPARE(uitest::wheelShows(window->find(QStringLiteral("hourWheel"))),
                     QStringLiteral("%1").arg((hour + 1) % 24, 2, 10, QLatin1Char('0')));
        key(Qt::Key_Return);
        waitUntilReady();
        QCOMPARE(posts("/TimeProgram/").size(), 1);
        const QString expected = QStringLiteral("%1:%2 Uhr")
                                     .arg((hour + 1) % 24, 2, 10, QLatin1Char('0'))
                                     .arg(minute, 2, 10, QLatin1Char('0'));
        QTRY_VERIFY(window->shows(expected));
        // The unit took it: a short confirmation, gone after a moment.
        QTRY_VERIFY(window->shows(QStringLiteral("Änderungen übernommen")));
        saveBoth(QStringLiteral("timeswitch_switch_point_saved"));
        QTRY_VERIFY_WITH_TIMEOUT(!window->shows(QStringLiteral("Änderungen übernommen")), 5000);

        // Back on the day page the switch point is forgotten.
        key(Qt::Key_Escape);
        QVERIFY(window->waitForPage(QStringLiteral("TimeSwitchDisplayDetailPage")));
        QTRY_COMPARE(state().programs()->selectedSwitchPointIndexOrNone(), -1);

        window->click(QStringLiteral("switchPoint_1"));
        QVERIFY(window->waitForPage(QStringLiteral("/TimeSwitchSettingPage")));
        sim.clearRequests();
        window->click(QStringLiteral("deleteSwitchPointButton"));
        QTRY_VERIFY(messageDialog());
        QCOMPARE(messageDialog()->title(), QStringLiteral("Schaltpunkt löschen"));
        QTRY_COMPARE(window->shownDialogTitle(), QStringLiteral("Schaltpunkt löschen"));
        messageDialog()->press(1);
        QVERIFY(window->waitForPage(QStringLiteral("TimeSwitchDisplayDetailPage")));
        waitUntilReady();
        QCOMPARE(posts("/TimeProgram/").size(), 1);
        QVERIFY(posts("/TimeProgram/").first().body.contains("\"active\": false"));
        QTRY_COMPARE(core().currentVentilationUnit()->timeProgram->at(1).switchPoints.at(1).active,
                     std::optional<bool>(false));
        // The day page shows the switch point unused.
        QTRY_COMPARE(window->find(QStringLiteral("switchPoint_1"))->property("detail").toString(),
                     QStringLiteral("unbelegt"));
        QVERIFY(!window->find(QStringLiteral("switchPoint_1"))->property("selected").toBool());
    }

    // Display: the weekday page of the current values page; switch points do nothing.
    void displayAProgram() {
        openSettings(arbeitszimmer, 1);
        state().programs()->setIsVentilationTimeProgram(false);
        window->navigator().push(QStringLiteral("TimeSwitchWeekdayPage"), false);
        QVERIFY(window->waitForPage(QStringLiteral("TimeSwitchWeekdayPage")));
        QVERIFY(window->shows(QStringLiteral("Anzeige Schaltuhr")));
        window->click(QStringLiteral("day_6"));
        QVERIFY(window->waitForPage(QStringLiteral("TimeSwitchDisplayDetailPage")));
        QVERIFY(window->shows(QStringLiteral("Samstag")));
        QVERIFY(window->shows(QStringLiteral("08:00")));
        saveBoth(QStringLiteral("timeswitch_day_display_damper"));
        const int depth = window->navigator().depth();
        window->click(QStringLiteral("switchPoint_0"));
        QTest::qWait(200); // a short wait: the click must open nothing
        QCOMPARE(window->navigator().depth(), depth);
        QCOMPARE(state().programs()->selectedSwitchPointIndexOrNone(), -1);
    }

    // Copying: the days in the order they were marked, back on "Schaltuhr" afterwards, and
    // no marks on the next visit.
    void copyADay() {
        openSettings(wohnzimmer, 1);
        clickRow(QStringLiteral("VentilationTimeProgram"));
        QVERIFY(window->waitForPage(QStringLiteral("/TimeSwitchSettingCopyPage")));
        window->click(QStringLiteral("copyProgram"));
        QVERIFY(window->waitForPage(QStringLiteral("/TimeSwitchCopySourcePage")));
        saveBoth(QStringLiteral("timeswitch_copy_source"));
        window->click(QStringLiteral("source_1"));
        QVERIFY(window->waitForPage(QStringLiteral("/TimeSwitchCopyDestinationPage")));
        QVERIFY(window->shows(QStringLiteral("Montag, kopieren nach")));
        // Nothing marked: "Kopieren" does nothing.
        window->click(QStringLiteral("copyButton"));
        QTest::qWait(100); // a short wait: the button must do nothing
        QCOMPARE(window->topPage(), QStringLiteral("/TimeSwitchCopyDestinationPage"));
        // It reads as disabled, and its text stays readable (contrast at least 3:1).
        QQuickItem *copyButton = window->find(QStringLiteral("copyButton"));
        QVERIFY(!copyButton->isEnabled());
        const auto colourOf = [&](const char *part) {
            auto *item = copyButton->property(part).value<QQuickItem *>();
            return item ? item->property("color").value<QColor>() : QColor();
        };
        QVERIFY2(contrast(colourOf("contentItem"), colourOf("background")) >= 3.0,
                 qPrintable(QString::number(contrast(colourOf("contentItem"), colourOf("background")))));
        saveBoth(QStringLiteral("timeswitch_copy_destination_disabled"));
        window->click(QStringLiteral("destination_3"));
        window->click(QStringLiteral("destination_2"));
        QTRY_COMPARE(state().programs()->selectedWeekdayDestinationList(), (QVariantList{3, 2}));
        QTRY_COMPARE(shownDestinations(), (QList<int>{2, 3}));
        QVERIFY(window->find(QStringLiteral("copyButton"))->isEnabled());
        saveBoth(QStringLiteral("timeswitch_copy_destination"));
        sim.clearRequests();
        window->click(QStringLiteral("copyButton"));
        QVERIFY(window->waitForPage(QStringLiteral("/TimeSwitchSettingCopyPage"), 15000));
        waitUntilReady();
        QTRY_VERIFY(window->shows(QStringLiteral("Änderungen übernommen")));
        saveBoth(QStringLiteral("timeswitch_copied"));
        QCOMPARE(posts("/TimeProgram/").size(), 1);
        const QByteArray body = posts("/TimeProgram/").first().body;
        QVERIFY2(body.startsWith("{\"3\":{") && body.contains(",\"2\":{"), body.constData());

        window->click(QStringLiteral("copyProgram"));
        QVERIFY(window->waitForPage(QStringLiteral("/TimeSwitchCopySourcePage")));
        window->click(QStringLiteral("source_2"));
        QVERIFY(window->waitForPage(QStringLiteral("/TimeSwitchCopyDestinationPage")));
        QVERIFY(state().programs()->selectedWeekdayDestinations().isEmpty());
        QCOMPARE(shownDestinations(), QList<int>{});
        QVERIFY(!window->find(QStringLiteral("copyButton"))->isEnabled());
    }

    // Last, as it changes the account: the removal asks, unpairs and opens the start page.
    void removeTheUnit() {
        openSettings(dachgeschoss, 0);
        QVERIFY(row(QStringLiteral("RemoveUnit")));
        clickRow(QStringLiteral("RemoveUnit"));
        QTRY_VERIFY(messageDialog());
        QCOMPARE(messageDialog()->title(), QStringLiteral("Gerät löschen"));
        QTRY_COMPARE(window->shownDialogTitle(), QStringLiteral("Gerät löschen"));
        messageDialog()->press(1);
        QVERIFY(window->waitForPage(QStringLiteral("/HomePage"), 15000));
        waitUntilReady();
        QVERIFY(!sim.accountUnits(QStringLiteral("demo@vel.example")).contains(int(dachgeschoss)));
        QCOMPARE(window->navigator().depth(), 1);
        // The home page lists the others, not the removed one.
        QTRY_VERIFY(window->find(QStringLiteral("card_%1").arg(wohnzimmer)));
        QTRY_VERIFY(!window->shows(QStringLiteral("Dachgeschoß")));
    }
};

// Supplies main() with the application object and runs the private slots. The .moc include after
// it is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestUiSettings)
#include "tst_ui_settings.moc"
