#pragma once

// Presenters of the information pages: what the manuals, imprint, filter, error and
// "data not up to date" pages show and where their links lead. Each page creates its
// own; QML only lays out what they give.

#include "presenters/info_links.h"
#include "presenters/page_presenter.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The document host of the maker's web site as the app is set up (the setting).
QString configuredDocumentHost();

// The manuals page: its sections of links ([infoSection, ...]).
class InstructionPresenter : public BrandingPagePresenter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)

public:
    using BrandingPagePresenter::BrandingPagePresenter;

    QVariantList sections() const;
};

// The imprint page of the maker or of the third branding.
class ImprintPresenter : public BrandingPagePresenter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString companyName READ companyName NOTIFY changed)
    Q_PROPERTY(QStringList addressLines READ addressLines NOTIFY changed)
    // [imprintContact, ...]
    Q_PROPERTY(QVariantList contacts READ contacts NOTIFY changed)
    // [imprintLine, ...]; the label is underlined
    Q_PROPERTY(QVariantList legalLines READ legalLines NOTIFY changed)
    Q_PROPERTY(InfoLink privacyLink READ privacyLink NOTIFY changed)

public:
    using BrandingPagePresenter::BrandingPagePresenter;

    QString companyName() const;
    QStringList addressLines() const;
    QVariantList contacts() const;
    QVariantList legalLines() const;
    InfoLink privacyLink() const;
};

// What the unit pages of the information group show for the open unit of the state
// object: its error, its filter documents and the hints for old data. Follows the state
// object: every change of it is a change here.
class UnitInfoPresenter : public StatePresenter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasUnit READ hasUnit NOTIFY changed)
    Q_PROPERTY(bool hasDeviceError READ hasDeviceError NOTIFY changed)
    // "Fehler 1.1"
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY changed)
    Q_PROPERTY(QString errorDescription READ errorDescription NOTIFY changed)
    Q_PROPERTY(InfoLink errorListLink READ errorListLink NOTIFY changed)
    // Links of kind "none" are not shown.
    Q_PROPERTY(InfoLink dataSheetLink READ dataSheetLink NOTIFY changed)
    Q_PROPERTY(InfoLink changeFilterLink READ changeFilterLink NOTIFY changed)
    Q_PROPERTY(InfoLink aureloShopLink READ aureloShopLink CONSTANT)
    Q_PROPERTY(InfoLink aureloChangeFilterLink READ aureloChangeFilterLink NOTIFY changed)
    Q_PROPERTY(QString connectionHint READ connectionHint NOTIFY changed)
    Q_PROPERTY(QString restartHint READ restartHint NOTIFY changed)

public:
    using StatePresenter::StatePresenter;

    bool hasUnit() const;
    bool hasDeviceError() const;
    QString errorTitle() const;
    QString errorDescription() const;
    InfoLink errorListLink() const;
    InfoLink dataSheetLink() const;
    InfoLink changeFilterLink() const;
    InfoLink aureloShopLink() const;
    InfoLink aureloChangeFilterLink() const;
    QString connectionHint() const;
    QString restartHint() const;

private:
    QString unitNameValue() const;
    QString documentHost() const;
};
