#pragma once

// Presenters of the information pages: what the manuals, imprint, filter, error and
// "data not up to date" pages show and where their links lead. Each page creates its
// own; QML only lays out what they give.

#include "presenters/page_presenter.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The document host of the maker's web site as the app is set up (the setting).
QString configuredDocumentHost();

// The manuals page: sections of links ({"heading", "links": [link, ...]}, a link as
// InfoLink::toVariant gives it).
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
    // [{"label": "Tel.: ", "link": link}, ...]
    Q_PROPERTY(QVariantList contacts READ contacts NOTIFY changed)
    // [{"label", "value", "startsBlock"}, ...]; the label is underlined
    Q_PROPERTY(QVariantList legalLines READ legalLines NOTIFY changed)
    Q_PROPERTY(QVariantMap privacyLink READ privacyLink NOTIFY changed)

public:
    using BrandingPagePresenter::BrandingPagePresenter;

    QString companyName() const;
    QStringList addressLines() const;
    QVariantList contacts() const;
    QVariantList legalLines() const;
    QVariantMap privacyLink() const;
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
    Q_PROPERTY(QVariantMap errorListLink READ errorListLink NOTIFY changed)
    // Links of kind "none" are not shown.
    Q_PROPERTY(QVariantMap dataSheetLink READ dataSheetLink NOTIFY changed)
    Q_PROPERTY(QVariantMap changeFilterLink READ changeFilterLink NOTIFY changed)
    Q_PROPERTY(QVariantMap aureloShopLink READ aureloShopLink CONSTANT)
    Q_PROPERTY(QVariantMap aureloChangeFilterLink READ aureloChangeFilterLink NOTIFY changed)
    Q_PROPERTY(QString connectionHint READ connectionHint NOTIFY changed)
    Q_PROPERTY(QString restartHint READ restartHint NOTIFY changed)

public:
    using StatePresenter::StatePresenter;

    bool hasUnit() const;
    bool hasDeviceError() const;
    QString errorTitle() const;
    QString errorDescription() const;
    QVariantMap errorListLink() const;
    QVariantMap dataSheetLink() const;
    QVariantMap changeFilterLink() const;
    QVariantMap aureloShopLink() const;
    QVariantMap aureloChangeFilterLink() const;
    QString connectionHint() const;
    QString restartHint() const;

private:
    QString unitNameValue() const;
    QString documentHost() const;
};
