// The discovery and pairing pages in the running app against the simulator's demo world with
// its LAN units on 127.0.0.21-26: the whole automatic pairing from "Suche starten" to the
// start page, the already-paired tick, the firmware and unknown-device dialogs, the help
// pages with the control-panel choice, manual pairing with a token, and a notification
// handed over by a later start opening the device error page.

#include "unit_pages_ui.h"

#include "change_notifier/discovery_part.h"
#include "change_notifier/pairing_part.h"
#include "instance_channel.h"
#include "pairing_presenters.h"

#include <QFile>
#include <QUdpSocket>
#include <QtEndian>

using namespace uitest;

namespace {

const QString empty = QStringLiteral("empty@vel.example");

// LAN requests the simulator received, as "<address><path> <body>".
QStringList lanRequests(const velsim::Simulator &sim) {
    QStringList lines;
    for (const velsim::RecordedRequest &request : sim.requests()) {
        if (request.server == QLatin1String("lan"))
            lines << (request.localAddress.toString() + QString::fromLatin1(request.path) + QLatin1Char(' ') +
                      QString::fromUtf8(request.body))
                         .trimmed();
    }
    return lines;
}

int cloudRequests(const velsim::Simulator &sim, const QByteArray &path) {
    int count = 0;
    for (const velsim::RecordedRequest &request : sim.requests())
        count += request.server == QLatin1String("cloud") && request.path == path;
    return count;
}

QString unitName(velsim::Simulator &sim, int guid) {
    const auto value = sim.unitParameter(guid, QStringLiteral("UnitName"));
    return value ? QString::fromStdString(value->get<std::string>()) : QString();
}

// The rows of the found-unit list now on screen.
QList<QQuickItem *> foundRows(AppWindow &window) {
    return findItems(window.window().contentItem(), [](QQuickItem *item) {
        return item->objectName().startsWith(QLatin1String("foundUnit_"));
    });
}

QQuickItem *rowWithSerial(AppWindow &window, const QString &serial) {
    for (QQuickItem *row : foundRows(window)) {
        if (row->property("serialNumber").toString() == serial)
            return row;
    }
    return nullptr;
}

// A mark (check or warning sign) of a row, when it is drawn.
bool rowShows(QQuickItem *row, const QString &mark) {
    QList<QQuickItem *> found;
    collectNamed(row, mark, found);
    return !found.isEmpty() && shownOnScreen(found.first());
}

// The text items of a row that show exactly `text`.
QList<QQuickItem *> textItemsShowing(QQuickItem *item, const QString &text) {
    QList<QQuickItem *> found;
    if (item->property("textFormat").isValid() && item->property("text").toString() == text)
        found << item;
    for (QQuickItem *child : item->childItems())
        found << textItemsShowing(child, text);
    return found;
}

struct ChoiceLayout {
    int columns = 0;
    bool stacked = false;
    double pictureWidth = 0;
};

} // namespace

class TestUiPairing : public QObject {
    Q_OBJECT

    TestApp app;
    velsim::Simulator &sim = app.sim;
    AppWindow *window = nullptr;

    void setUnitAnswers(const QString &address, bool answers) {
        QVERIFY(sim.setLanUnitOptions(QHostAddress(address), {{"answersDiscovery", answers}}));
    }

    // Pictures of the window as it is now, at 1280x720 and at 1920x1080.
    void shoot(const QString &name) {
        QVERIFY(window->resizeTo(QSize(1920, 1080)));
        window->saveScreen(name + QStringLiteral("_1920"));
        QVERIFY(window->resizeTo(QSize(1280, 720)));
        window->saveScreen(name + QStringLiteral("_1280"));
    }

    void openSearchPage() {
        window->navigator().pushAndRemoveAll(QStringLiteral("/FindDevicesLocalNetworkPage"));
        QVERIFY(window->waitForPage(QStringLiteral("/FindDevicesLocalNetworkPage")));
    }

    // "Suche starten" on the search page; the list opens at once and fills.
    void searchAndWaitFor(int rows) {
        QTRY_VERIFY(findVisible(*window, QStringLiteral("startSearchButton")));
        click(*window, findVisible(*window, QStringLiteral("startSearchButton")));
        QVERIFY(window->waitForPage(QStringLiteral("/SelectFoundedDevicePage")));
        QTRY_COMPARE_WITH_TIMEOUT(foundRows(*window).size(), rows, 5000);
    }

    // How the control-panel choices stand in a window of that width.
    ChoiceLayout choiceLayoutAt(int width) {
        if (!window->resizeTo(QSize(width, 720)))
            qWarning("the window did not settle at width %d", width);
        QQuickItem *grid = findVisible(*window, QStringLiteral("controlPanelChoices"));
        QQuickItem *first = findVisible(*window, QStringLiteral("controlPanel_0"));
        QQuickItem *second = findVisible(*window, QStringLiteral("controlPanel_1"));
        QQuickItem *picture = findVisible(*window, QStringLiteral("controlPanelPicture"));
        ChoiceLayout layout;
        layout.columns = grid ? grid->property("columns").toInt() : -1;
        layout.stacked = first && second && second->y() > first->y();
        layout.pictureWidth = picture ? picture->width() : -1;
        return layout;
    }

    // The page stack and the text of an open dialog, for failure messages.
    QString stackText() {
        VelDialogModel *dialog = window->dialogs().topDialog();
        return window->navigator().routes().join(',') +
               (dialog ? QStringLiteral(" | ") + dialog->title() + QStringLiteral(": ") + dialog->text()
                       : QString());
    }

    // Clicks an item once the page has laid itself out after the last change.
    void clickSettled(const QString &name) {
        QTRY_VERIFY2(findVisible(*window, name), qPrintable(name));
        QVERIFY(window->settle());
        click(*window, findVisible(*window, name));
    }

    void pressDialogButton(int index) {
        QTRY_VERIFY(window->dialogs().topDialog());
        window->dialogs().topDialog()->press(index);
        QTRY_VERIFY(!window->dialogs().topDialog());
    }

private slots:
    void initTestCase() {
        QVERIFY(app.startSimulator({.lan = true, .documents = true}));
        // The unknown product answers only in its own test: its dialog would cover every page.
        setUnitAnswers(QStringLiteral("127.0.0.24"), false);
        QVERIFY(app.startApp());
        window = &app.window();
        // An account without units starts on the search page.
        app.signIn(empty, 0, window->state().units()->getCorrectStartPage());
        QVERIFY(window->waitForPage(QStringLiteral("/FindDevicesLocalNetworkPage")));
    }

    void searchPage() {
        QTRY_VERIFY(showsText(*window, QStringLiteral("Suche nach Lüftungsgeräten im lokalen Netzwerk")));
        QVERIFY(
            showsText(*window, QStringLiteral("Stellen Sie sicher, dass sich das Gerät im gleichen lokalen "
                                              "Netzwerk befindet wie das mobile Endgerät.")));
        QVERIFY(showsText(*window, QStringLiteral("Suche starten")));
        QVERIFY(showsText(*window, QStringLiteral("Gerät manuell verbinden")));
        QVERIFY(showsText(*window, QStringLiteral("Lüftungsgerät koppeln")));
        shoot(QStringLiteral("pairing_search"));
    }

    // "Gerät manuell verbinden" leads to the control-panel choice, which stands side by
    // side only in windows wider than 700.
    void controlPanelChoice() {
        click(*window, findVisible(*window, QStringLiteral("manualConnectLink")));
        QVERIFY(window->waitForPage(QStringLiteral("/HelpPairingSelectBDEPage")));
        QTRY_VERIFY(showsText(*window, QStringLiteral("Bedienteil auswählen")));
        QVERIFY(showsText(*window, QStringLiteral("Bedienteil Mini oder kein Bedienteil")));
        QVERIFY(showsText(*window, QStringLiteral("Bedienteil Smart")));
        QVERIFY(showsText(*window, QStringLiteral("Bedienteil Touch")));
        shoot(QStringLiteral("pairing_select_bde"));

        const ChoiceLayout narrow = choiceLayoutAt(700);
        QCOMPARE(narrow.columns, 1);
        QVERIFY(narrow.stacked);
        QCOMPARE(narrow.pictureWidth, 350.0);
        window->saveScreen(QStringLiteral("pairing_select_bde_700"));
        const ChoiceLayout wide = choiceLayoutAt(701);
        QCOMPARE(wide.columns, 3);
        QVERIFY(!wide.stacked);
        QCOMPARE(wide.pictureWidth, 701 / 4.0);
        QVERIFY(window->resizeTo(QSize(1280, 720)));
    }

    void touchPage() {
        click(*window, findVisible(*window, QStringLiteral("controlPanel_2")));
        QVERIFY(window->waitForPage(QStringLiteral("/HelpPairingTouchPage")));
        QTRY_VERIFY(
            showsText(*window, QStringLiteral("Das Bedienteil Touch unterstützt keine App Funktion.")));
        QVERIFY(showsText(*window, QStringLiteral("Bedienteil Touch")));
        QVERIFY(showsText(*window, QStringLiteral("Lüftungsgerät koppeln")));
        shoot(QStringLiteral("pairing_touch"));
        QVERIFY(window->navigator().maybePop());
        QVERIFY(window->waitForPage(QStringLiteral("/HelpPairingSelectBDEPage")));
    }

    // While something loads, the help pages show the loading display in place of their
    // content.
    void helpPagesShowTheLoading_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("content");
        QTest::newRow("control-panel choice") << "/HelpPairingSelectBDEPage"
                                              << "Bedienteil auswählen";
        QTest::newRow("touch") << "/HelpPairingTouchPage"
                               << "Das Bedienteil Touch unterstützt keine App Funktion.";
    }
    void helpPagesShowTheLoading() {
        QFETCH(QString, route);
        QFETCH(QString, content);
        const QStringList before = window->navigator().routes();
        window->navigator().push(route);
        QVERIFY(window->waitForPage(route));
        QTRY_VERIFY(showsText(*window, content));
        window->state().core().setStatusIsLoading(QStringLiteral("Daten werden geladen..."));
        QTRY_VERIFY(showsText(*window, QStringLiteral("Daten werden geladen...")));
        QVERIFY(!showsText(*window, content));
        window->state().core().setStatusIsReady();
        QTRY_VERIFY(showsText(*window, content));
        QVERIFY(window->navigator().maybePop());
        QTRY_COMPARE(window->navigator().routes(), before);
        QVERIFY(window->waitForPage(before.last()));
        QVERIFY(window->settle()); // the way back in
    }

    // The Mini page: its first step is open and links the guide on the document host.
    void miniPageOpensTheGuide() {
        click(*window, findVisible(*window, QStringLiteral("controlPanel_0")));
        QVERIFY(window->waitForPage(QStringLiteral("/HelpPairingMiniPage")));
        QTRY_VERIFY(showsText(*window, QStringLiteral("Bedienteil Mini oder\n kein Bedienteil")));
        QVERIFY(showsText(*window, QStringLiteral("Anleitung anzeigen")));
        QVERIFY(!findVisible(*window, QStringLiteral("tokenField"))); // the token step is closed
        shoot(QStringLiteral("pairing_mini_step1"));
        click(*window, findVisible(*window, QStringLiteral("step_1")));
        QTRY_VERIFY(findVisible(*window, QStringLiteral("tokenField")));
        shoot(QStringLiteral("pairing_mini_step2"));

        click(*window, findVisible(*window, QStringLiteral("step_0")));
        clickSettled(QStringLiteral("guideLink"));
        QTRY_COMPARE(window->topPage(), QStringLiteral("WebViewPage"));
        const QVariantMap argument = window->navigator().top()->argument().toMap();
        QCOMPARE(argument.value("title").toString(), QStringLiteral("Pairing Token generieren"));
        QCOMPARE(argument.value("url").toString(),
                 QStringLiteral("http://%1/Ventaro/Pairing_Token_generieren.pdf").arg(sim.documentHost()));
        QVERIFY(window->waitForPage(QStringLiteral("WebViewPage")));
        QTRY_VERIFY(showsText(*window, QStringLiteral("Pairing Token generieren")));
        window->navigator().popUntil(QStringLiteral("/FindDevicesLocalNetworkPage"));
    }

    // From "Suche starten" to the start page: choose the unit whose four slots are taken,
    // pick another unit type, free one slot, "Koppeln".
    void automaticPairingFromSearchToStartPage() {
        openSearchPage();
        // .21 Neubau, .22 panel, .23 Vel30 (old firmware), .25 Wohnzimmer, .26 Werkstatt.
        searchAndWaitFor(5);
        for (const char *text : {"Lüftungsgerät koppeln", "Gefundene Geräte",
                                 "Wählen Sie das gewünschte Gerät aus:", "Gewünschtes Gerät nicht gefunden?"})
            QVERIFY2(showsText(*window, QString::fromUtf8(text)), text);
        shoot(QStringLiteral("pairing_list"));
        QVERIFY(window->state().discovery()->searching());

        click(*window, rowWithSerial(*window, QStringLiteral("VRT30301")));
        QVERIFY(window->waitForPage(QStringLiteral("/SetPairingInfos")));
        QCOMPARE(window->navigator().routes(),
                 QStringList({"/FindDevicesLocalNetworkPage", "/SetPairingInfos"})); // the list was replaced
        QVERIFY(!window->state().discovery()->searching());
        QTRY_VERIFY(showsText(*window, QStringLiteral("Identifikation:")));
        for (const char *text :
             {"Lüftungsgerät koppeln", "Vel-RT", "VRT30301", "V1.29", "Gerätetyp:", "Vel50",
              "Bereits gekoppelte Benutzer entfernen:", "Jürgen Müller", "mieter@vel.example", "Koppeln"})
            QVERIFY2(showsText(*window, QString::fromUtf8(text)), text);
        shoot(QStringLiteral("pairing_set_infos"));

        // The unit type dialog offers the types of the unit being paired, not all of them.
        click(*window, findVisible(*window, QStringLiteral("unitTypeField")));
        QTRY_VERIFY(findVisible(*window, QStringLiteral("unitType_Vel50T")));
        QVERIFY(showsText(*window, QStringLiteral("Gerätetyp")));
        QVERIFY(findVisible(*window, QStringLiteral("unitType_Vel50"))->property("checked").toBool());
        QVERIFY(!findVisible(*window, QStringLiteral("unitType_Vel-30")));
        click(*window, findVisible(*window, QStringLiteral("unitType_Vel50T")));
        QTRY_VERIFY(findVisible(*window, QStringLiteral("unitType_Vel50T"))->property("checked").toBool());
        QVERIFY(!findVisible(*window, QStringLiteral("unitType_Vel50"))->property("checked").toBool());
        shoot(QStringLiteral("pairing_unit_type_dialog"));
        QTest::keyClick(&window->window(), Qt::Key_Return); // "Übernehmen"
        QTRY_VERIFY(!findVisible(*window, QStringLiteral("unitTypeList")));
        QTRY_COMPARE(window->state().pairing()->selectedUnitName(), QStringLiteral("Vel50T"));
        QVERIFY(showsText(*window, QStringLiteral("Vel50T")));

        click(*window, findVisible(*window, QStringLiteral("pairedUser_1")));
        QTRY_VERIFY(window->state().pairing()->pairedUsers().at(1).isSelected);
        sim.clearRequests();

        // While the pairing runs, back is refused and a second "Koppeln" starts nothing.
        auto *presenter = newestOwned<PairingInfoPresenter>(*window);
        QVERIFY(presenter);
        click(*window, findVisible(*window, QStringLiteral("coupleButton")));
        QVERIFY(presenter->pairingRunning());
        QTRY_VERIFY(showsText(*window, QStringLiteral("Ausgewählte Benutzer entkoppeln...")) ||
                    showsText(*window, QStringLiteral("Koppeln...")));
        window->saveScreen(QStringLiteral("pairing_koppeln_loading_1280"));
        QVERIFY(!window->navigator().maybePop());
        QTest::keyClick(&window->window(), Qt::Key_Escape);
        presenter->pair();
        QCOMPARE(window->topPage(), QStringLiteral("/SetPairingInfos"));

        // An account without units has one now: its current values are the start page.
        QVERIFY2(window->waitForPage(QStringLiteral("/CurrentValuesPage"), 15000), qPrintable(stackText()));
        QCOMPARE(window->navigator().routes(), QStringList{"/CurrentValuesPage"});
        QCOMPARE(lanRequests(sim).filter(QStringLiteral("/api/parameter/55008/0")),
                 QStringList{R"(127.0.0.21/api/parameter/55008/0 {"value":1})"});
        QCOMPARE(lanRequests(sim).filter(QStringLiteral(R"(55005/0 {"value":1})")).size(), 1);
        QCOMPARE(cloudRequests(sim, "/Pairing/PairDevice"), 1);
        QCOMPARE(sim.accountUnits(empty), QList<int>{30301});
        QTRY_COMPARE(unitName(sim, 30301), QStringLiteral("Vel50T"));
        QVERIFY(!window->state().pairing()->hasSelectedVentilationUnitFound());
    }

    // The unit just paired comes with a green check mark and ignores taps; a unit with old
    // firmware shows the warning sign and opens the firmware dialog.
    void alreadyPairedTickAndFirmwareDialog() {
        openSearchPage();
        searchAndWaitFor(5);
        QQuickItem *paired = rowWithSerial(*window, QStringLiteral("VRT30301"));
        QQuickItem *old = rowWithSerial(*window, QStringLiteral("V3030303"));
        QQuickItem *other = rowWithSerial(*window, QStringLiteral("VRT30304"));
        QVERIFY(paired && old && other);
        QVERIFY(rowShows(paired, QStringLiteral("alreadyPairedMark")));
        QVERIFY(!rowShows(paired, QStringLiteral("firmwareWarning")));
        QVERIFY(rowShows(old, QStringLiteral("firmwareWarning")));
        QVERIFY(!rowShows(old, QStringLiteral("alreadyPairedMark")));
        QVERIFY(!rowShows(other, QStringLiteral("alreadyPairedMark")));
        QVERIFY(!rowShows(other, QStringLiteral("firmwareWarning")));
        shoot(QStringLiteral("pairing_list_paired"));

        click(*window, paired);
        QTest::qWait(300); // a short wait: the click must not open a page or a dialog
        QCOMPARE(window->topPage(), QStringLiteral("/SelectFoundedDevicePage"));
        QVERIFY(!window->dialogs().topDialog());

        click(*window, old);
        QTRY_VERIFY(window->dialogs().topDialog());
        QCOMPARE(window->dialogs().topDialog()->title(), QStringLiteral("Firmware Update notwendig"));
        QTRY_VERIFY(
            showsTextContaining(*window, QStringLiteral("muss ein Firmwareupdate durchgeführt werden")));
        QCOMPARE(window->shownDialogTitle(), QStringLiteral("Firmware Update notwendig"));
        shoot(QStringLiteral("pairing_firmware_dialog"));
        // Neither a click outside nor the back action closes it; "Ok" does.
        QTest::keyClick(&window->window(), Qt::Key_Escape);
        QTest::qWait(100); // a short wait: the back action must not close the dialog
        QVERIFY(window->dialogs().topDialog());
        QCOMPARE(window->shownDialogTitle(), QStringLiteral("Firmware Update notwendig"));
        pressDialogButton(0);
        QCOMPARE(window->topPage(), QStringLiteral("/SelectFoundedDevicePage"));
        QVERIFY(window->state().discovery()->searching());
    }

    // A product the app does not know shows its dialog and is not listed.
    void unknownDeviceDialog() {
        setUnitAnswers(QStringLiteral("127.0.0.24"), true);
        openSearchPage();
        searchAndWaitFor(5);
        QTRY_VERIFY(window->dialogs().topDialog());
        QCOMPARE(window->dialogs().topDialog()->title(), QStringLiteral("Unbekanntes Gerät gefunden"));
        QTRY_COMPARE(window->shownDialogTitle(), QStringLiteral("Unbekanntes Gerät gefunden"));
        shoot(QStringLiteral("pairing_unknown_device"));
        pressDialogButton(0);
        QCOMPARE(foundRows(*window).size(), 5);
        setUnitAnswers(QStringLiteral("127.0.0.24"), false);
    }

    // A host on the LAN answers the probe with markup as its identification: the row shows
    // the characters, not a heading, and swallows no <img>.
    void markupInADiscoveryReplyIsShownAsText() {
        openSearchPage();
        searchAndWaitFor(5);
        const QString identification = QStringLiteral("<h1>Vel-RT</h1><img src=x>");
        QByteArray reply(72, '\0');
        qToBigEndian<quint32>(QHostAddress(QStringLiteral("127.0.0.88")).toIPv4Address(), reply.data());
        qToLittleEndian<quint32>(14675, reply.data() + 4);
        qToLittleEndian<quint32>(1, reply.data() + 8);
        qToLittleEndian<quint32>(29, reply.data() + 12);
        reply.replace(20, int(identification.size()), identification.toLatin1());
        reply.replace(52, 8, "SPOOF001");
        QUdpSocket host;
        QVERIFY(host.bind(QHostAddress(QStringLiteral("127.0.0.88")), 0));
        QCOMPARE(host.writeDatagram(reply, QHostAddress::LocalHost, sim.discoveryPort()),
                 qint64(reply.size()));
        QTRY_VERIFY_WITH_TIMEOUT(rowWithSerial(*window, QStringLiteral("SPOOF001")), 5000);
        QVERIFY(window->settle());

        QQuickItem *row = rowWithSerial(*window, QStringLiteral("SPOOF001"));
        const QList<QQuickItem *> shown = textItemsShowing(row, identification);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->property("textFormat").toInt(), 0); // Text.PlainText
        const QList<QQuickItem *> serial = textItemsShowing(row, QStringLiteral("SPOOF001"));
        QCOMPARE(serial.size(), 1);
        // One line of body text, as tall as the serial number beside it.
        QVERIFY2(shown.first()->implicitHeight() <= serial.first()->implicitHeight() * 1.5,
                 qPrintable(QString::number(shown.first()->implicitHeight())));
        shoot(QStringLiteral("pairing_list_markup_as_text"));
    }

    // The help link ends the search; the help page's retry searches again.
    void helpPageRetriesTheSearch() {
        const QStringList silent{"127.0.0.21", "127.0.0.22", "127.0.0.23", "127.0.0.25", "127.0.0.26"};
        for (const QString &address : silent)
            setUnitAnswers(address, false);
        openSearchPage();
        searchAndWaitFor(0);
        QTRY_VERIFY(showsText(*window, QStringLiteral("Es konnte kein Lüftungsgerät gefunden werden.")));
        shoot(QStringLiteral("pairing_list_empty"));

        click(*window, findVisible(*window, QStringLiteral("unitNotFoundLink")));
        QVERIFY(window->waitForPage(QStringLiteral("/HelpPagePairingDevice")));
        QVERIFY(!window->state().discovery()->searching());
        QTRY_VERIFY(showsText(*window, QStringLiteral("Gerät ist eingeschalten?")));
        QVERIFY(showsText(*window,
                          QStringLiteral("Gerät hat eine IP Adresse sowie eine Verbindung ins Internet?")));
        QVERIFY(showsText(*window, QStringLiteral("Voraussetzungen geprüft, nochmals versuchen.")));
        shoot(QStringLiteral("pairing_help"));

        for (const QString &address : silent)
            setUnitAnswers(address, true);
        click(*window, findVisible(*window, QStringLiteral("tryAgainLink")));
        QVERIFY(window->waitForPage(QStringLiteral("/SelectFoundedDevicePage")));
        QTRY_COMPARE_WITH_TIMEOUT(foundRows(*window).size(), 5, 5000);
        QCOMPARE(window->navigator().routes(),
                 QStringList({"/FindDevicesLocalNetworkPage", "/SelectFoundedDevicePage",
                              "/HelpPagePairingDevice", "/SelectFoundedDevicePage"}));
    }

    // The Smart page: the token is checked before anything is sent; then the typed token
    // pairs the panel unit with the chosen type, and the start page opens.
    void manualPairingWithToken() {
        window->navigator().pushAndRemoveAll(QStringLiteral("/FindDevicesLocalNetworkPage"));
        window->navigator().push(QStringLiteral("/HelpPairingSelectBDEPage"));
        window->navigator().push(QStringLiteral("/HelpPairingSmartPage"));
        QVERIFY(window->waitForPage(QStringLiteral("/HelpPairingSmartPage")));
        QTRY_VERIFY(showsText(*window, QStringLiteral("Gekoppelte Benutzer")));
        QVERIFY(showsTextContaining(*window, QStringLiteral("alle bereits gekoppelten Benutzer anzeigen")));
        shoot(QStringLiteral("pairing_smart_step1"));
        click(*window, findVisible(*window, QStringLiteral("step_2")));
        QTRY_VERIFY(findVisible(*window, QStringLiteral("tokenField")));
        QVERIFY(showsText(*window, QStringLiteral("Token eingeben und Gerätetyp auswählen")));
        QVERIFY(showsText(*window, QStringLiteral("Vel-30"))); // the first of all types
        QVERIFY(showsText(*window, QStringLiteral("Gerätetyp:")));
        QVERIFY(showsText(*window, QStringLiteral("Pairing Token")));
        QVERIFY(showsText(*window, QStringLiteral("Koppeln")));

        sim.clearRequests();
        const QList<QPair<QString, QString>> refused{
            {QString(), QStringLiteral("Notwendig")},
            {QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("Text darf maximal 15 Zeichen lang sein.")},
            {QStringLiteral("PNX47ä1"), QStringLiteral("Keine Sonderzeichen und Umlaute erlaubt.")},
        };
        for (const auto &[token, message] : refused) {
            window->type(QStringLiteral("tokenField"), token);
            click(*window, findVisible(*window, QStringLiteral("manualCoupleButton")));
            QTRY_VERIFY2(showsText(*window, message), qPrintable(message));
        }
        shoot(QStringLiteral("pairing_smart_token_refused"));
        QCOMPARE(cloudRequests(sim, "/Pairing/PairDevice"), 0);

        // All six types are offered; the keyboard moves through them.
        click(*window, findVisible(*window, QStringLiteral("unitTypeField")));
        QTRY_VERIFY(findVisible(*window, QStringLiteral("unitTypeList")));
        QCOMPARE(findVisible(*window, QStringLiteral("unitTypeList"))->property("count").toInt(), 6);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&window->window(), Qt::Key_Down);
        QTRY_VERIFY(findVisible(*window, QStringLiteral("unitType_Vel20")));
        QVERIFY(findVisible(*window, QStringLiteral("unitType_Vel20"))->property("checked").toBool());
        QCOMPARE(findItems(findVisible(*window, QStringLiteral("unitTypeList")),
                           [](QQuickItem *item) {
                               return item->objectName().startsWith(QLatin1String("unitType_")) &&
                                      item->property("checked").toBool();
                           })
                     .size(),
                 1);
        shoot(QStringLiteral("pairing_smart_unit_type_dialog"));
        QTest::keyClick(&window->window(), Qt::Key_Return);
        QTRY_VERIFY(showsText(*window, QStringLiteral("Vel20")));

        window->type(QStringLiteral("tokenField"), QStringLiteral("PNX4711"));
        shoot(QStringLiteral("pairing_smart_token"));
        QTest::keyClick(&window->window(), Qt::Key_Return); // Enter in the field sends
        // Two units now: the home page is the start page.
        QVERIFY2(window->waitForPage(QStringLiteral("/HomePage"), 15000), qPrintable(stackText()));
        QCOMPARE(window->navigator().routes(), QStringList{"/HomePage"});
        QCOMPARE(cloudRequests(sim, "/Pairing/PairDevice"), 1);
        QCOMPARE(sim.accountUnits(empty), QList<int>({30301, 30302}));
        QTRY_COMPARE(unitName(sim, 30302), QStringLiteral("Vel20"));
    }

    // A later start hands a device error notification to this app: the unit's pages open
    // with the device error page on top.
    void notificationOpensTheDeviceErrorPage() {
        window->navigator().pushAndRemoveAll(QStringLiteral("/VelWaitingLogoutPage"));
        QVERIFY(window->waitForPage(QStringLiteral("/LoginRegisterPage")));
        app.signIn(QStringLiteral("demo@vel.example"), 0, QStringLiteral("/HomePage"));
        QVERIFY(window->waitForPage(QStringLiteral("/HomePage")));

        const QString data =
            QStringLiteral("{\"Device\":\"{\\\"Guid\\\":10107}\",\"Name\":\"FehlerCode\",\"Value\":\"258\"}");
        QVERIFY(InstanceChannel(InstanceChannel::defaultName())
                    .handOver({QStringLiteral("--notification"), data}));
        QTRY_COMPARE_WITH_TIMEOUT(window->navigator().routes(),
                                  QStringList({"/HomePage", "/CurrentValuesPage", "/DeviceErrorPage"}),
                                  15000);
        QVERIFY(window->waitForPage(QStringLiteral("/DeviceErrorPage")));
        QCOMPARE(window->state().core().currentVentilationUnit()->guid, std::optional<qint64>(10107));
        // The page itself comes with the information pages; until then its route is what
        // this test can see.
        if (QFile::exists(QStringLiteral(VEL_APP_VIEWS_DIR "/DeviceErrorPage.qml")))
            QVERIFY(!showsText(*window, QStringLiteral("Diese Seite ist noch nicht verfügbar.")));
        window->saveScreen(QStringLiteral("pairing_notification_device_error"));
    }

    void cleanupTestCase() { app.stop(); }
};

QTEST_MAIN(TestUiPairing)
#include "tst_ui_pairing.moc"
