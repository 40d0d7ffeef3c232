/*
 * Mirrors the parts of the state that the home page shows and passes its actions on to the units
 * and account parts. stateChanged() copies the values into members before it emits changed(), so
 * the getters read that copy and not the live state.
 */
#include "home_presenter.h"

#include "change_notifier/account_part.h"
#include "change_notifier/change_provider.h"
#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"
#include "foundation/routes.h"
#include "model/snapshot_mapping.h"

#include <QMetaObject>

HomePresenter::HomePresenter(QObject *parent)
    : StatePresenter(parent) {
    follow();
}

void HomePresenter::stateChanged() {
    const User *user = core().currentUser();
    const bool isNewUser = provider()->account() && provider()->account()->isNewUser();
    m_hasUser = user != nullptr;
    m_selectionRunning = !units().unitsForModification().isEmpty();
    m_allOfTypeSelected = units().allOfTypeSelected();
    // The hint needs a new user with at least two units; with one there is nothing to select
    // together.
    m_showMultiSelectionHint = isNewUser && user && user->ventilationUnits.size() > 1;
    emit changed();
}

void HomePresenter::openUnit(qint64 guid) {
    units().openVentilationUnit(guid, QString::fromLatin1(routes::currentValuesPage));
}

void HomePresenter::toggleSelectAllOfType() {
    UnitsPart &list = units();
    // Read once before the loop, as the presses may change the flag and the direction must stay
    // the same for all units.
    const bool removing = list.allOfTypeSelected();
    // A copy: every press below changes the selection and notifies.
    const StateCore::UnitList displayed = core().displayedVentilationUnits();
    for (const StateCore::UnitPtr &unit : displayed) {
        if (!unit || !unit->guid)
            continue;
        const qint64 guid = *unit->guid;
        const int productId = unit->productId.value_or(0);
        const qint64 featureWord = featureWordOf(*unit).value_or(0);
        // Read again for each unit: with nothing selected any unit matches, but once a press has
        // set a type, later units must equal it in both values.
        const bool nothingSelected = list.selectedProductId() == 0 && list.selectedFeatureWord() == 0;
        const bool matches = nothingSelected || (productId == list.selectedProductId() &&
                                                 featureWord == list.selectedFeatureWord());
        const bool selected = list.unitsForModification().contains(guid);
        if (removing) {
            // Removal ignores the online and firmware conditions, so a unit that went offline
            // after being picked can still be removed.
            if (selected && matches)
                list.onPressLongVentilationUnitsIndexForModification(guid, productId, featureWord);
        } else if (!selected && matches && unit->isOnline && !isFirmwareUpdateNecessary(*unit)) {
            list.onPressLongVentilationUnitsIndexForModification(guid, productId, featureWord);
        }
    }
    // Set after the loop, so it has the last word over what the presses did to the flag.
    list.setAllOfTypeSelected(!removing);
}

void HomePresenter::openSettingsForSelection() {
    units().openSettingsForSelection();
}

void HomePresenter::closeMultiSelectionHint() {
    // The account remembers it: the hint stays closed for this account on this machine.
    if (AccountPart *account = provider()->account())
        account->setIsNewUserToFalse();
    // Recomputes the hint right away, without depending on a notification from the account.
    stateChanged();
}
