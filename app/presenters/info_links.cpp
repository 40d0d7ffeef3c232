/*
 * Turns fixed tables of German texts, paths and PDF titles into plain link and imprint values,
 * with no state kept between calls beyond constants. Table rows go through linksOn, which joins
 * host and path and picks the link kind. Single links are built directly with the small external
 * and pdf helpers, which keep the field order of InfoLink in one place. Both imprints start from
 * the same frame of name, address and contacts, then add their own legal lines and privacy link.
 * Hosts and branding data come in as arguments, so the results depend on these and, for one hint,
 * on the text catalogue.
 */
#include "presenters/info_links.h"

#include "generated/intl/l10n.h"
#include "platform/document_url.h"
#include "platform/url_launcher.h"

namespace {

const QString https = QStringLiteral("https");

// The strings are what QML compares against, so a renamed one has to change there too. The switch
// has no default; None, and a value outside the enum, both fall through to "none", so such a link
// does not open.
QString kindName(LinkKind kind) {
    switch (kind) {
    case LinkKind::External:
        return QStringLiteral("external");
    case LinkKind::Pdf:
        return QStringLiteral("pdf");
    case LinkKind::None:
        break;
    }
    return QStringLiteral("none");
}

// Builds by position: text, kind, url, title, failureText. The title stays empty because it is
// only the header of the PDF page. Leaving out failureText selects the general message that names
// the address.
InfoLink external(const QString &text, const QString &url, const QString &failureText = {}) {
    return {text, LinkKind::External, url, {}, failureText};
}

InfoLink pdf(const QString &text, const QString &url, const QString &title) {
    return {text, LinkKind::Pdf, url, title, {}};
}

// Rows of the manuals table: entry text, path, PDF title (empty for an external link).
struct Entry {
    // The strings are plain pointers to literals; linksOn copies them into QStrings, so no row has
    // to outlive the call.
    const char *text;
    const char *path;
    // The null pointer marks an external link, not an empty string: "" would still give a PDF
    // link, only with a blank header.
    const char *pdfTitle;
};

// Keeps the order of the rows, which becomes the order on the page. For example {"Tornova",
// "/Vel30/", nullptr} becomes an External link to that folder, while a row with the title
// "Filterwechsel Tornova" becomes a Pdf link carrying that header.
QList<InfoLink> linksOn(const QString &host, std::initializer_list<Entry> entries) {
    QList<InfoLink> links;
    for (const Entry &entry : entries) {
        // Decoding as UTF-8 matters for rows such as "Lüftungsgerät UNA"; a Latin-1 conversion
        // would garble the umlauts.
        const QString text = QString::fromUtf8(entry.text);
        const QString url = documentUrl(https, host, QString::fromUtf8(entry.path));
        links << (entry.pdfTitle ? pdf(text, url, QString::fromUtf8(entry.pdfTitle)) : external(text, url));
    }
    return links;
}

const QString browserFailure = QStringLiteral("Browser konnte nicht geöffnet werden.");

// Telephone, e-mail and web site of an imprint.
QList<ImprintContact> contactsOf(const BrandingImprint &imprint) {
    const QString telephone = QString::fromUtf8(imprint.telephone);
    // The number is shown as the imprint writes it but dialled without blanks and hyphens: "01
    // 234-56" is displayed unchanged and dialled as "0123456". Other separators, such as a slash
    // or brackets, stay in the dial string.
    QString dialString = telephone;
    dialString.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    const QString email = QString::fromUtf8(imprint.email);
    const QString webHost = QString::fromUtf8(imprint.webHost);
    return {
        {QStringLiteral("Tel.: "), external(telephone, telephoneUrl(dialString).toString(),
                                            QStringLiteral("Telefonapp konnte nicht geöffnet werden."))},
        {QStringLiteral("E-Mail: "), external(email, mailUrl(email).toString(),
                                              QStringLiteral("Email App konnte nicht geöffnet werden."))},
        {QStringLiteral("Web: "),
         external(webHost, documentUrl(https, webHost, QStringLiteral("/")), browserFailure)},
    };
}

// Fills only what both imprints share. legalLines stays empty and privacyLink keeps kind None
// until the caller sets them.
ImprintContent imprintFrame(const BrandingImprint &imprint) {
    ImprintContent content;
    content.companyName = QString::fromUtf8(imprint.companyName);
    content.addressLines = {QString::fromUtf8(imprint.street), QString::fromUtf8(imprint.postalCodeAndTown)};
    content.contacts = contactsOf(imprint);
    return content;
}

const QString privacyLinkText = QStringLiteral("Datenschutzerklärung anzeigen");

} // namespace

// The leading :: is needed because the member hides the free function of the same name; an
// unqualified call would find only the member, which takes no argument.
QString InfoLink::kindName() const {
    return ::kindName(kind);
}

QVariantList InfoSection::linkList() const {
    return toVariantList(links);
}

// Sections and rows appear in the order written here. Videos and model folders have no PDF title
// and so open in the browser; filter guides and error lists open on the app's PDF page. The three
// error list paths are repeated in deviceErrorListLink, so a document that moves has to be changed
// in both places.
QList<InfoSection> instructionSections(const QString &host) {
    return {
        {QStringLiteral("Erklärvideo Vel Ventaro App"),
         linksOn(host, {{"Tornova", "/videos/Vel_Ventaro_Vel30_Anleitung.mp4", nullptr},
                        {"Vel50/Vel80/Vel90", "/videos/Vel_Ventaro_VelRT_Anleitung.mp4", nullptr}})},
        {QStringLiteral("Filterwechsel"),
         linksOn(host, {{"Tornova", "/Vel30/Vel30_Filterwechsel.pdf", "Filterwechsel Tornova"},
                        {"Vel50-QZ", "/Vel50-QZ/Vel50QZ_Filterwechsel.pdf", "Filterwechsel Vel50-QZ"},
                        {"Vel50-T", "/Vel50T/Vel50T_Filterwechsel.pdf", "Filterwechsel Vel50-T"},
                        {"Vel50", "/Vel50/Vel50_Filterwechsel.pdf", "Filterwechsel Vel50"},
                        {"Vel80/Vel90", "/Vel8090/Vel8090_Filterwechsel.pdf", "Filterwechsel Vel80/Vel90"},
                        {"Vel20", "/Vel20/Vel20_Filterwechsel.pdf", "Filterwechsel Vel20"}})},
        {QStringLiteral("Fehlerlisten"),
         linksOn(host,
                 {{"Tornova", "/Vel30/Fehlermeldungen%20Vel30.pdf", "Fehlermeldungen Tornova"},
                  {"Vel50, Vel80, Vel90", "/Lueftungsgeraete/Fehlermeldungen%20Vel50%20Vel80%20Vel90.pdf",
                   "Fehlermeldungen Vel50, Vel80, Vel90"},
                  {"Vel20", "/Vel20/Fehlermeldungen%20Vel20.pdf", "Fehlermeldungen Vel20"}})},
        {QStringLiteral("Anleitungen / Videos"), linksOn(host, {{"Tornova", "/Vel30/", nullptr},
                                                                {"Vel50-QZ", "/Vel50-QZ/", nullptr},
                                                                {"Vel50-T", "/Vel50T/", nullptr},
                                                                {"Vel50", "/Vel50/", nullptr},
                                                                {"Vel80/Vel90", "/Vel8090/", nullptr},
                                                                {"Vel20", "/Vel20/", nullptr}})},
    };
}

// No row has a PDF title, so this branding's manuals all open as external links. The filter change
// path is used again in aureloFilterChangeGuideLink and has to stay in step with it.
QList<InfoSection> aureloInstructionSections(const QString &host) {
    return {
        {QStringLiteral("Filterwechsel"),
         linksOn(host, {{"Lüftungsgerät UNA", "/anleitung/filterwechsel/", nullptr}})},
        {QStringLiteral("Fehlerliste"),
         linksOn(host, {{"Lüftungsgerät UNA", "/anleitung/fehlerliste", nullptr}})},
        {QStringLiteral("Anleitungen"),
         linksOn(host, {{"Lüftungsgerät UNA", "/anleitung/Bedienung_Montage", nullptr}})},
        {QStringLiteral("APP"),
         linksOn(host, {{"Anleitung aurelo APP Ventaro", "/anleitung/ventaro", nullptr}})},
    };
}

// Looks the identification up in a small table and returns the first match. "PN-X2", for example,
// reaches the third row and so the list shared by Vel50, Vel80 and Vel90.
InfoLink deviceErrorListLink(const std::optional<QString> &identification, const QString &host) {
    const QString text = QStringLiteral("Übersicht aller Fehlermeldungen mit Erklärung");
    const QString title = QStringLiteral("Fehlermeldungen");
    // A Vel30 reports "Vel-30" on the LAN and "Vel30" in its cloud snapshot (also behind
    // a control panel); both lead to its list.
    static const QList<std::pair<QStringList, const char *>> lists{
        {{QStringLiteral("Vel-30"), QStringLiteral("Vel30")}, "/Vel30/Fehlermeldungen%20Vel30.pdf"},
        {{QStringLiteral("Vel20")}, "/Vel20/Fehlermeldungen%20Vel20.pdf"},
        {{QStringLiteral("Vel-RT"), QStringLiteral("VelOra"), QStringLiteral("PN-X2")},
         "/Lueftungsgeraete/Fehlermeldungen%20Vel50%20Vel80%20Vel90.pdf"},
    };
    if (identification) {
        for (const auto &[identifications, path] : lists) {
            // The match is exact and case-sensitive: "Vel30" is found, "vel30" is not.
            if (identifications.contains(*identification))
                return pdf(text, documentUrl(https, host, QString::fromUtf8(path)), title);
        }
    }
    // Reached for a missing identification as well as for an unlisted one. The text is still set,
    // unlike in the filter links below, which come back completely empty.
    return {text, LinkKind::None, {}, {}, {}};
}

// The address is complete already and is used as it stands, without a host being added. The unit
// name appears only in the PDF header; with an empty name the header is just the word before it.
InfoLink filterDataSheetLink(const QString &dataSheetUrl, const QString &unitNameValue) {
    if (dataSheetUrl.isEmpty())
        return {};
    return pdf(QStringLiteral("Datenblatt der Filter"), dataSheetUrl,
               QStringLiteral("Datenblatt ") + unitNameValue);
}

InfoLink filterChangeGuideLink(const QString &changeFilterUrl, const QString &unitNameValue) {
    if (changeFilterUrl.isEmpty())
        return {};
    return pdf(QStringLiteral("Anleitung zum Filtertausch"), changeFilterUrl,
               QStringLiteral("Filtertausch ") + unitNameValue);
}

// Needs no unit data, so the link is there for whichever host is passed in.
InfoLink aureloFilterShopLink(const QString &host) {
    return external(QStringLiteral("Link zum Filtershop"),
                    documentUrl(https, host, QStringLiteral("/filtershop/")));
}

InfoLink aureloFilterChangeGuideLink(const QString &host) {
    return external(QStringLiteral("Anleitung zum Filtertausch"),
                    documentUrl(https, host, QStringLiteral("/anleitung/filterwechsel/")));
}

// The four legal lines carry label and value separately and none starts a block, so they stand
// together without a gap. The privacy statement lies on the document host, which may differ from
// the web host shown among the contacts.
ImprintContent velImprint(const BrandingImprint &imprint, const QString &documentHost) {
    ImprintContent content = imprintFrame(imprint);
    content.legalLines = {
        {QStringLiteral("UID-Nr.:"), QString::fromUtf8(imprint.vatNumber), false},
        {QStringLiteral("Firmenbuchnummer:"), QString::fromUtf8(imprint.companyRegisterNumber), false},
        {QStringLiteral("Firmenbuchgericht:"), QString::fromUtf8(imprint.registerCourt), false},
        {QStringLiteral("Firmensitz:"), QString::fromUtf8(imprint.seat), false},
    };
    content.privacyLink =
        pdf(privacyLinkText,
            documentUrl(https, documentHost,
                        QStringLiteral("/Impressum/Datenschutzerklaerung_Vel_Ventaro_App.pdf")),
            QStringLiteral("Datenschutzerklärung Vel Ventaro App"));
    return content;
}

ImprintContent aureloImprint(const BrandingImprint &imprint) {
    ImprintContent content = imprintFrame(imprint);
    // Makes a line without a label, for rows whose whole text belongs in the value and must not be
    // underlined.
    const auto line = [](const QString &value) { return ImprintLine{{}, value, false}; };
    // Two blocks, each opened by a line that has only an underlined label and a gap above it. The
    // lines below hold prefix and number in one value: a partner register number of "1234" shows
    // as "Handelsregister: HRA 1234". HRA is the register section for partnerships and HRB the one
    // for corporations, so the two prefixes are not interchangeable.
    content.legalLines = {
        {QStringLiteral("pers. haft. Gesellschafter:"), {}, true},
        line(QString::fromUtf8(imprint.partnerCompany)),
        line(QStringLiteral("Registergericht: ") + QString::fromUtf8(imprint.partnerRegisterCourt)),
        line(QStringLiteral("Handelsregister: HRA ") + QString::fromUtf8(imprint.partnerRegisterNumber)),
        {QStringLiteral("Vertretungsberechtigter Geschäftsführer:"), {}, true},
        line(QString::fromUtf8(imprint.managingDirector)),
        line(QStringLiteral("Registergericht: ") + QString::fromUtf8(imprint.directorRegisterCourt)),
        line(QStringLiteral("Handelsregister: HRB ") + QString::fromUtf8(imprint.directorRegisterNumber)),
    };
    // Opens in the browser rather than on the PDF page, and takes its host from the imprint
    // itself, so the caller passes none.
    content.privacyLink = external(privacyLinkText,
                                   documentUrl(https, QString::fromUtf8(imprint.webHost),
                                               QStringLiteral("/anleitung/ventaro/datenschutzerklärung")),
                                   browserFailure);
    return content;
}

// Only the text for the control panel is written here; the one for a directly connected unit comes
// from the catalogue by its key.
QString connectionCheckHint(bool throughControlPanel) {
    return throughControlPanel
               ? QStringLiteral("Überprüfen Sie, ob das Bedienteil mit dem Server verbunden ist. "
                                "Unter den App Einstellungen wird der Verbindungsstatus angezeigt.")
               : S::text(QStringLiteral("errorCauseDeviceNoInternetDesc"));
}

// The literals are joined without a separator, so the blank before the break is what keeps the
// words apart.
QString restartHint(bool throughControlPanel) {
    return throughControlPanel
               ? QStringLiteral(
                     "Stecken Sie das Bedienteil ab und wieder an und starten Sie die App anschließend neu.")
               : QStringLiteral(
                     "Nehmen Sie das Gerät vom Strom und stecken Sie es wieder an. Anschließend bitte die "
                     "App neustarten.");
}
