#pragma once

#include "state_presenter.h"

#include <QtQml/qqmlregistration.h>

// The home page's actions beyond the state object's list operations: opening a unit,
// the two floating buttons of the multi-selection and the multi-selection hint.
class HomePresenter : public StatePresenter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY changed)
    Q_PROPERTY(bool selectionRunning READ selectionRunning NOTIFY changed)
    Q_PROPERTY(bool allOfTypeSelected READ allOfTypeSelected NOTIFY changed)
    Q_PROPERTY(bool showMultiSelectionHint READ showMultiSelectionHint NOTIFY changed)

public:
    explicit HomePresenter(QObject *parent = nullptr);

    bool hasUser() const { return m_hasUser; }
    bool selectionRunning() const { return m_selectionRunning; }
    bool allOfTypeSelected() const { return m_allOfTypeSelected; }
    bool showMultiSelectionHint() const { return m_showMultiSelectionHint; }

    // A tap on a card: the unit's current values, the multi-selection cleared.
    Q_INVOKABLE void openUnit(qint64 guid);
    // The select-all button: adds every displayed unit that a long press could add (same
    // type and equipment as the selection, online, no firmware update necessary), or,
    // when all of the type are selected, removes the matching selected units.
    Q_INVOKABLE void toggleSelectAllOfType();
    // The settings button: the first selected unit (looked up in the user's whole list,
    // not only among the units a search left on screen) becomes the current unit, and the
    // settings page opens in multi-selection mode.
    Q_INVOKABLE void openSettingsForSelection();
    // The close button of the multi-selection hint.
    Q_INVOKABLE void closeMultiSelectionHint();

protected:
    void stateChanged() override;

private:
    bool m_hasUser = false;
    bool m_selectionRunning = false;
    bool m_allOfTypeSelected = false;
    bool m_showMultiSelectionHint = false;
};
