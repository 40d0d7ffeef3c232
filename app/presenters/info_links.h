#pragma once

// The links and texts of the information pages (manuals, imprint, filter and error
// pages) as plain data: which entries a page lists, where each one leads and how it
// opens. The pages' presenters hand them to QML as value types (infoLink, infoSection,
// imprintLine, imprintContact), so the QML linter knows their members; everything here
// is tested as tables.

#include "foundation/branding.h"

#include "presenters/value_rows.h"
#include <QList>
#include <QString>
#include <QStringList>

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// How a link opens: in the system's program (browser, telephone, mail), on the app's
// own PDF page, or not at all.
enum class LinkKind { None, External, Pdf };

struct InfoLink {
    Q_GADGET
    QML_VALUE_TYPE(infoLink)
    Q_PROPERTY(QString text MEMBER text)
    // "none" | "external" | "pdf"
    Q_PROPERTY(QString kind READ kindName)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString failureText MEMBER failureText)

public:
    QString text;
    LinkKind kind = LinkKind::None;
    QString url;
    QString title; // header of the PDF page
    // Message when the system cannot open an external link; empty: the address followed
    // by " kann nicht geöffnet werden.".
    QString failureText;

    QString kindName() const;
    bool operator==(const InfoLink &) const = default;
};

struct InfoSection {
    Q_GADGET
    QML_VALUE_TYPE(infoSection)
    Q_PROPERTY(QString heading MEMBER heading)
    // [infoLink, ...]
    Q_PROPERTY(QVariantList links READ linkList)

public:
    QString heading;
    QList<InfoLink> links;

    QVariantList linkList() const;
};

// The manuals page: videos, filter change guides, error lists and the model folders
// on the maker's web site.
QList<InfoSection> instructionSections(const QString &documentHost);
// The manuals page of the third branding, all on that branding's web site.
QList<InfoSection> aureloInstructionSections(const QString &aureloWebHost);

// The overview of all error messages for a unit's controller type (its
// `identification`): a PDF page, or a link that does nothing for a type without a list.
InfoLink deviceErrorListLink(const std::optional<QString> &identification, const QString &documentHost);

// The filter page's two documents for the open unit; a link whose address is empty is
// not shown (kind None).
InfoLink filterDataSheetLink(const QString &dataSheetUrl, const QString &unitNameValue);
InfoLink filterChangeGuideLink(const QString &changeFilterUrl, const QString &unitNameValue);
// The third branding's filter page: its filter shop and its filter change guide.
InfoLink aureloFilterShopLink(const QString &aureloWebHost);
InfoLink aureloFilterChangeGuideLink(const QString &aureloWebHost);

// One legal line of an imprint: an underlined label (may be empty) and its value.
struct ImprintLine {
    Q_GADGET
    QML_VALUE_TYPE(imprintLine)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool startsBlock MEMBER startsBlock)

public:
    QString label;
    QString value;
    bool startsBlock = false; // a gap above it separates it from the lines before

    bool operator==(const ImprintLine &) const = default;
};

// One contact line: a plain label ("Tel.: ") and a link.
struct ImprintContact {
    Q_GADGET
    QML_VALUE_TYPE(imprintContact)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(InfoLink link MEMBER link)

public:
    QString label;
    InfoLink link;
};

struct ImprintContent {
    QString companyName;
    QStringList addressLines; // street; postal code and town
    QList<ImprintContact> contacts;
    QList<ImprintLine> legalLines;
    InfoLink privacyLink;
};

// The maker's imprint, with the privacy statement as a PDF on the document host.
ImprintContent velImprint(const BrandingImprint &imprint, const QString &documentHost);
// The third branding's imprint (a limited partnership), privacy statement on its site.
ImprintContent aureloImprint(const BrandingImprint &imprint);

// The hints of the "data not up to date" page: a unit reached through a control panel
// is checked at the panel.
QString connectionCheckHint(bool throughControlPanel);
QString restartHint(bool throughControlPanel);
