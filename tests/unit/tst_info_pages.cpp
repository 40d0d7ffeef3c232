// What the information pages show and where their links lead: the manuals lists, the
// error list by controller type, the filter documents of the open unit, the imprints
// with their contact links, the hints for old data, the service-contact rows, and the
// rule that a document host on this machine is reached over http.

#include "state_fixture.h"

#include "model/unit_types.h"
#include "platform/document_url.h"
#include "presenters/contact_installer_presenter.h"
#include "presenters/info_links.h"
#include "presenters/info_presenters.h"

#include <QSignalSpy>
#include <QTest>

using namespace statetest;

namespace {

// The expected URLs below spell this value out again, so both have to change together. In
// documentHostOnThisMachineIsReachedOverHttp the fetched column of the same name hides this
// constant.
const QString host = QStringLiteral("docs.test.example"); // the StateFixture's document host

// Builds a unit whose kind and product id are the same for every caller. What differs between two
// units in a test therefore comes from the unit name, the identification, or a field the test sets
// afterwards, such as deviceError or controlPanel.
UnitPtr unit(qint64 guid, const QString &unitName, const QString &identification) {
    UnitPtr u = makeVentilationUnit(VentilationUnitKind::Vel30);
    u->guid = guid;
    u->productId = 14677;
    u->identification = identification;
    u->nameLueftung = Variable(QStringLiteral("Küche"), Parameter{1, 0});
    u->unitName = Variable(unitName, Parameter{2, 0});
    // serviceContactRowsShowTheStoredTexts reads these two texts back as rows 0 and 1. It also
    // needs the e-mail contact to stay unset here, because it expects row 2 to be empty.
    u->serviceContact = Variable(QStringLiteral("Haustechnik Meier"), Parameter{4000, 0});
    u->serviceContactTelefon = Variable(QStringLiteral("+43 1 234"), Parameter{4000, 2});
    u->isSupported = true;
    return u;
}

// Signs in with the given units and opens the first one, so a presenter that gets the provider
// afterwards has an open unit from the start. An empty list signs in without opening a unit. The
// order of the list matters: tests put the unit they check first at the front.
struct Fixture : StateFixture {
    explicit Fixture(const UnitList &units) {
        signInWith(units);
        if (!units.isEmpty())
            core().setCurrentVentilationUnit(units.first());
    }
};

// Keeps the order and any duplicates, so comparing the result with a list also checks the sequence
// of the links.
QStringList textsOf(const QList<InfoLink> &links) {
    QStringList texts;
    for (const InfoLink &link : links)
        texts << link.text;
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named like another plus "_data" supplies
// its rows. The tests share no members: each builds the units, fixture and presenter it needs, so
// they can run singly and in any order.
class TestInfoPages : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the configured scheme, the host with an optional port, and the complete URL
    // expected for the same path. Only a loopback host changes the scheme; otherwise the
    // configured one stays.
    void documentHostOnThisMachineIsReachedOverHttp_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url");
        QTest::newRow("real host keeps https") << "https"
                                               << "www.vel-ventaro.example"
                                               << "https://www.vel-ventaro.example/a%20b.pdf";
        QTest::newRow("real host keeps http") << "http"
                                              << "www.vel-ventaro.example"
                                              << "http://www.vel-ventaro.example/a%20b.pdf";
        // The scheme is https on input and http in the result, while port 8480 has to survive the
        // change.
        QTest::newRow("simulator with port") << "https"
                                             << "127.0.0.1:8480"
                                             << "http://127.0.0.1:8480/a%20b.pdf";
        QTest::newRow("other loopback address") << "https"
                                                << "127.0.0.23"
                                                << "http://127.0.0.23/a%20b.pdf";
        // The host name is recognised regardless of case, yet it appears in the URL as it was
        // written.
        QTest::newRow("localhost") << "https"
                                   << "LOCALHOST:9000"
                                   << "http://LOCALHOST:9000/a%20b.pdf";
        // An IPv6 address contains colons itself, so the port starts only after the closing
        // bracket. Cutting at the first colon would leave "[" as the host.
        QTest::newRow("IPv6 loopback") << "https"
                                       << "[::1]:8480"
                                       << "http://[::1]:8480/a%20b.pdf";
        // An address in a private network still belongs to another machine, so https stays.
        QTest::newRow("private address is no loopback") << "https"
                                                        << "192.168.0.10"
                                                        << "https://192.168.0.10/a%20b.pdf";
        QTest::newRow("name that only starts like one") << "https"
                                                        << "127.0.0.1.example"
                                                        << "https://127.0.0.1.example/a%20b.pdf";
    }
    void documentHostOnThisMachineIsReachedOverHttp() {
        QFETCH(QString, scheme);
        QFETCH(QString, host);
        QFETCH(QString, url);
        // The path is passed in already percent-encoded and must come out unchanged; encoding it
        // again would turn %20 into %2520.
        QCOMPARE(documentUrl(scheme, host, QStringLiteral("/a%20b.pdf")), url);
    }

    void manualsListsSectionsInOrder() {
        const QList<InfoSection> sections = instructionSections(host);
        QStringList headings;
        for (const InfoSection &section : sections)
            headings << section.heading;
        // The checks below address sections by index, so this comparison comes first: QCOMPARE
        // leaves the test on a mismatch, before an index could run past a shorter list.
        QCOMPARE(headings, (QStringList{"Erklärvideo Vel Ventaro App", "Filterwechsel", "Fehlerlisten",
                                        "Anleitungen / Videos"}));
        QCOMPARE(textsOf(sections[1].links),
                 (QStringList{"Tornova", "Vel50-QZ", "Vel50-T", "Vel50", "Vel80/Vel90", "Vel20"}));
        QCOMPARE(textsOf(sections[2].links), (QStringList{"Tornova", "Vel50, Vel80, Vel90", "Vel20"}));
        // Videos and model folders open in the browser, guides and error lists as PDF pages.
        for (int s = 0; s < sections.size(); ++s) {
            for (const InfoLink &link : sections[s].links) {
                // Indexes 1 and 2 are "Filterwechsel" and "Fehlerlisten"; the sections around them
                // hold the external links.
                QCOMPARE(link.kind, (s == 1 || s == 2) ? LinkKind::Pdf : LinkKind::External);
                QVERIFY2(link.url.startsWith(QStringLiteral("https://docs.test.example/")),
                         qPrintable(link.url));
                // Checks both directions: an external link has no title, and a PDF link must have
                // one for its page.
                QCOMPARE(link.title.isEmpty(), link.kind == LinkKind::External);
            }
        }
        // Index 4 is the link shown as "Vel80/Vel90". Its title puts the section's heading in
        // front, since the bare model name would not tell which guide is open.
        QCOMPARE(sections[1].links[4].title, QStringLiteral("Filterwechsel Vel80/Vel90"));
        QCOMPARE(
            sections[2].links[1].url,
            QStringLiteral(
                "https://docs.test.example/Lueftungsgeraete/Fehlermeldungen%20Vel50%20Vel80%20Vel90.pdf"));

        // The aurelo sections get their own host, so their links must not point to the document
        // host used above.
        const QList<InfoSection> aurelo = aureloInstructionSections(QStringLiteral("www.aurelo.example"));
        QCOMPARE(aurelo.size(), 4);
        QCOMPARE(aurelo[3].heading, QStringLiteral("APP"));
        // value(0) yields a default InfoLink when the list is empty, so a missing link fails the
        // comparison instead of reading out of range. The whole link is compared, including its
        // two empty fields.
        QCOMPARE(aurelo[3].links.value(0), (InfoLink{"Anleitung aurelo APP Ventaro",
                                                     LinkKind::External,
                                                     "https://www.aurelo.example/anleitung/ventaro",
                                                     {},
                                                     {}}));
    }

    void errorListFollowsControllerType_data() {
        // QFETCH needs exactly the type declared for the column, which is why the rows spell out
        // std::optional<QString>. It also keeps an absent identification apart from an empty one.
        QTest::addColumn<std::optional<QString>>("identification");
        QTest::addColumn<QString>("path"); // empty: the link does nothing
        const QString vel30 = "/Vel30/Fehlermeldungen%20Vel30.pdf";
        const QString vel20 = "/Vel20/Fehlermeldungen%20Vel20.pdf";
        const QString rt = "/Lueftungsgeraete/Fehlermeldungen%20Vel50%20Vel80%20Vel90.pdf";
        // The same controller is identified with or without a hyphen depending on how it is
        // reached; both spellings must lead to the same list.
        QTest::newRow("Vel-30 (LAN)") << std::optional<QString>("Vel-30") << vel30;
        QTest::newRow("Vel30 (cloud, behind a panel)") << std::optional<QString>("Vel30") << vel30;
        QTest::newRow("Vel20") << std::optional<QString>("Vel20") << vel20;
        QTest::newRow("Vel-RT") << std::optional<QString>("Vel-RT") << rt;
        QTest::newRow("VelOra") << std::optional<QString>("VelOra") << rt;
        QTest::newRow("PN-X2") << std::optional<QString>("PN-X2") << rt;
        QTest::newRow("unknown type") << std::optional<QString>("Vel-X9") << QString();
        // The match is case-sensitive: "Vel30" finds a list, "vel30" does not.
        QTest::newRow("other spelling") << std::optional<QString>("vel30") << QString();
        QTest::newRow("empty") << std::optional<QString>("") << QString();
        QTest::newRow("none") << std::optional<QString>() << QString();
    }
    void errorListFollowsControllerType() {
        QFETCH(std::optional<QString>, identification);
        QFETCH(QString, path);
        const InfoLink link = deviceErrorListLink(identification, host);
        // The text is checked before the cases split, because the link keeps its label even when
        // it leads nowhere.
        QCOMPARE(link.text, QStringLiteral("Übersicht aller Fehlermeldungen mit Erklärung"));
        if (path.isEmpty()) {
            QCOMPARE(link.kind, LinkKind::None);
            QVERIFY(link.url.isEmpty());
        } else {
            QCOMPARE(link.kind, LinkKind::Pdf);
            QCOMPARE(link.url, "https://" + host + path);
            QCOMPARE(link.title, QStringLiteral("Fehlermeldungen"));
        }
    }

    void unitPresenterFollowsTheOpenUnit() {
        UnitPtr broken = unit(1, "Vel-30", "Vel30");
        // The title is built from the display code "1.2", not from the number 258, so the result
        // below is "Fehler 1.2".
        broken->deviceError = DeviceError{258, QStringLiteral("1.2"), QStringLiteral("Fühler defekt")};
        UnitPtr other = unit(2, "UNA30", "Vel-X9");
        Fixture f({broken, other});
        UnitInfoPresenter presenter;
        presenter.setProvider(f.provider);
        // The spy is attached after setProvider, so signals sent while the provider is set are not
        // counted and the later check proves a reaction to the change of unit.
        QSignalSpy changed(&presenter, &UnitInfoPresenter::changed);

        QVERIFY(presenter.hasDeviceError());
        QCOMPARE(presenter.errorTitle(), QStringLiteral("Fehler 1.2"));
        QCOMPARE(presenter.errorDescription(), QStringLiteral("Fühler defekt"));
        QCOMPARE(presenter.errorListLink().url,
                 QStringLiteral("https://docs.test.example/Vel30/Fehlermeldungen%20Vel30.pdf"));
        // The filter documents of a Vel-30, titled with its model name.
        const InfoLink sheet = presenter.dataSheetLink();
        QCOMPARE(sheet.kindName(), QStringLiteral("pdf"));
        QCOMPARE(sheet.text, QStringLiteral("Datenblatt der Filter"));
        QCOMPARE(sheet.title, QStringLiteral("Datenblatt Vel-30"));
        QCOMPARE(sheet.url, QStringLiteral("https://docs.test.example/Vel30Zubehoer/Filter%20Vel30.pdf"));
        const InfoLink guide = presenter.changeFilterLink();
        QCOMPARE(guide.title, QStringLiteral("Filtertausch Vel-30"));
        // This guide is expected over http although the data sheet above, on the same host, uses
        // https. The two links do not share one scheme.
        QCOMPARE(guide.url, QStringLiteral("http://docs.test.example/Vel30/Vel30_Filterwechsel.pdf"));
        QCOMPARE(presenter.aureloChangeFilterLink().kindName(), QStringLiteral("external"));

        // Another unit opened: a model without documents shows the purchase text only, an
        // unknown controller type gets a link that does nothing, no error no error page.
        f.core().setCurrentVentilationUnit(other);
        // No event loop runs between the change and this check, so the signal has to arrive
        // synchronously. How often it is sent is left open.
        QVERIFY(changed.size() > 0);
        QVERIFY(presenter.hasUnit());
        QVERIFY(!presenter.hasDeviceError());
        QCOMPARE(presenter.dataSheetLink().kindName(), QStringLiteral("none"));
        QCOMPARE(presenter.changeFilterLink().kindName(), QStringLiteral("none"));
        QCOMPARE(presenter.aureloChangeFilterLink().kindName(), QStringLiteral("none"));
        // The shop link stays available for a model without documents, unlike the three links
        // before it.
        QCOMPARE(presenter.aureloShopLink().url, QStringLiteral("https://www.aurelo.example/filtershop/"));
        QCOMPARE(presenter.errorListLink().kindName(), QStringLiteral("none"));

        // With no open unit the presenter must still answer. The title is then empty, not the bare
        // word "Fehler".
        f.core().setCurrentVentilationUnit(nullptr);
        QVERIFY(!presenter.hasUnit());
        QCOMPARE(presenter.errorTitle(), QString());
    }

    // A code without a display form must not show a placeholder after the word.
    void errorWithoutDisplayCodeShowsTheWordOnly() {
        UnitPtr broken = unit(1, "Vel-30", "Vel30");
        // Neither the display code nor the description is set. The number 4000 must not step in
        // for the missing code.
        broken->deviceError = DeviceError{4000, std::nullopt, std::nullopt};
        Fixture f({broken});
        UnitInfoPresenter presenter;
        presenter.setProvider(f.provider);
        // trimmed() tolerates a space left between the word and the missing code.
        QCOMPARE(presenter.errorTitle().trimmed(), QStringLiteral("Fehler"));
        QCOMPARE(presenter.errorDescription(), QString());
    }

    void oldDataHintsDependOnControlPanel() {
        UnitPtr direct = unit(1, "Vel-30", "Vel30");
        UnitPtr panel = unit(2, "Vel20", "PN-X2");
        // Having a control panel is what sets this unit apart for the hints; the first unit is
        // given none here.
        panel->controlPanel = ControlPanelPNX2{};
        Fixture f({direct, panel});
        UnitInfoPresenter presenter;
        presenter.setProvider(f.provider);
        QCOMPARE(presenter.connectionHint(),
                 QStringLiteral("Überprüfen Sie, ob das Lüftungsgerät eine Verbindung zum Internet hat."));
        QVERIFY(presenter.restartHint().startsWith(QStringLiteral("Nehmen Sie das Gerät vom Strom")));
        f.core().setCurrentVentilationUnit(panel);
        // The same presenter now answers for the second unit, so the hints must be worked out from
        // the open unit and not kept from the first.
        QVERIFY(presenter.connectionHint().startsWith(
            QStringLiteral("Überprüfen Sie, ob das Bedienteil mit dem Server")));
        QCOMPARE(
            presenter.restartHint(),
            QStringLiteral(
                "Stecken Sie das Bedienteil ab und wieder an und starten Sie die App anschließend neu."));
    }

    void imprintContactsOpenTheSystemPrograms() {
        // A copy, so the changed contact data stays in this test and does not reach the imprint
        // other callers get.
        BrandingImprint imprint = brandingImprint(AppLogo::vel);
        imprint.telephone = "+43 7242 123-45 6";
        imprint.email = "office@maker.example";
        imprint.webHost = "www.maker.example";
        const ImprintContent content = velImprint(imprint, host);
        // The lambda below indexes without a check, so the count is compared first.
        QCOMPARE(content.contacts.size(), 3);
        const auto contact = [&](int i) { return content.contacts[i]; };
        QCOMPARE(contact(0).label, QStringLiteral("Tel.: "));
        QCOMPARE(contact(0).link.text, QStringLiteral("+43 7242 123-45 6"));
        // The visible text keeps its grouping, while the tel: address drops spaces and hyphens and
        // keeps the leading plus: "+43 7242 123-45 6" becomes "+437242123456".
        QCOMPARE(contact(0).link.url, QStringLiteral("tel:+437242123456"));
        QCOMPARE(contact(0).link.failureText, QStringLiteral("Telefonapp konnte nicht geöffnet werden."));
        QCOMPARE(contact(1).link.url, QStringLiteral("mailto:office@maker.example"));
        QCOMPARE(contact(1).link.failureText, QStringLiteral("Email App konnte nicht geöffnet werden."));
        QCOMPARE(contact(2).link.text, QStringLiteral("www.maker.example"));
        QCOMPARE(contact(2).link.url, QStringLiteral("https://www.maker.example/"));
        QCOMPARE(contact(2).link.failureText, QStringLiteral("Browser konnte nicht geöffnet werden."));

        QStringList labels;
        for (const ImprintLine &line : content.legalLines)
            labels << line.label;
        // Only labels and their order are compared here, not the values beside them.
        QCOMPARE(labels, (QStringList{"UID-Nr.:", "Firmenbuchnummer:", "Firmenbuchgericht:", "Firmensitz:"}));
        QCOMPARE(content.privacyLink,
                 (InfoLink{"Datenschutzerklärung anzeigen",
                           LinkKind::Pdf,
                           "https://docs.test.example/Impressum/Datenschutzerklaerung_Vel_Ventaro_App.pdf",
                           "Datenschutzerklärung Vel Ventaro App",
                           {}}));
    }

    void aureloImprintHasTwoRegisterBlocks() {
        const BrandingImprint &imprint = brandingImprint(AppLogo::aurelo);
        const ImprintContent content = aureloImprint(imprint);
        // Eight lines form two blocks of four: a heading at 0 and 4, and the register number at 3
        // and 7. Headings have an empty value and the flag set.
        QCOMPARE(content.legalLines.size(), 8);
        QCOMPARE(content.legalLines[0], (ImprintLine{"pers. haft. Gesellschafter:", {}, true}));
        // The expected text takes the number from the imprint itself, so new register data needs
        // no change here, while mixing up the partner's and the director's numbers is noticed.
        QCOMPARE(content.legalLines[3].value,
                 QStringLiteral("Handelsregister: HRA ") + imprint.partnerRegisterNumber);
        QCOMPARE(content.legalLines[4], (ImprintLine{"Vertretungsberechtigter Geschäftsführer:", {}, true}));
        QCOMPARE(content.legalLines[6].value,
                 QStringLiteral("Registergericht: ") + imprint.directorRegisterCourt);
        QCOMPARE(content.legalLines[7].value,
                 QStringLiteral("Handelsregister: HRB ") + imprint.directorRegisterNumber);
        QCOMPARE(content.privacyLink.kind, LinkKind::External);
        // QUrl::path() returns the decoded path, so the comparison holds whether the URL carries
        // the "ü" as it is or percent-encoded.
        QCOMPARE(QUrl(content.privacyLink.url).path(),
                 QStringLiteral("/anleitung/ventaro/datenschutzerklärung"));
        QCOMPARE(content.privacyLink.failureText, QStringLiteral("Browser konnte nicht geöffnet werden."));
    }

    void serviceContactRowsShowTheStoredTexts() {
        UnitPtr u = unit(1, "Vel-30", "Vel30");
        Fixture f({u});
        ContactInstallerPresenter presenter;
        presenter.setProvider(f.provider);
        // The rows come as QVariants. value<ContactRow>() gives a default row if the type does not
        // match, so the text comparisons would fail.
        const QVariantList rows = presenter.rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].value<ContactRow>().label, QStringLiteral("Servicekontakt:"));
        QCOMPARE(rows[1].value<ContactRow>().dialogTitle, QStringLiteral("Telefonnummer"));
        QCOMPARE(rows[0].value<ContactRow>().value, QStringLiteral("Haustechnik Meier"));
        QCOMPARE(rows[1].value<ContactRow>().value, QStringLiteral("+43 1 234"));
        QCOMPARE(rows[2].value<ContactRow>().value, QString()); // no e-mail parameter
        f.core().setCurrentVentilationUnit(nullptr);
        // Asking for a row's value without an open unit gives an empty text.
        QCOMPARE(presenter.value(0), QString());
    }

    // An empty message means that the input is accepted.
    void serviceContactInputIsChecked_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Notwendig";
        QTest::newRow("special characters allowed") << "Müller & Söhne (Büro)"
                                                    << "";
        // These two rows mark the limit: 28 characters pass, 29 do not.
        QTest::newRow("28 characters") << QString(28, 'x') << "";
        QTest::newRow("29 characters") << QString(29, 'x') << "Text darf maximal 28 Zeichen lang sein.";
    }
    void serviceContactInputIsChecked() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // No provider is set, so validate() has to work from the text alone, without an open unit.
        ContactInstallerPresenter presenter;
        QCOMPARE(presenter.validate(text), message);
    }
};

// Runs the tests with a QCoreApplication and no GUI, so code tested here must not need a window or
// a display.
QTEST_GUILESS_MAIN(TestInfoPages)
#include "tst_info_pages.moc"
