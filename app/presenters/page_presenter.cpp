/*
 * Stores the branding flag and emits changed only for a new value.
 */
#include "presenters/page_presenter.h"

void BrandingPagePresenter::setAurelo(bool aurelo) {
    if (aurelo == m_aurelo)
        return;
    // Must precede the signal, because listeners read the flag again at once.
    m_aurelo = aurelo;
    emit changed();
}
