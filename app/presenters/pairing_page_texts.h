#pragma once

// What the discovery and pairing pages show and decide, worked out without a window: the
// rows of the found-unit list, the label rows of the pairing details page, the help
// page's checks, the control-panel choice and the steps of the manual pairing pages.
// Pure functions; the presenters bind them to the state object.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pairingpages {

// --- one found unit ------------------------------------------------------------------------------

// The serial number as the list draws it. A unit with a shorter number fills the field
// with zero bytes, which stay part of the number (they tell it apart from the same digits
// without them) but are not drawn.
QString serialNumberText(const QString &serialNumber);

// The lowest firmware a product can be paired with, as a version text ("V1.27"); none for
// a product without a minimum.
std::optional<QString> minimumFirmwareText(int productId);

// The tooltip of the warning sign.
QString firmwareUpdateTooltip(int productId);

// A tap on a row does something (pairing or the firmware dialog) unless the unit is
// already paired and needs no update.
bool foundUnitOpens(bool alreadyPaired, bool needsFirmwareUpdate);

// --- the pairing details page -------------------------------------------------------------------

struct InfoRow {
    Q_GADGET
    QML_VALUE_TYPE(pairingInfoRow)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString tooltip MEMBER tooltip)
    Q_PROPERTY(QString value MEMBER value)

public:
    QString id; // "identification", "serialNumber", "softwareVersion", "unitType"
    QString label;
    QString tooltip;
    QString value;
    friend bool operator==(const InfoRow &, const InfoRow &) = default;
};

// The label rows of the chosen unit, top to bottom. The unit type row (the only one that
// can be tapped) is left out for a Vel-30, whose type is fixed.
QList<InfoRow> pairingInfoRows(const QString &identification, const QString &serialNumber,
                               const QString &softwareVersion, const QString &unitName);

// --- the unit type dialog -------------------------------------------------------------------------

// The height of its list: the window's height divided by 3 in landscape, by 6 in portrait.
double unitTypeListHeight(double windowWidth, double windowHeight);

// --- help pages ---------------------------------------------------------------------------------

struct ControlPanelChoice {
    Q_GADGET
    QML_VALUE_TYPE(controlPanelChoice)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QString picture MEMBER picture)
    Q_PROPERTY(QString route MEMBER route)

public:
    QString caption;
    QString picture; // picture path, for App.asset
    QString route;
    friend bool operator==(const ControlPanelChoice &, const ControlPanelChoice &) = default;
};

QList<ControlPanelChoice> controlPanelChoices();
// Side by side in windows wider than 700 logical pixels, one below the other otherwise.
bool controlPanelChoicesSideBySide(double windowWidth);
// A quarter of the window's width side by side, half of it one below the other.
double controlPanelPictureWidth(double windowWidth);

// --- manual pairing -----------------------------------------------------------------------------

enum class ManualPanel { Smart, Mini };

struct ManualStep {
    Q_GADGET
    QML_VALUE_TYPE(manualStep)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString picture MEMBER picture)
    Q_PROPERTY(QString linkText MEMBER linkText)
    Q_PROPERTY(QString linkUrl MEMBER linkUrl)
    Q_PROPERTY(QString linkTitle MEMBER linkTitle)
    Q_PROPERTY(bool tokenStep MEMBER tokenStep)

public:
    QString title;
    QString text;
    QString picture;
    // A link under the text that opens a PDF page (linkUrl with the page title linkTitle).
    QString linkText;
    QString linkUrl;
    QString linkTitle;
    bool tokenStep = false;
    friend bool operator==(const ManualStep &, const ManualStep &) = default;
};

QString manualPairingHeading(ManualPanel panel);
// The steps of the page; the Mini page's guide lies on the maker's document host.
QList<ManualStep> manualPairingSteps(ManualPanel panel, const QString &documentHost);
// The guide to pairing without the automatic search. Real document hosts are reached over
// https; a host on this machine (the simulator) speaks plain http.
QString pairingGuideUrl(const QString &documentHost);

QString unitTypeLabel(); // "Gerätetyp:"
inline constexpr int pairingTokenMaximumLength = 15;
// The message under the token field, or an empty text when the token can be sent.
QString pairingTokenError(const QString &token);

} // namespace pairingpages
