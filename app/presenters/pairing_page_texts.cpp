/*
 * Supplies the texts, table rows, steps and layout measures of the pairing and help pages as free
 * functions. None of them keeps state, so a page can call them in any order and again after a
 * resize. Several build on one another: the tooltip uses the minimum firmware text, the picture
 * width uses the layout decision, and the manual steps use the address of the guide. Longer German
 * texts are written here, while names such as those of the control panels come from the text
 * catalogue.
 */
#include "pairing_page_texts.h"

#include "form_validation.h"
#include "foundation/routes.h"
#include "generated/intl/l10n.h"
#include "model/discovery_reply.h"
#include "platform/app_settings.h"

#include <QUrl>

namespace pairingpages {

namespace {

// Keys are read as Latin-1, which is fine for plain ASCII keys but would garble an umlaut.
QString catalogue(const char *key) {
    return S::text(QString::fromLatin1(key));
}

QString route(const char *name) {
    return QString::fromLatin1(name);
}

const QString controlPanelIdentification = QStringLiteral("PN-X2");
const QString vel30Identification = QStringLiteral("Vel-30");

} // namespace

// --- one found unit ------------------------------------------------------------------------------

QString serialNumberText(const QString &serialNumber) {
    QString shown = serialNumber;
    // Removes every NUL character, wherever it stands, so "AB12" followed by two NULs is shown as
    // "AB12". Other characters, blanks included, stay.
    shown.remove(QChar(0));
    return shown;
}

std::optional<QString> minimumFirmwareText(int productId) {
    const std::optional<qint64> minimum = minimumFirmwareVersionNumber(productId);
    if (!minimum)
        return std::nullopt;
    // The number is the version text without "V" and "."; the minimums are major 1 with a
    // two-digit minor.
    return QStringLiteral("V%1.%2").arg(*minimum / 100).arg(*minimum % 100, 2, 10, QLatin1Char('0'));
}

// For a product without a known minimum the tooltip still asks for the update but names no
// version.
QString firmwareUpdateTooltip(int productId) {
    const std::optional<QString> minimum = minimumFirmwareText(productId);
    return minimum
               ? QStringLiteral("Firmware Update notwendig: die App benötigt mindestens %1.").arg(*minimum)
               : QStringLiteral("Firmware Update notwendig");
}

bool foundUnitOpens(bool alreadyPaired, bool needsFirmwareUpdate) {
    // Only a unit that is already paired and needs no update stays closed. A needed update opens
    // it even when it is paired.
    return needsFirmwareUpdate || !alreadyPaired;
}

// --- the pairing details page -------------------------------------------------------------------

QList<InfoRow> pairingInfoRows(const QString &identification, const QString &serialNumber,
                               const QString &softwareVersion, const QString &unitName) {
    // For a control panel the serial number is the panel's own, so the tooltip says where to find
    // it; otherwise it is that of the unit's controller.
    const QString serialTooltip =
        identification == controlPanelIdentification
            ? QStringLiteral("Zeigt die Seriennummer des Bedienteils an. Die Seriennummer ist auf der "
                             "Rückseite des Displays zu finden.")
            : QStringLiteral("Zeigt die Seriennummer der Steuerung des zu koppelnden Geräts an.");
    QList<InfoRow> rows{
        {QStringLiteral("identification"), QStringLiteral("Identifikation:"),
         QStringLiteral("Gibt an um welche Steuerung es sich handelt."), identification},
        {QStringLiteral("serialNumber"), QStringLiteral("Seriennummer:"), serialTooltip,
         serialNumberText(serialNumber)},
        {QStringLiteral("softwareVersion"), QStringLiteral("Firmwareversion:"),
         QStringLiteral("Zeigt die Firmwareversion des zu koppelnden Geräts an."), softwareVersion},
    };
    // The unit type row comes last and is left out for exactly "Vel-30"; every other
    // identification gets it, even with an empty unit name.
    if (identification != vel30Identification)
        rows.append({QStringLiteral("unitType"), unitTypeLabel(),
                     QStringLiteral("Auswahl um welchen Gerätetyp es sich handelt."), unitName});
    return rows;
}

double unitTypeListHeight(double windowWidth, double windowHeight) {
    // A landscape window gives the list a third of its height, any other a sixth: 1200 x 600 gives
    // 200, 400 x 900 gives 150. A square window counts as portrait.
    return windowHeight / (windowWidth > windowHeight ? 3 : 6);
}

// --- help pages ---------------------------------------------------------------------------------

QList<ControlPanelChoice> controlPanelChoices() {
    return {
        {catalogue("bdeMini") + QStringLiteral(" oder kein Bedienteil"),
         QStringLiteral("assets/img/bde_mini.png"), route(routes::helpPairingMiniPage)},
        {catalogue("bdeSmart"), QStringLiteral("assets/img/bde_smart.png"),
         route(routes::helpPairingSmartPage)},
        {catalogue("bdeTouch"), QStringLiteral("assets/img/bde_touch.png"),
         route(routes::helpPairingTouchPage)},
    };
}

bool controlPanelChoicesSideBySide(double windowWidth) {
    // The comparison is strict, so a width of exactly 700 still stacks the choices.
    return windowWidth > 700;
}

double controlPanelPictureWidth(double windowWidth) {
    // Uses the same decision as the layout, so picture and arrangement switch together: a width of
    // 800 gives 200, and 600 gives 300.
    return windowWidth / (controlPanelChoicesSideBySide(windowWidth) ? 4 : 2);
}

// --- manual pairing -----------------------------------------------------------------------------

QString manualPairingHeading(ManualPanel panel) {
    // Every panel other than Smart gets the heading for the mini panel or none at all. Its line
    // break is part of the text, unlike in the matching choice above.
    return panel == ManualPanel::Smart ? catalogue("bdeSmart")
                                       : catalogue("bdeMini") + QStringLiteral(" oder\n kein Bedienteil");
}

QList<ManualStep> manualPairingSteps(ManualPanel panel, const QString &documentHost) {
    // Prepared before the branch because both sequences end with it: a token has to be generated
    // before it can be entered. It is the only step with tokenStep set.
    ManualStep token;
    token.title = catalogue("enterToken") + QStringLiteral(" und Gerätetyp auswählen");
    token.picture = QStringLiteral("assets/img/help/token_entry.svg");
    token.tokenStep = true;
    if (panel == ManualPanel::Smart) {
        ManualStep users;
        users.title = QStringLiteral("Gekoppelte Benutzer");
        users.text =
            QStringLiteral("Unter Einstellungen (siehe letzte Seite) => App-Einstellungen kann man sich "
                           "alle bereits gekoppelten Benutzer anzeigen lassen und diese auch löschen.");
        users.picture = QStringLiteral("assets/img/help/smart_paired_users.svg");
        ManualStep generate;
        generate.title = QStringLiteral("Token am Bedienteil generieren");
        generate.text = QStringLiteral("Unter Einstellungen (siehe letzte Seite) => App-Einstellungen kann "
                                       "man einen Token generieren. ");
        generate.picture = QStringLiteral("assets/img/help/smart_token.svg");
        return {users, generate, token};
    }
    ManualStep guide;
    guide.title = QStringLiteral("Pairing Token generieren");
    guide.picture = QStringLiteral("assets/img/help/mini_guide.svg");
    guide.linkText = QStringLiteral("Anleitung anzeigen");
    guide.linkUrl = pairingGuideUrl(documentHost);
    // The PDF page gets the same header as the step that leads to it.
    guide.linkTitle = guide.title;
    return {guide, token};
}

QString pairingGuideUrl(const QString &documentHost) {
    // The scheme is put in front only for parsing, so that host() returns the name without a port.
    // Without it, "localhost:8080" would be read as a scheme followed by a path.
    const QString host = QUrl(QStringLiteral("http://") + documentHost).host();
    const QString scheme = isLoopbackHost(host) ? QStringLiteral("http") : QStringLiteral("https");
    // Uses documentHost as passed in, so a port is kept: if the host counts as loopback,
    // "localhost:8080" gives an http address on port 8080; other hosts get https.
    return QStringLiteral("%1://%2/Ventaro/Pairing_Token_generieren.pdf").arg(scheme, documentHost);
}

QString unitTypeLabel() {
    return QStringLiteral("Gerätetyp:");
}

QString pairingTokenError(const QString &token) {
    // The check itself is left to FormValidation; only the maximum length is specific to the
    // token.
    return FormValidation::inputField(token, pairingTokenMaximumLength, false);
}

} // namespace pairingpages
