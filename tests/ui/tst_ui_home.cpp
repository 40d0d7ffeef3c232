// The home page in the real app against the simulator's demo world: the three card looks
// and the rules of the multi-selection (long press, right click, select-all, settings),
// sorting, the error filter, search and reload, the update-necessary row with its delete
// question, and pictures of each state at 1280x720 and 1920x1080.

#include "unit_pages_ui.h"

#include "change_notifier/home_list_model.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>

using namespace uitest;

namespace {

QStringList listedNames(AppWindow &window) {
    HomeListModel *model = window.state().units()->homeList();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->data(model->index(row), HomeListModel::NameRole).toString();
    return names;
}

// The rows of the model as the list shows them: "guid name" for a card, the guid alone for
// a row without a card (an update row, a failed row).
QStringList modelRows(AppWindow &window) {
    HomeListModel *model = window.state().units()->homeList();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        const QString guid = model->data(index, HomeListModel::GuidRole).toString();
        const bool card = !model->data(index, HomeListModel::UpdateNecessaryRole).toBool() &&
                          model->data(index, HomeListModel::LoadFailureTextRole).toString().isEmpty();
        rows << (card ? guid + u' ' + model->data(index, HomeListModel::NameRole).toString() : guid);
    }
    return rows;
}

// The rows on screen, top to bottom, in the form of modelRows (a card's name as it shows it).
QStringList shownRows(AppWindow &window) {
    QQuickItem *list = findVisible(window, QStringLiteral("ventilationUnitList"));
    if (!list)
        return {QStringLiteral("<no list>")};
    QList<QPair<qreal, QString>> rows;
    for (QQuickItem *row : list->property("contentItem").value<QQuickItem *>()->childItems()) {
        if (!shownOnScreen(row) || row->height() <= 0)
            continue;
        const QRectF box = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
        if (box.bottom() <= 0 || box.top() >= list->height())
            continue;
        const QList<QQuickItem *> units = findItems(row, [](QQuickItem *item) {
            const QString name = item->objectName();
            return name.startsWith(QLatin1String("card_")) || name.startsWith(QLatin1String("updateRow_")) ||
                   name.startsWith(QLatin1String("failedRow_"));
        });
        if (units.isEmpty())
            continue; // the search row above the units
        const QString name = units.first()->objectName();
        QString shown = name.mid(name.indexOf(u'_') + 1);
        if (name.startsWith(QLatin1String("card_"))) {
            QList<QQuickItem *> labels;
            collectNamed(units.first(), QStringLiteral("cardName"), labels);
            shown += u' ' + (labels.isEmpty() ? QStringLiteral("<no name>")
                                              : labels.first()->property("text").toString());
        }
        rows.append({box.top(), shown});
    }
    std::sort(rows.begin(), rows.end());
    QStringList texts;
    for (const auto &row : rows)
        texts << row.second;
    return texts;
}

// Empty when the list, standing at its top, shows the model's first rows in its order;
// otherwise both, for the failure message.
QString listMismatch(AppWindow &window) {
    const QStringList shown = shownRows(window);
    const QStringList rows = modelRows(window);
    if (shown.size() >= std::min<qsizetype>(3, rows.size()) && shown == rows.mid(0, shown.size()))
        return QString();
    return QStringLiteral("shown: ") + shown.join(QStringLiteral(", ")) + QStringLiteral(" | model: ") +
           rows.join(QStringLiteral(", "));
}

bool shownSelected(AppWindow &window, qint64 guid) {
    QQuickItem *card = findVisible(window, QStringLiteral("card_%1").arg(guid));
    return card && card->property("isSelected").toBool();
}

QList<qint64> selection(AppWindow &window) {
    return window.state().units()->unitsForModification();
}

} // namespace

class TestUiHome : public QObject {
    Q_OBJECT

    TestApp m_app;
    velsim::Simulator &m_sim = m_app.sim;

    AppWindow &window() { return m_app.window(); }

    // The demo account on a fresh home page; three more Vel50 get Wohnzimmer's equipment
    // word: Dachgeschoß (online), Keller (offline) and Gästezimmer (firmware too old).
    void openHome(QSize size = QSize(1280, 720)) {
        for (const int guid : {10102, 10106, 10108})
            QVERIFY(m_sim.setUnitParameter(guid, QStringLiteral("FeatureWord"), 159));
        window().window().resize(size);
        m_app.signIn(QStringLiteral("demo@vel.example"), 0, QStringLiteral("/HomePage"));
        QTRY_VERIFY(findVisible(window(), QStringLiteral("card_10101")));
        QVERIFY(window().settle()); // pictures load asynchronously
    }

private slots:
    void initTestCase() { QVERIFY(m_app.start()); }
    void cleanupTestCase() { m_app.stop(); }

    void cardLooksAndSelectionRules() {
        openHome();
        AppWindow &w = window();
        w.saveScreen(QStringLiteral("home_cards_1280"));

        // A unit with too old firmware gets the update row instead of a card.
        QVERIFY(findVisible(w, QStringLiteral("updateRow_10102")));
        QVERIFY(!findVisible(w, QStringLiteral("card_10102")));
        QVERIFY(showsTextContaining(
            w, QStringLiteral("Es ist ein Firmware Update auf der Steuerung/Bedienteil")));
        QVERIFY(showsText(w, QStringLiteral("97 Tage Filterwechsel")));

        // An offline unit cannot be selected: the reason shows over the card for 2 s.
        longPress(w, findVisible(w, QStringLiteral("card_10106")));
        QVERIFY(selection(w).isEmpty());
        QTRY_VERIFY(
            showsText(w, QStringLiteral("Geräte, die nicht online sind, können nicht geändert werden.")));
        w.saveScreen(QStringLiteral("home_offline_overlay"));
        QTRY_VERIFY_WITH_TIMEOUT(
            !showsText(w, QStringLiteral("Geräte, die nicht online sind, können nicht geändert werden.")),
            4000);

        // Press and hold selects; the floating buttons appear.
        QVERIFY(!findVisible(w, QStringLiteral("selectAllButton")));
        longPress(w, findVisible(w, QStringLiteral("card_10101")));
        QCOMPARE(selection(w), QList<qint64>{10101});
        QTRY_VERIFY(findVisible(w, QStringLiteral("selectAllButton")));
        QVERIFY(shownSelected(w, 10101));
        QVERIFY(w.settle());
        w.saveScreen(QStringLiteral("home_selection_started"));

        // A right click on a unit of another type says why it cannot join.
        QQuickItem *list = findVisible(w, QStringLiteral("ventilationUnitList"));
        scrollIntoView(list, findVisible(w, QStringLiteral("card_10103")));
        click(w, findVisible(w, QStringLiteral("card_10103")), Qt::RightButton);
        QTRY_VERIFY(
            showsTextContaining(w, QStringLiteral("Es können nur Geräte desselben Typs und Ausstattung")));
        QCOMPARE(selection(w), QList<qint64>{10101});

        // Select-all takes Dachgeschoß, but not the offline Keller nor Gästezimmer, whose
        // firmware is too old, though all share the type and equipment.
        click(w, findVisible(w, QStringLiteral("selectAllButton")));
        QCOMPARE(selection(w), (QList<qint64>{10101, 10108}));
        QVERIFY(findVisible(w, QStringLiteral("card_10101"))->property("isSelected").toBool());
        QTRY_VERIFY(shownSelected(w, 10108));
        QVERIFY(!shownSelected(w, 10106));
        QVERIFY(findVisible(w, QStringLiteral("card_10103"))->property("muted").toBool());
        QVERIFY(!findVisible(w, QStringLiteral("card_10106"))->property("muted").toBool());
        // The overlay of the right click goes by itself.
        QTRY_VERIFY_WITH_TIMEOUT(
            !showsTextContaining(w, QStringLiteral("Es können nur Geräte desselben Typs und Ausstattung")),
            5000);
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QTest::mouseMove(&w.window(), QPoint(20, 700));
        QVERIFY(w.settle());
        w.saveScreen(QStringLiteral("home_multiselection_1280"));

        // Settings for the selection: the first selected unit, in multi-selection mode.
        click(w, findVisible(w, QStringLiteral("selectionSettingsButton")));
        QCOMPARE(w.navigator().routes().last(), QStringLiteral("/SettingsPage"));
        QCOMPARE(w.navigator().top()->argument(), QVariant(true));
        QCOMPARE(*w.state().core().currentVentilationUnit()->guid, qint64(10101));
        QVERIFY(w.waitForPage(QStringLiteral("/SettingsPage")));
        QTRY_VERIFY(showsText(w, QStringLiteral("Mehrfachauswahl")));
        w.navigator().pop();
        QTRY_VERIFY(findVisible(w, QStringLiteral("selectAllButton")));
        QVERIFY(w.settle()); // the page's way back in

        // The second press of select-all gives them back; the buttons go.
        click(w, findVisible(w, QStringLiteral("selectAllButton")));
        QVERIFY(selection(w).isEmpty());
        QTRY_VERIFY(!findVisible(w, QStringLiteral("selectAllButton")));
        QVERIFY(!shownSelected(w, 10101));
        QVERIFY(!shownSelected(w, 10108));

        // A tap on a card opens it and ends a selection.
        scrollIntoView(list, findVisible(w, QStringLiteral("card_10101")));
        longPress(w, findVisible(w, QStringLiteral("card_10101")));
        QCOMPARE(selection(w).size(), 1);
        scrollIntoView(list, findVisible(w, QStringLiteral("card_10103")));
        click(w, findVisible(w, QStringLiteral("card_10103")));
        QTRY_COMPARE(w.navigator().routes().last(), QStringLiteral("/CurrentValuesPage"));
        QVERIFY(selection(w).isEmpty());
        QCOMPARE(*w.state().core().currentVentilationUnit()->guid, qint64(10103));
        QVERIFY(w.waitForPage(QStringLiteral("/CurrentValuesPage")));
        QTRY_VERIFY(showsText(w, QStringLiteral("Küche")));
    }

    void sortFilterSearchAndReload() {
        openHome();
        AppWindow &w = window();
        // The page opens at its top: the search row is not scrolled under the app bar.
        auto *list = findVisible(w, QStringLiteral("ventilationUnitList"));
        QVERIFY(list);
        QTRY_VERIFY(findVisible(w, QStringLiteral("searchField")));
        QVERIFY(list->property("atYBeginning").toBool());
        const QPointF fieldTop =
            findVisible(w, QStringLiteral("searchField"))->mapToItem(list, QPointF(0, 0));
        QVERIFY2(fieldTop.y() >= 8, qPrintable(QString::number(fieldTop.y())));
        const QStringList all = listedNames(w);
        QCOMPARE(all.size(), 8);
        QCOMPARE(listMismatch(w), QString());

        click(w, findVisible(w, QStringLiteral("sortButton")));
        QStringList descending = all;
        std::sort(descending.begin(), descending.end(),
                  [](const QString &a, const QString &b) { return a.toLower() > b.toLower(); });
        QCOMPARE(listedNames(w), descending);
        QTRY_COMPARE(listMismatch(w), QString());
        w.saveScreen(QStringLiteral("home_sorted"));
        click(w, findVisible(w, QStringLiteral("sortButton")));
        QCOMPARE(listedNames(w).first(), QStringLiteral("Arbeitszimmer"));
        QTRY_COMPARE(listMismatch(w), QString());

        // The error filter: units with an error, without recent data or due filters.
        click(w, findVisible(w, QStringLiteral("errorFilterButton")));
        QStringList problems = listedNames(w);
        problems.sort();
        QCOMPARE(problems, (QStringList{"Arbeitszimmer", "Bad oben", "Keller", "Schlafzimmer"}));
        QTRY_COMPARE(listMismatch(w), QString());
        w.saveScreen(QStringLiteral("home_error_filter"));
        click(w, findVisible(w, QStringLiteral("errorFilterButton")));
        QCOMPARE(listedNames(w).size(), 8);
        QTRY_COMPARE(listMismatch(w), QString());

        // Search as the user types, case ignored.
        click(w, findVisible(w, QStringLiteral("searchField")));
        for (const char key : QByteArrayLiteral("ZIMMER"))
            QTest::keyClick(&w.window(), key);
        // Every key reached the field, though the list changed under it after each.
        QCOMPARE(findVisible(w, QStringLiteral("searchField"))->property("text").toString(),
                 QStringLiteral("ZIMMER"));
        QTRY_COMPARE(listedNames(w).size(), 4);
        for (const QString &name : listedNames(w))
            QVERIFY2(name.contains(QStringLiteral("zimmer"), Qt::CaseInsensitive), qPrintable(name));
        QTRY_COMPARE(listMismatch(w), QString());
        w.saveScreen(QStringLiteral("home_search"));

        // The field's × empties the search: every unit again.
        click(w, findVisible(w, QStringLiteral("searchClearButton")));
        QTRY_COMPARE(listedNames(w).size(), 8);
        QCOMPARE(findVisible(w, QStringLiteral("searchField"))->property("text").toString(), QString());
        QTRY_VERIFY(!findVisible(w, QStringLiteral("searchClearButton")));
        QTRY_COMPARE(listMismatch(w), QString());
        click(w, findVisible(w, QStringLiteral("searchField")));
        for (const char key : QByteArrayLiteral("ZIMMER"))
            QTest::keyClick(&w.window(), key);
        QTRY_COMPARE(listedNames(w).size(), 4);

        // Reload: the list from the cloud again (the loading text meanwhile), the search
        // text cleared.
        m_sim.setLatencyMs(300);
        click(w, findVisible(w, QStringLiteral("reloadButton")));
        QTRY_VERIFY(showsText(w, QStringLiteral("Geräte werden neu geladen...")));
        w.saveScreen(QStringLiteral("home_reloading"));
        m_sim.setLatencyMs(0);
        QTRY_VERIFY_WITH_TIMEOUT(!w.state().isLoading(), 15000);
        QTRY_COMPARE(listedNames(w).size(), 8);
        QCOMPARE(findVisible(w, QStringLiteral("searchField"))->property("text").toString(), QString());
        QTRY_COMPARE(listMismatch(w), QString());
    }

    // A unit reloaded while the list is scrolled (a restart or a notification reloads
    // one): its card shows the new data, the list stays where it was.
    void reloadOfOneUnitKeepsThePosition() {
        openHome();
        AppWindow &w = window();
        QQuickItem *list = findVisible(w, QStringLiteral("ventilationUnitList"));
        list->setProperty("contentY", 260);
        QVERIFY(w.settle());
        const qreal position = list->property("contentY").toReal();
        QVERIFY(position > 200);
        QVERIFY(m_sim.setUnitParameter(10105, QStringLiteral("NameLueftung"), "Bad unten"));
        StateCore &core = w.state().core();
        QVERIFY(core.setCurrentVentilationUnit(core.unitByGuid(10105)));
        waitForTask(w.state().units()->updateVentilationUnitData());
        QTRY_VERIFY(showsText(w, QStringLiteral("Bad unten")));
        QCOMPARE(list->property("contentY").toReal(), position);
        QVERIFY(m_sim.setUnitParameter(10105, QStringLiteral("NameLueftung"), "Bad oben"));
    }

    void updateRowAsksBeforeDeleting() {
        openHome();
        AppWindow &w = window();
        QQuickItem *row = findVisible(w, QStringLiteral("updateRow_10102"));
        QVERIFY(row);
        QList<QQuickItem *> removes;
        collectNamed(row, QStringLiteral("deleteUnit"), removes);
        QCOMPARE(removes.size(), 1);
        click(w, removes.first());
        QTRY_VERIFY(showsText(w, QStringLiteral("Möchten Sie dieses Gerät wirklich entfernen?")));
        w.saveScreen(QStringLiteral("home_delete_question"));
        waitForTask(w.dialogs().pressButton(0));
        QTRY_VERIFY(!showsText(w, QStringLiteral("Möchten Sie dieses Gerät wirklich entfernen?")));
        QCOMPARE(w.state().core().units().size(), 8);
    }

    // A unit whose snapshot fails at a reload: one dialog names it, its card says why,
    // and its reload brings it back once the cloud answers again.
    void failedUnitCard() {
        openHome();
        AppWindow &w = window();
        velsim::Fault broken;
        broken.server = QStringLiteral("cloud");
        broken.pathPattern = QStringLiteral("/api/Snapshot/10101");
        broken.httpStatus = 500;
        m_sim.addFault(broken);

        click(w, findVisible(w, QStringLiteral("reloadButton")));
        QTRY_VERIFY_WITH_TIMEOUT(showsText(w, QStringLiteral("Nicht alle Geräte geladen")), 10000);
        w.saveScreen(QStringLiteral("home_failed_unit_dialog"));
        waitForTask(w.dialogs().pressButton(0));
        QTRY_VERIFY(!w.state().isLoading());
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findVisible(w, QStringLiteral("failedRow_10101"))));
        QList<QQuickItem *> texts;
        collectNamed(row, QStringLiteral("loadFailureText"), texts);
        QCOMPARE(texts.size(), 1);
        QCOMPARE(
            texts.first()->property("text").toString(),
            QStringLiteral("Gerät 10101 konnte nicht geladen werden.\nAnfrage war nicht erfolgreich. Http "
                           "Status Code: 500\n/api/Snapshot/10101"));
        QCOMPARE(listedNames(w).size(), 8);
        w.saveScreen(QStringLiteral("home_failed_unit_card"));

        m_sim.clearFaults();
        QList<QQuickItem *> reloads;
        collectNamed(row, QStringLiteral("reloadFailedUnit"), reloads);
        QCOMPARE(reloads.size(), 1);
        click(w, reloads.first());
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(w, QStringLiteral("card_10101")), 10000);
        QVERIFY(!findVisible(w, QStringLiteral("failedRow_10101")));
        QVERIFY(!w.dialogs().topDialog());
    }

    // Without a mouse: Tab reaches the cards, Space selects, Enter opens.
    void keyboard() {
        openHome();
        AppWindow &w = window();
        click(w, findVisible(w, QStringLiteral("searchField")));
        for (int i = 0;
             i < 8 && !w.window().activeFocusItem()->objectName().startsWith(QLatin1String("card_")); ++i)
            QTest::keyClick(&w.window(), Qt::Key_Tab);
        QCOMPARE(w.window().activeFocusItem()->objectName(), QStringLiteral("card_10101"));
        QTest::keyClick(&w.window(), Qt::Key_Space);
        QCOMPARE(selection(w), QList<qint64>{10101});
        QTRY_VERIFY(shownSelected(w, 10101));
        QVERIFY(w.settle());
        w.saveScreen(QStringLiteral("home_keyboard_focus"));
        QTest::keyClick(&w.window(), Qt::Key_Return);
        QTRY_COMPARE(w.navigator().routes().last(), QStringLiteral("/CurrentValuesPage"));
        QVERIFY(selection(w).isEmpty());
        QVERIFY(w.waitForPage(QStringLiteral("/CurrentValuesPage")));
        QTRY_VERIFY(showsText(w, QStringLiteral("Wohnzimmer")));
    }

    // A warning symbol explains itself in a red tooltip when the mouse rests on it.
    void warningTooltip() {
        openHome();
        AppWindow &w = window();
        QQuickItem *card = findVisible(w, QStringLiteral("card_10106"));
        QList<QQuickItem *> icons;
        collectNamed(card, QStringLiteral("warningOffline"), icons);
        QCOMPARE(icons.size(), 1);
        QTest::mouseMove(&w.window(), centreOf(icons.first()));
        QTRY_VERIFY(showsText(w, QStringLiteral("Daten sind nicht aktuell.")));
        QTRY_COMPARE(
            shownOpacity(textItems(w.window(), QStringLiteral("Daten sind nicht aktuell.")).value(0)),
            1.0); // the tooltip fades in
        w.saveScreen(QStringLiteral("home_warning_tooltip"));
        // A tap on it does not open the unit.
        click(w, icons.first());
        QTest::qWait(200); // a short wait: the tap must not open the unit
        QCOMPARE(w.navigator().routes().last(), QStringLiteral("/HomePage"));
        QTest::mouseMove(&w.window(), QPoint(20, 700));
    }

    // The two hint boxes as other pages show them (the multi-selection hint appears for an
    // account's first sign-in on this machine); the close button asks to close.
    void hintBoxes() {
        AppWindow &w = window();
        w.navigator().pushAndRemoveAll(QStringLiteral("/HomePage"));
        QQmlComponent component(qmlEngine(&w.root()));
        component.setData(
            "import QtQuick\nimport Vel\nRectangle {\n color: \"white\"; anchors.fill: parent\n"
            " property int closed: 0\n"
            " Column { anchors.centerIn: parent; width: 640; spacing: 24\n"
            "  VelDescInfoTooltip { width: parent.width; onCloseRequested: parent.parent.closed++ }\n"
            "  VelInfoForChangeMultipleDevices { width: parent.width } } }",
            QUrl());
        std::unique_ptr<QQuickItem> boxes(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(boxes, qPrintable(component.errorString()));
        boxes->setParentItem(w.window().contentItem());
        boxes->setZ(100);
        QTRY_VERIFY(showsText(w, QStringLiteral("Mehrfachauswahl")));
        QVERIFY(showsText(
            w, QStringLiteral("Die angezeigten Werte beziehen sich auf das zuerst ausgewählte Gerät.")));
        w.saveScreen(QStringLiteral("hint_boxes"));
        click(w, findVisible(w, QStringLiteral("closeMultiSelectionHint")));
        QCOMPARE(boxes->property("closed").toInt(), 1);
    }

    void wideWindow() {
        openHome(QSize(1920, 1080));
        AppWindow &w = window();
        longPress(w, findVisible(w, QStringLiteral("card_10101")));
        click(w, findVisible(w, QStringLiteral("selectAllButton")));
        QCOMPARE(selection(w).size(), 2);
        QTRY_VERIFY(shownSelected(w, 10101) && shownSelected(w, 10108));
        w.saveScreen(QStringLiteral("home_multiselection_1920"));
        w.state().units()->clearUnitsForModification();
        QTRY_VERIFY(!findVisible(w, QStringLiteral("selectAllButton")));
        QVERIFY(w.settle());
        w.saveScreen(QStringLiteral("home_cards_1920"));
    }

    // Without a signed-in user the page says so and offers the way back.
    void noUser() {
        AppWindow &w = window();
        w.window().resize(1280, 720);
        w.state().core().signOut();
        w.navigator().pushAndRemoveAll(QStringLiteral("/HomePage"));
        QTRY_VERIFY(showsText(w, QStringLiteral("Keine Daten vorhanden...")));
        QVERIFY(showsText(w, QStringLiteral("Zurück")));
        w.saveScreen(QStringLiteral("home_no_data"));
    }
};

QTEST_MAIN(TestUiHome)
#include "tst_ui_home.moc"
