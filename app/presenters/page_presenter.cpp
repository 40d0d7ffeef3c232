#include "presenters/page_presenter.h"

#include "change_notifier/change_provider.h"

void BrandingPagePresenter::setAurelo(bool aurelo) {
    if (aurelo == m_aurelo)
        return;
    m_aurelo = aurelo;
    emit changed();
}

StatePagePresenter::StatePagePresenter(QObject *parent)
    : QObject(parent) {
    setProvider(ChangeProvider::instance());
}

void StatePagePresenter::setProvider(ChangeProvider *provider) {
    if (provider == m_provider)
        return;
    disconnect(m_connection);
    m_provider = provider;
    disconnect(m_statusConnection);
    if (provider) {
        m_connection = connect(provider, &ChangeProvider::changed, this, &StatePagePresenter::changed);
        // The loading display may end without the general notification.
        m_statusConnection =
            connect(provider, &ChangeProvider::statusChanged, this, &StatePagePresenter::changed);
    }
    emit changed();
}
