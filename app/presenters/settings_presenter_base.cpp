#include "settings_presenter_base.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/command_progress_model.h"
#include "change_notifier/commands_part.h"
#include "change_notifier/units_part.h"
#include "navigation/navigator.h"

SettingsPresenterBase::SettingsPresenterBase(QObject *parent)
    : QObject(parent) {
    setProvider(ChangeProvider::instance());
}

void SettingsPresenterBase::setProvider(ChangeProvider *provider) {
    disconnect(m_changed);
    disconnect(m_status);
    disconnect(m_progress);
    m_provider = provider;
    if (provider) {
        m_changed = connect(provider, &ChangeProvider::changed, this, &SettingsPresenterBase::follow);
        m_status = connect(provider, &ChangeProvider::statusChanged, this, &SettingsPresenterBase::follow);
        // The progress list grows between the state object's notifications.
        m_progress = connect(provider->commands()->commandProgress(), &CommandProgressModel::countChanged,
                             this, &SettingsPresenterBase::changed);
    }
    follow();
}

StateCore *SettingsPresenterBase::core() const {
    return m_provider ? &m_provider->core() : nullptr;
}

void SettingsPresenterBase::follow() {
    stateChanged();
    emit changed();
}

bool SettingsPresenterBase::showsCommandProgress() const {
    return m_provider && m_provider->isLoading() && !m_provider->units()->modificationTargets().isEmpty() &&
           m_provider->commands()->commandProgress()->rowCount() > 0;
}

void closeTopDialog(const QPointer<ChangeProvider> &provider) {
    if (provider)
        provider->core().navigator().closeTopDialog();
}
