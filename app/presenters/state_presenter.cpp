#include "state_presenter.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"

StatePresenter::StatePresenter(QObject *parent)
    : QObject(parent)
    , m_provider(ChangeProvider::instance()) {}

void StatePresenter::setProvider(ChangeProvider *provider) {
    m_provider = provider;
    follow();
}

void StatePresenter::follow() {
    disconnect(m_connection);
    disconnect(m_statusConnection);
    if (!m_provider)
        return;
    m_connection = connect(&m_provider->core(), &StateCore::changed, this, [this] { stateChanged(); });
    // The loading display may end without the general notification.
    m_statusConnection =
        connect(&m_provider->core(), &StateCore::statusChanged, this, [this] { stateChanged(); });
    stateChanged();
}

StateCore &StatePresenter::core() const {
    return m_provider->core();
}

UnitsPart &StatePresenter::units() const {
    return *m_provider->units();
}
