#pragma once

// The links and texts of the information pages (manuals, imprint, filter and error
// pages) as plain data: which entries a page lists, where each one leads and how it
// opens. The pages' presenters hand them to QML; everything here is tested as tables.

#include "foundation/branding.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// How a link opens: in the system's program (browser, telephone, mail), on the app's
// own PDF page, or not at all.
enum class LinkKind { None, External, Pdf };

struct InfoLink {
    QString text;
    LinkKind kind = LinkKind::None;
    QString url;
    QString title; // header of the PDF page
    // Message when the system cannot open an external link; empty: the address followed
    // by " kann nicht geöffnet werden.".
    QString failureText;

    // {"text", "kind": "none" | "external" | "pdf", "url", "title", "failureText"}
    QVariantMap toVariant() const;
    bool operator==(const InfoLink &) const = default;
};

struct InfoSection {
    QString heading;
    QList<InfoLink> links;

    // {"heading", "links": [link, ...]}
    QVariantMap toVariant() const;
};

QVariantList toVariantList(const QList<InfoSection> &sections);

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
    QString label;
    QString value;
    bool startsBlock = false; // a gap above it separates it from the lines before

    QVariantMap toVariant() const;
    bool operator==(const ImprintLine &) const = default;
};

// One contact line: a plain label ("Tel.: ") and a link.
struct ImprintContact {
    QString label;
    InfoLink link;

    QVariantMap toVariant() const;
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
