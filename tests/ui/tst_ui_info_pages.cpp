// The information pages in the real app: each opens with its texts (pictures kept in
// build/screens), their links open PDF pages or hand addresses to the system, and the
// service contact is edited through its dialog.

#include "page_interaction.h"
#include "test_app.h"

#include <QApplication>

#include <nlohmann/json.hpp>

using namespace uitest;

namespace {

// One string shared by the two filter rows below that expect the purchase advice; the adjacent
// literals join into a single text, so the space that ends the first one matters.
const QString filterPurchase = QStringLiteral(
    "Wir als Hersteller liefern ausschließlich an den Großhandel. Filter können Sie entweder über ihre "
    "Siedlungsgenossenschaft oder ihren zuständigen Installateur kaufen.");

} // namespace

// One running app serves all tests: it is started and signed in once, init() puts the shared
// launcher and window size back, and each test then opens the page it needs. Changes to the app's
// units outlive a test, so whoever alters one has to restore it. Expected changes on screen are
// polled with the QTRY macros or the wait helpers; plain checks follow where the state has already
// been reached.
class TestUiInfoPages : public QObject {
    Q_OBJECT

    TestApp m_app;

    // The bare Quick window, for key events and the free click and lookup helpers; m_app.window()
    // is the wrapper that waits for pages, reads texts and saves pictures.
    QQuickWindow &window() { return m_app.quick(); }
    Navigator &navigator() { return m_app.navigator(); }
    QString docUrl(const QString &path) const { return m_app.docUrl(path); }

    // The PDF page the last link pushed: its address and title.
    QVariantMap pdfPageArgument() {
        // Without a PDF page on top, or with an empty stack, the result is an empty map. Its title
        // then reads as an empty string, so a QTRY_COMPARE on it goes on polling until the page
        // has been pushed.
        NavEntry *top = navigator().top();
        if (!top || top->name() != QLatin1String("WebViewPage"))
            return {};
        return top->argument().toMap();
    }

    // The PDF page is on top of the stack and shows its title.
    bool pdfPageShows(const QString &title) {
        // The title is looked for once the page wait has succeeded, and then for up to five
        // seconds more. The result is a bool, so the caller's QVERIFY reports the failure at its
        // own line.
        return m_app.window().waitForPage(QStringLiteral("WebViewPage")) &&
               QTest::qWaitFor([&] { return m_app.window().visibleTexts().contains(title); }, 5000);
    }

private slots:
    void initTestCase() {
        // A failed start returns here before the sign-in, and Qt Test then skips the test
        // functions.
        QVERIFY(m_app.start({.commandDelayMs = 100, .documents = true, .recordUrls = true}));
        m_app.signIn();
    }

    // Qt Test calls this before each test function and before each data row. The checks on whole
    // launched lists rely on it: they expect just the addresses of the current test.
    void init() {
        // Some tests end with this answer set to false.
        m_app.launcher.canLaunchAnswer = true;
        m_app.launcher.asked.clear();
        m_app.launcher.launched.clear();
        // Undoes the 1920x1080 size that a row of pageShowsItsTexts ends with.
        window().resize(1280, 720);
    }

    // An empty unit opens the page without one. The row's tag also names its pictures, so tags
    // must stay distinct after spaces become underscores, and renaming a row renames its files.
    void pageShowsItsTexts_data() {
        // Qt Test stores the plain literals in the rows as QString, which is why these columns and
        // their QFETCH use that type.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");

        QTest::newRow("instructions")
            << "/InstructionPage"
            << "" << QStringList{"Anleitungen",  "Erklärvideo Vel Ventaro App", "Filterwechsel",
                                 "Fehlerlisten", "Anleitungen / Videos",        "Vel50/Vel80/Vel90",
                                 "Vel50-QZ",     "Vel50, Vel80, Vel90"}
            << QStringList{};
        QTest::newRow("aurelo instructions")
            << "/AureloInstructionPage"
            << "" << QStringList{"Anleitungen", "Filterwechsel",     "Fehlerliste",
                                 "APP",         "Lüftungsgerät UNA", "Anleitung aurelo APP Ventaro"}
            << QStringList{"Tornova"};
        // This row and the next exclude each other's details: the UID number belongs to this
        // imprint, the personally liable partner to the aurelo one. The trailing spaces in "Tel.:
        // " and its like are part of the labels.
        QTest::newRow("imprint") << "/VelImpressumPage"
                                 << ""
                                 << QStringList{"Impressum",
                                                "Vel Lüftungstechnik GmbH",
                                                "Frischluftstraße 12",
                                                "A-4600 Wels",
                                                "Tel.: ",
                                                "+43 7242 00000-0",
                                                "E-Mail: ",
                                                "office@vel-ventaro.example",
                                                "Web: ",
                                                "www.vel-ventaro.example",
                                                "UID-Nr.:",
                                                "Firmenbuchnummer:",
                                                "Firmenbuchgericht:",
                                                "Firmensitz:",
                                                "Datenschutzerklärung anzeigen"}
                                 << QStringList{"pers. haft. Gesellschafter:"};
        QTest::newRow("aurelo imprint") << "/AureloImpressumPage"
                                        << ""
                                        << QStringList{"Impressum",
                                                       "aurelo Wohnraumlüftung GmbH & Co. KG",
                                                       "pers. haft. Gesellschafter:",
                                                       "aurelo Verwaltungs GmbH",
                                                       "Registergericht: Kempten",
                                                       "Handelsregister: HRA 0000",
                                                       "Vertretungsberechtigter Geschäftsführer:",
                                                       "Erika Mustermann",
                                                       "Handelsregister: HRB 0001",
                                                       "Datenschutzerklärung anzeigen"}
                                        << QStringList{"UID-Nr.:"};
        QTest::newRow("filter message of a Vel-30")
            << "/FilterMessagePage"
            << "Küche" << QStringList{"Filtermeldung",         "Filterkauf",   filterPurchase,
                                      "Datenblatt der Filter", "Filtertausch", "Anleitung zum Filtertausch"}
            << QStringList{"Keine Daten vorhanden..."};
        // The purchase advice stays when the unit's model has no documents; just the links and
        // their heading go.
        QTest::newRow("filter message of a model without documents")
            << "/FilterMessagePage"
            << "Bad oben" << QStringList{"Filterkauf", filterPurchase}
            << QStringList{"Datenblatt der Filter", "Filtertausch", "Anleitung zum Filtertausch"};
        // With no unit the placeholder takes the place of the purchase advice too.
        QTest::newRow("filter message without unit")
            << "/FilterMessagePage"
            << "" << QStringList{"Filtermeldung", "Keine Daten vorhanden..."} << QStringList{"Filterkauf"};
        // The same unit as in the Vel-30 row, so the shop link in place of the data sheet comes
        // from the page and not from the unit.
        QTest::newRow("aurelo filter message")
            << "/AureloFilterMessagePage"
            << "Küche"
            << QStringList{"Filterkauf", "Link zum Filtershop", "Filtertausch", "Anleitung zum Filtertausch"}
            << QStringList{"Datenblatt der Filter"};
        QTest::newRow("device error")
            << "/DeviceErrorPage"
            << "Arbeitszimmer"
            << QStringList{"Fehler", "Fehler 1.2", "Übersicht aller Fehlermeldungen mit Erklärung"}
            << QStringList{"Keine Daten vorhanden..."};
        QTest::newRow("device error of a unit behind a panel")
            << "/DeviceErrorPage"
            << "Bad oben" << QStringList{"Fehler 6.1", "Übersicht aller Fehlermeldungen mit Erklärung"}
            << QStringList{};
        // Counterpart of the two rows above: without an error the link to the error list is
        // missing as well.
        QTest::newRow("no device error") << "/DeviceErrorPage"
                                         << "Küche" << QStringList{"Keine Daten vorhanden..."}
                                         << QStringList{"Übersicht aller Fehlermeldungen mit Erklärung"};
        QTest::newRow("old data of a unit")
            << "/DataNotUpToDatePage"
            << "Keller"
            << QStringList{"Fehlerursachen", "Mögliche Fehlerursachen",
                           "Überprüfen Sie ihre Internetverbindung am mobilen Endgerät.",
                           "Überprüfen Sie, ob das Lüftungsgerät eine Verbindung zum Internet hat.",
                           "Nehmen Sie das Gerät vom Strom und stecken Sie es wieder an. Anschließend bitte "
                           "die App neustarten."}
            << QStringList{};
        // For a unit behind a panel the advice concerns the panel's connection, so the hint about
        // the unit's own connection must be absent.
        QTest::newRow("old data behind a panel")
            << "/DataNotUpToDatePage"
            << "Schlafzimmer"
            << QStringList{"Überprüfen Sie, ob das Bedienteil mit dem Server verbunden ist. Unter den App "
                           "Einstellungen wird der Verbindungsstatus angezeigt.",
                           "Stecken Sie das Bedienteil ab und wieder an und starten Sie die App anschließend "
                           "neu."}
            << QStringList{"Überprüfen Sie, ob das Lüftungsgerät eine Verbindung zum Internet hat."};
        // Checks the labels alone; the contact's value is covered by
        // serviceContactIsEditedThroughTheDialog.
        QTest::newRow("service contact")
            << "/ContactInstallerPage"
            << "Wohnzimmer" << QStringList{"Servicekontakt", "Servicekontakt:", "Telefon:", "Email:"}
            << QStringList{};
    }

    void pageShowsItsTexts() {
        QFETCH(QString, route);
        QFETCH(QString, unit);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        // A name missing from the demo data fails here with that name, before the page is opened.
        if (!unit.isEmpty())
            QVERIFY2(m_app.unitNamed(unit), qPrintable(unit));
        m_app.open(route, unit);
        // These waits also tell that the page has been filled, which the absence checks below
        // depend on.
        for (const QString &text : shown)
            QTRY_VERIFY2(m_app.window().visibleTexts().contains(text), qPrintable(text));
        // Checked once, without waiting: a missing text proves something only after the expected
        // ones have appeared, so this loop must stay second.
        for (const QString &text : notShown)
            QVERIFY2(!m_app.window().visibleTexts().contains(text), qPrintable(text));
        // The row "old data of a unit" gives info_old_data_of_a_unit, and the larger picture adds
        // _1080.
        const QString name =
            QStringLiteral("info_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        m_app.window().saveScreen(name);
        // Verified so that the second picture is not taken at the old size.
        QVERIFY(m_app.window().resizeTo(QSize(1920, 1080)));
        m_app.window().saveScreen(name + QStringLiteral("_1080"));
    }

    void manualsLinksOpenPdfPagesAndTheBrowser() {
        m_app.open("/InstructionPage");
        // "Vel20" stands under "Filterwechsel", "Fehlerlisten" and "Anleitungen / Videos".
        QTRY_COMPARE(textItems(window(), "Vel20").size(), 3);
        // The index counts from zero among the items with this text, so 1 is the entry under
        // "Fehlerlisten". The wait for all three comes first because a partly built list would
        // shift the index.
        QVERIFY(clickText(window(), "Vel20", 1));
        QTRY_COMPARE(pdfPageArgument().value("title").toString(), QStringLiteral("Fehlermeldungen Vel20"));
        // Title and address arrive in the same argument map, so once the title has matched no
        // further wait is needed. The address is compared in its encoded form, with %20 for the
        // space.
        QCOMPARE(pdfPageArgument().value("url").toString(), docUrl("/Vel20/Fehlermeldungen%20Vel20.pdf"));
        // The PDF page opened over the list, with the document it names.
        QVERIFY(pdfPageShows(QStringLiteral("Fehlermeldungen Vel20")));
        // The viewer may not exist yet on the first polls, so it is tested for null before its
        // visibility is asked.
        QTRY_VERIFY_WITH_TIMEOUT(
            itemNamed(window(), "pdfViewer") && itemNamed(window(), "pdfViewer")->isVisible(), 10000);
        m_app.window().saveScreen("info_pdf_from_manuals");
        QVERIFY(navigator().maybePop());
        QTRY_COMPARE(navigator().routes(), QStringList{"/InstructionPage"});

        // Here index 1 leads to a folder address instead of a PDF: indexes count per label, not
        // per section.
        QVERIFY(clickText(window(), "Vel50", 1));
        // Comparing the whole list also shows that the PDF link clicked earlier was not handed to
        // the system.
        QCOMPARE(m_app.launcher.launched, QList<QUrl>{QUrl(docUrl("/Vel50/"))});
        QCOMPARE(navigator().depth(), 1);

        // No program for the address: the user is told in a dialog.
        m_app.launcher.canLaunchAnswer = false;
        // Index 2 is the entry under "Anleitungen / Videos", whose folder address goes to the
        // launcher.
        QVERIFY(clickText(window(), "Vel20", 2));
        QTRY_VERIFY(m_app.window().dialogs().topDialog());
        // First the text held by the dialog's model, then the one the window really shows.
        QCOMPARE(m_app.window().dialogs().topDialog()->text(),
                 docUrl("/Vel20/") + " kann nicht geöffnet werden.");
        QTRY_COMPARE(m_app.window().shownDialogText(), docUrl("/Vel20/") + " kann nicht geöffnet werden.");
        m_app.window().saveScreen("info_link_failure");
        QTest::keyClick(&window(), Qt::Key_Return);
        QTRY_COMPARE(navigator().depth(), 1);
        QTRY_VERIFY(!m_app.window().dialogShown());
    }

    void imprintLinks() {
        m_app.open("/VelImpressumPage");
        QVERIFY(clickText(window(), "+43 7242 00000-0"));
        QVERIFY(clickText(window(), "office@vel-ventaro.example"));
        QVERIFY(clickText(window(), "www.vel-ventaro.example"));
        // The spaces and the hyphen of the number are dropped, so "+43 7242 00000-0" becomes
        // tel:+437242000000, and the web address gains its scheme and a final slash. The extra
        // parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(m_app.launcher.launched,
                 (QList<QUrl>{QUrl("tel:+437242000000"), QUrl("mailto:office@vel-ventaro.example"),
                              QUrl("https://www.vel-ventaro.example/")}));
        m_app.launcher.canLaunchAnswer = false;
        QVERIFY(clickText(window(), "+43 7242 00000-0"));
        QTRY_VERIFY(m_app.window().dialogs().topDialog());
        // A failed call has its own wording, unlike the manuals' message, which names the address.
        QCOMPARE(m_app.window().dialogs().topDialog()->text(),
                 QStringLiteral("Telefonapp konnte nicht geöffnet werden."));
        QTRY_COMPARE(m_app.window().shownDialogText(),
                     QStringLiteral("Telefonapp konnte nicht geöffnet werden."));
        QTest::keyClick(&window(), Qt::Key_Return);
        QTRY_COMPARE(navigator().depth(), 1);
        QTRY_VERIFY(!m_app.window().dialogShown());

        // The launcher still answers no at this point, yet the page opens: this link is shown
        // inside the app and needs no outside program.
        QVERIFY(clickText(window(), "Datenschutzerklärung anzeigen"));
        QTRY_COMPARE(pdfPageArgument().value("title").toString(),
                     QStringLiteral("Datenschutzerklärung Vel Ventaro App"));
        QCOMPARE(pdfPageArgument().value("url").toString(),
                 docUrl("/Impressum/Datenschutzerklaerung_Vel_Ventaro_App.pdf"));
        QVERIFY(pdfPageShows(QStringLiteral("Datenschutzerklärung Vel Ventaro App")));

        m_app.open("/AureloImpressumPage");
        // Still false from the phone check above; the aurelo imprint hands its privacy link to the
        // system.
        m_app.launcher.canLaunchAnswer = true;
        QVERIFY(clickText(window(), "Datenschutzerklärung anzeigen"));
        // QUrl::path() returns the decoded form, so the umlaut can be written plainly. Had the
        // click launched nothing, an earlier entry would be last and its path would not match.
        QCOMPARE(m_app.launcher.launched.last().path(),
                 QStringLiteral("/anleitung/ventaro/datenschutzerklärung"));
        QCOMPARE(navigator().depth(), 1);
    }

    void unitPageLinks() {
        // The error list of the unit's controller type; a type without a list: nothing.
        m_app.open("/DeviceErrorPage", "Arbeitszimmer");
        QVERIFY(clickText(window(), "Übersicht aller Fehlermeldungen mit Erklärung"));
        QTRY_COMPARE(pdfPageArgument().value("url").toString(), docUrl("/Vel30/Fehlermeldungen%20Vel30.pdf"));
        QCOMPARE(pdfPageArgument().value("title").toString(), QStringLiteral("Fehlermeldungen"));
        QVERIFY(pdfPageShows(QStringLiteral("Fehlermeldungen")));

        // The pointer leads to the app's own unit, not a copy, so the original identification is
        // kept for putting back below.
        const StateCore::UnitPtr unit = m_app.unitNamed("Arbeitszimmer");
        const std::optional<QString> identification = unit->identification;
        unit->identification = QStringLiteral("Vel-X9");
        // Opened afresh because the PDF page from the first click still covers the old one.
        m_app.open("/DeviceErrorPage", "Arbeitszimmer");
        QVERIFY(clickText(window(), "Übersicht aller Fehlermeldungen mit Erklärung"));
        QTest::qWait(100); // a short wait: the link must open nothing
        QCOMPARE(navigator().routes(), QStringList{"/DeviceErrorPage"});
        // Nothing has been asked since init(), so neither the PDF link nor the click without a
        // list reached the launcher.
        QVERIFY(m_app.launcher.asked.isEmpty());
        unit->identification = identification;

        // The filter documents of a Vel-30: its data sheet is an https link, reached over
        // http on the simulator.
        m_app.open("/FilterMessagePage", "Küche");
        QVERIFY(clickText(window(), "Datenblatt der Filter"));
        QTRY_COMPARE(pdfPageArgument().value("title").toString(), QStringLiteral("Datenblatt Vel-30"));
        QCOMPARE(pdfPageArgument().value("url").toString(), docUrl("/Vel30Zubehoer/Filter%20Vel30.pdf"));
        QVERIFY(pdfPageShows(QStringLiteral("Datenblatt Vel-30")));

        m_app.open("/AureloFilterMessagePage", "Küche");
        QVERIFY(clickText(window(), "Link zum Filtershop"));
        QVERIFY(clickText(window(), "Anleitung zum Filtertausch"));
        // Both links go to the system in click order; the data sheet opened before them is not in
        // the list.
        QCOMPARE(m_app.launcher.launched,
                 (QList<QUrl>{QUrl("https://www.aurelo.example/filtershop/"),
                              QUrl("https://www.aurelo.example/anleitung/filterwechsel/")}));
    }

    void serviceContactIsEditedThroughTheDialog() {
        // The contact page is pushed over another page so that back has somewhere to go: refused
        // while the change is sent, accepted afterwards.
        m_app.open("/InstructionPage");
        // The push below passes just a route, so the unit has to be chosen beforehand.
        m_app.core().setCurrentVentilationUnit(m_app.unitNamed("Wohnzimmer"));
        navigator().push("/ContactInstallerPage");
        QVERIFY(clickText(window(), "Servicekontakt:"));
        QTRY_VERIFY(!textItems(window(), "Ändern").isEmpty());
        QQuickItem *field = itemNamed(window(), "contactEditField");
        QVERIFY(field);
        // Key events go to the item with the active focus; typing sooner could miss the field.
        QTRY_VERIFY(field->hasActiveFocus());

        // An empty text is refused in the dialog.
        QTest::keyClick(&window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&window(), Qt::Key_Backspace);
        QVERIFY(clickText(window(), "Übernehmen"));
        QTRY_VERIFY(m_app.window().visibleTexts().contains("Notwendig"));
        // The click on the button may have moved the focus, so the field is clicked again before
        // typing.
        click(window(), field);
        QTRY_VERIFY(field->hasActiveFocus());

        // Sent byte by byte, which works because the name is plain ASCII; an umlaut would be split
        // into two bytes. The string_view leaves out the literal's terminating null.
        for (const char c : std::string_view("Installateur Huber"))
            QTest::keyClick(&window(), c);
        // Typing alone has to clear the refusal, before the button is pressed again.
        QVERIFY(!m_app.window().visibleTexts().contains("Notwendig"));
        m_app.window().saveScreen("info_service_contact_dialog");
        QVERIFY(clickText(window(), "Übernehmen"));
        // While the change is sent the page shows the loading text and refuses back.
        QTRY_VERIFY(m_app.core().isLoading());
        QTRY_VERIFY(m_app.window().visibleTexts().contains(m_app.core().loadingText()));
        // Must run while the change is still loading; after that, back is allowed, as the end of
        // this test shows.
        QVERIFY(!navigator().maybePop());
        QVERIFY(m_app.window().settle());
        m_app.window().saveScreen("info_service_contact_sending");
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.core().isLoading(), 15000);
        QTRY_VERIFY(m_app.window().visibleTexts().contains("Installateur Huber"));
        // Read from the simulator and not from the app, so the test proves that the change was
        // sent and stored, not just displayed.
        const auto stored =
            m_app.sim.unitParameter(int(*m_app.unitNamed("Wohnzimmer")->guid), "ServiceKontaktBezeichnung");
        // A missing parameter fails the check before its value is read.
        QVERIFY(stored && stored->get<std::string>() == "Installateur Huber");
        m_app.window().saveScreen("info_service_contact_done");
        QVERIFY(navigator().maybePop());
        QTRY_COMPARE(navigator().routes(), QStringList{"/InstructionPage"});
    }
};

// Creates the application object before the test object, and so before the TestApp it holds. The
// .moc include that follows is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestUiInfoPages)
#include "tst_ui_info_pages.moc"
