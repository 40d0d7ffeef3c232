#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ChangeProvider;
class StateCore;

// The base of the pages' presenters: follows the state object (the app's one by default)
// and tells the page with changed() whenever the state or its loading status changed, so
// that every property of a presenter is read afresh.
class SettingsPresenterBase : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // While a change to the units selected for modification runs, the pages show its
    // progress unit by unit under the loading text.
    Q_PROPERTY(bool showsCommandProgress READ showsCommandProgress NOTIFY changed)

public:
    explicit SettingsPresenterBase(QObject *parent = nullptr);

    // Follows another state object (tests hand in their own).
    void setProvider(ChangeProvider *provider);
    ChangeProvider *provider() const { return m_provider; }
    bool showsCommandProgress() const;

signals:
    void changed();

protected:
    // nullptr while there is no state object.
    StateCore *core() const;
    // Runs before changed() is emitted for a change of the state object.
    virtual void stateChanged() {}

private:
    void follow();

    QPointer<ChangeProvider> m_provider;
    QMetaObject::Connection m_changed;
    QMetaObject::Connection m_status;
    QMetaObject::Connection m_progress;
};

// A confirmation's "Abbrechen": closes the dialog on top; the page below stays.
void closeTopDialog(const QPointer<ChangeProvider> &provider);
