#pragma once

#include "state_presenter.h"

#include <QCoroTask>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The status pieces of one unit: the text block of a unit that needs a firmware update
// (with its contact link and delete button) and the red banners at the bottom of the unit
// pages. It shows the current unit unless a guid is given (a row of the home list).
class UnitStatusPresenter : public StatePresenter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 guid READ guid WRITE setGuid NOTIFY guidChanged)
    Q_PROPERTY(bool hasUnit READ hasUnit NOTIFY changed)
    Q_PROPERTY(bool hasName READ hasName NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QStringList identificationLines READ identificationLines NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString linkText READ linkText CONSTANT)
    Q_PROPERTY(QString lastUpdateLine READ lastUpdateLine NOTIFY changed)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)
    // [statusBanner, ...], in the order the banners stand.
    Q_PROPERTY(QVariantList banners READ banners NOTIFY changed)

public:
    explicit UnitStatusPresenter(QObject *parent = nullptr);

    qint64 guid() const { return m_guid.value_or(-1); }
    void setGuid(qint64 guid);

    bool hasUnit() const { return m_hasUnit; }
    bool hasName() const { return m_hasName; }
    const QString &name() const { return m_name; }
    const QStringList &identificationLines() const { return m_identificationLines; }
    const QString &message() const { return m_message; }
    QString linkText() const;
    const QString &lastUpdateLine() const { return m_lastUpdateLine; }
    bool canDelete() const { return m_canDelete; }
    const QVariantList &banners() const { return m_banners; }

    // The contact link: the unit becomes the current unit (a multi-selection is cleared)
    // and the installer's contact page opens.
    Q_INVOKABLE void openContactInstaller();
    // The delete button: asks, then removes the unit's pairing and opens the start page
    // (the pairing part's flow, the same as the settings page's). Its buttons close this
    // question, whatever was opened over it meanwhile.
    Q_INVOKABLE void askToDelete();

    static QString deleteTitle() { return QStringLiteral("Gerät löschen"); }
    static QString deleteQuestion() { return QStringLiteral("Möchten Sie dieses Gerät wirklich entfernen?"); }

signals:
    void guidChanged();

protected:
    void stateChanged() override;

private:
    std::optional<qint64> m_guid; // none: the current unit
    std::optional<qint64> m_shownGuid;
    bool m_hasUnit = false;
    bool m_hasName = false;
    QString m_name;
    QStringList m_identificationLines;
    QString m_message;
    QString m_lastUpdateLine;
    bool m_canDelete = false;
    QVariantList m_banners;
};
