// What the discovery and pairing pages show and decide: the found-unit rows, the label rows
// of the pairing details page, the control-panel choice by window width, and the manual
// pairing steps with the guide's address.

#include "generated/intl/l10n.h"
#include "pairing_page_texts.h"

#include <QTest>

using namespace pairingpages;

// The tests call free functions with plain values and compare their results, mostly German texts,
// so no page or window is created.
class TestPairingPageTexts : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots. The expected texts are German, so the locale
    // has to be loaded before a function looks up a string.
    void initTestCase() { S::load(Locale(QStringLiteral("de"))); }

    // --- the list of found units ----------------------------------------------------------------

    void serialNumberDropsTheFillBytesOnlyForDrawing_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("shown");
        QTest::newRow("eight characters") << "VRT30301"
                                          << "VRT30301";
        // The explicit length of 8 keeps the two zero characters in the string. Without it
        // fromLatin1() would stop at the first zero, and the row would no longer test their
        // removal.
        QTest::newRow("six and two zero bytes") << QString::fromLatin1("123456\0\0", 8) << "123456";
        // The literal is split because \0 followed by 34 would be read as one octal escape. The
        // pieces join to seven characters, "12", a zero and "3456", so a zero in the middle is
        // dropped and does not cut off the rest.
        QTest::newRow("zero byte inside") << QString::fromLatin1("12\0"
                                                                 "3456",
                                                                 7)
                                          << "123456";
    }
    void serialNumberDropsTheFillBytesOnlyForDrawing() {
        QFETCH(QString, serial);
        QTEST(serialNumberText(serial), "shown");
    }

    // The warning sign names the product's minimum as a version text.
    void firmwareTooltipNamesTheMinimum_data() {
        // The product id alone selects the minimum version; the installed version is not passed
        // in.
        QTest::addColumn<int>("productId");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("Vel50") << 14675 << "Firmware Update notwendig: die App benötigt mindestens V1.27.";
        QTest::newRow("Vel30") << 14677 << "Firmware Update notwendig: die App benötigt mindestens V1.33.";
        QTest::newRow("PN-X2 panel") << 14676
                                     << "Firmware Update notwendig: die App benötigt mindestens V1.21.";
        // A product without a minimum gets the bare sentence, with no colon and no version after
        // it.
        QTest::newRow("no minimum") << 14682 << "Firmware Update notwendig";
    }
    void firmwareTooltipNamesTheMinimum() {
        QFETCH(int, productId);
        QTEST(firmwareUpdateTooltip(productId), "tooltip");
    }

    // A tap on an already paired unit does nothing, unless its firmware is too old: then
    // the firmware dialog comes first.
    void whichRowsOpen_data() {
        // The four rows cover each combination of the two flags. A row opens when the unit is not
        // paired or needs an update, so "paired" with current firmware is the one case that stays
        // closed.
        QTest::addColumn<bool>("alreadyPaired");
        QTest::addColumn<bool>("needsUpdate");
        QTest::addColumn<bool>("opens");
        QTest::newRow("new unit") << false << false << true;
        QTest::newRow("paired") << true << false << false;
        QTest::newRow("old firmware") << false << true << true;
        QTest::newRow("paired, old firmware") << true << true << true;
    }
    void whichRowsOpen() {
        QFETCH(bool, alreadyPaired);
        QFETCH(bool, needsUpdate);
        QTEST(foundUnitOpens(alreadyPaired, needsUpdate), "opens");
    }

    // --- the pairing details page ---------------------------------------------------------------

    void infoRowsDependOnTheIdentification_data() {
        // The ids are listed in display order, and the comparison checks that order as well as
        // which rows are present.
        QTest::addColumn<QString>("identification");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("serialTooltip");
        const QString unitSerial =
            QStringLiteral("Zeigt die Seriennummer der Steuerung des zu koppelnden Geräts an.");
        const QStringList all{"identification", "serialNumber", "softwareVersion", "unitType"};
        QTest::newRow("Vel-RT") << "Vel-RT" << all << unitSerial;
        // This spelling drops the unit type row, which leaves three rows instead of four; the
        // serial number tooltip stays that of the unit.
        QTest::newRow("Vel-30: type fixed")
            << "Vel-30" << QStringList{"identification", "serialNumber", "softwareVersion"} << unitSerial;
        // Only the identification a unit sends on the LAN hides the row.
        QTest::newRow("Vel30") << "Vel30" << all << unitSerial;
        // The panel keeps all four rows, and just the tooltip of the serial number row changes,
        // since the number belongs to the panel.
        QTest::newRow("PN-X2 panel")
            << "PN-X2" << all
            << "Zeigt die Seriennummer des Bedienteils an. Die Seriennummer ist auf der "
               "Rückseite des Displays zu finden.";
    }
    void infoRowsDependOnTheIdentification() {
        QFETCH(QString, identification);
        QFETCH(QStringList, ids);
        // The serial number carries two zero fill bytes, so the value check below also shows that
        // the row uses the shortened text "PNX001".
        const QList<InfoRow> rows = pairingInfoRows(identification, QString::fromLatin1("PNX001\0\0", 8),
                                                    QStringLiteral("V1.44"), QStringLiteral("Vel50T"));
        QStringList shownIds;
        for (const InfoRow &row : rows)
            shownIds << row.id;
        // This comparison comes before the indexed access on purpose: QCOMPARE leaves the function
        // on a mismatch, so rows 0 to 2 are known to exist afterwards.
        QCOMPARE(shownIds, ids);
        // The parentheses around the braces keep the preprocessor from taking the commas inside
        // them as macro argument separators.
        QCOMPARE(rows[0], (InfoRow{"identification", "Identifikation:",
                                   "Gibt an um welche Steuerung es sich handelt.", identification}));
        QTEST(rows[1].tooltip, "serialTooltip");
        QCOMPARE(rows[1].value, QStringLiteral("PNX001"));
        QCOMPARE(rows[2].value, QStringLiteral("V1.44"));
        // The fourth row is missing for "Vel-30", so it may be read just when the size says it is
        // there.
        if (rows.size() == 4)
            QCOMPARE(rows[3], (InfoRow{"unitType", "Gerätetyp:",
                                       "Auswahl um welchen Gerätetyp es sich handelt.", "Vel50T"}));
    }

    // In landscape the list gets a third of the height, 720 / 3 = 240; otherwise a sixth, 1260 / 6
    // = 210.
    void unitTypeListHeight_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("listHeight");
        QTest::newRow("landscape") << 1280.0 << 720.0 << 240.0;
        QTest::newRow("portrait") << 720.0 << 1260.0 << 210.0;
        // A sixth of 900 is 150, while the landscape rule would give 300, so this row pins down
        // which side equality falls on.
        QTest::newRow("square counts as portrait") << 900.0 << 900.0 << 150.0;
    }
    void unitTypeListHeight() {
        QFETCH(double, width);
        QFETCH(double, height);
        // The namespace is spelled out because this slot has the same name and would hide the
        // function.
        QTEST(pairingpages::unitTypeListHeight(width, height), "listHeight");
    }

    // --- help pages -------------------------------------------------------------------------------

    void controlPanelChoiceByWidth_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<double>("pictureWidth");
        // The limit itself still belongs to the stacked layout, where a picture takes half of the
        // width: 700 / 2 = 350.
        QTest::newRow("700: one below the other") << 700.0 << false << 350.0;
        // Just above the limit the pictures stand side by side and take a quarter each, 701 / 4 =
        // 175.25, so the picture width drops sharply at this point.
        QTest::newRow("701: side by side") << 701.0 << true << 175.25;
        QTest::newRow("1280") << 1280.0 << true << 320.0;
        QTest::newRow("480") << 480.0 << false << 240.0;
    }
    void controlPanelChoiceByWidth() {
        QFETCH(double, width);
        QTEST(controlPanelChoicesSideBySide(width), "sideBySide");
        QTEST(controlPanelPictureWidth(width), "pictureWidth");
    }

    // One comparison covers the label, the picture path, the route and the order of the choices.
    // Changing a route here requires a page registered under the new name.
    void controlPanelChoicesOpenTheirPages() {
        const QList<ControlPanelChoice> expected{
            {"Bedienteil Mini oder kein Bedienteil", "assets/img/bde_mini.png", "/HelpPairingMiniPage"},
            {"Bedienteil Smart", "assets/img/bde_smart.png", "/HelpPairingSmartPage"},
            {"Bedienteil Touch", "assets/img/bde_touch.png", "/HelpPairingTouchPage"},
        };
        QCOMPARE(controlPanelChoices(), expected);
    }

    // --- manual pairing ---------------------------------------------------------------------------

    void manualStepsPerPanel() {
        const QList<ManualStep> smart =
            manualPairingSteps(ManualPanel::Smart, QStringLiteral("docs.example"));
        // The size is checked first, because the indexed reads below would be out of range on a
        // shorter list.
        QCOMPARE(smart.size(), 3);
        QCOMPARE(smart[0].title, QStringLiteral("Gekoppelte Benutzer"));
        QCOMPARE(smart[1].title, QStringLiteral("Token am Bedienteil generieren"));
        // The token is entered in the last step, and the steps before it must not ask for it.
        QVERIFY(!smart[0].tokenStep && !smart[1].tokenStep && smart[2].tokenStep);
        QCOMPARE(smart[2].title, QStringLiteral("Token eingeben und Gerätetyp auswählen"));

        const QList<ManualStep> mini = manualPairingSteps(ManualPanel::Mini, QStringLiteral("docs.example"));
        // The mini variant has one step fewer, and its first step carries a link to the guide.
        QCOMPARE(mini.size(), 2);
        QCOMPARE(mini[0].title, QStringLiteral("Pairing Token generieren"));
        QCOMPARE(mini[0].linkText, QStringLiteral("Anleitung anzeigen"));
        QCOMPARE(mini[0].linkTitle, QStringLiteral("Pairing Token generieren"));
        // The host passed in ends up in the link, so the step and guideAddress() below rely on the
        // same address form.
        QCOMPARE(mini[0].linkUrl,
                 QStringLiteral("https://docs.example/Ventaro/Pairing_Token_generieren.pdf"));
        QVERIFY(mini[1].tokenStep);

        QCOMPARE(manualPairingHeading(ManualPanel::Smart), QStringLiteral("Bedienteil Smart"));
        // The heading contains a line break followed by a blank, and both are part of the expected
        // text.
        QCOMPARE(manualPairingHeading(ManualPanel::Mini),
                 QStringLiteral("Bedienteil Mini oder\n kein Bedienteil"));
    }

    // The maker's site is reached over https; only a document host on this machine (the
    // simulator, which speaks plain http) gets http.
    void guideAddress_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url");
        QTest::newRow("maker") << "www.vel-ventaro.example"
                               << "https://www.vel-ventaro.example/Ventaro/Pairing_Token_generieren.pdf";
        // The port is kept in the address and does not stop the host from counting as local.
        QTest::newRow("loopback with port") << "127.0.0.1:8480"
                                            << "http://127.0.0.1:8480/Ventaro/Pairing_Token_generieren.pdf";
        QTest::newRow("localhost") << "localhost:9000"
                                   << "http://localhost:9000/Ventaro/Pairing_Token_generieren.pdf";
        // Here the loopback address is just the beginning of a longer name. A plain prefix test
        // would choose http, so the host has to be matched as a whole.
        QTest::newRow("127 as a name's prefix")
            << "127.0.0.1.example.com"
            << "https://127.0.0.1.example.com/Ventaro/Pairing_Token_generieren.pdf";
    }
    void guideAddress() {
        QFETCH(QString, host);
        QTEST(pairingGuideUrl(host), "url");
    }
};

QTEST_MAIN(TestPairingPageTexts)
#include "tst_pairing_page_texts.moc"
