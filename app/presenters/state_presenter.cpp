#include "state_presenter.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/command_progress_model.h"
#include "change_notifier/commands_part.h"
#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"

StatePresenter::StatePresenter(QObject *parent)
    : QObject(parent)
    , m_provider(ChangeProvider::instance()) {
    connectProvider();
}

void StatePresenter::setProvider(ChangeProvider *provider) {
    if (provider == m_provider)
        return;
    m_provider = provider;
    connectProvider();
    follow();
}

void StatePresenter::connectProvider() {
    disconnect(m_connection);
    disconnect(m_statusConnection);
    disconnect(m_progressConnection);
    if (!m_provider)
        return;
    m_connection = connect(&m_provider->core(), &StateCore::changed, this, [this] { stateChanged(); });
    // The loading display may end without the general notification.
    m_statusConnection =
        connect(&m_provider->core(), &StateCore::statusChangedAlone, this, [this] { stateChanged(); });
    m_progressConnection = connect(m_provider->commands()->commandProgress(),
                                   &CommandProgressModel::countChanged, this, [this] { stateChanged(); });
}

void StatePresenter::follow() {
    if (m_provider)
        stateChanged();
    else
        emit changed();
}

StateCore &StatePresenter::core() const {
    return m_provider->core();
}

StateCore *StatePresenter::coreOrNull() const {
    return m_provider ? &m_provider->core() : nullptr;
}

UnitsPart &StatePresenter::units() const {
    return *m_provider->units();
}
