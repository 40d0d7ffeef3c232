#pragma once

#include "presenters/state_presenter.h"

#include <QtQml/qqmlregistration.h>

// Base of the presenters of pages that exist once for the maker and once for the third
// branding: `aurelo` picks the third branding's version.
class BrandingPagePresenter : public StatePresenter {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool aurelo READ aurelo WRITE setAurelo NOTIFY changed)

public:
    using StatePresenter::StatePresenter;

    bool aurelo() const { return m_aurelo; }
    void setAurelo(bool aurelo);

private:
    bool m_aurelo = false;
};
