#pragma once

#include "change_notifier/state_part.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <nlohmann/json_fwd.hpp>

#include <memory>

class HomeListModel;
class NavEntry;
class HttpStream;

// The signed-in user's units: loading the list and single units, refreshing the open
// unit, and the home page's search, sorting, error filter and multi-selection, with the
// texts and links of the open unit and the start page after sign-in.
class UnitsPart : public StatePart {
    Q_OBJECT
    Q_MOC_INCLUDE("change_notifier/home_list_model.h")
    Q_PROPERTY(HomeListModel *homeList READ homeList CONSTANT)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY changed)
    Q_PROPERTY(bool errorFilterActive READ errorFilterActive NOTIFY changed)
    Q_PROPERTY(QVariantList unitsForModification READ unitsForModificationList NOTIFY changed)
    Q_PROPERTY(int selectedProductId READ selectedProductId NOTIFY changed)
    Q_PROPERTY(qint64 selectedFeatureWord READ selectedFeatureWord NOTIFY changed)
    Q_PROPERTY(bool allOfTypeSelected READ allOfTypeSelected NOTIFY changed)

public:
    using UnitPtr = StateCore::UnitPtr;
    using UnitList = StateCore::UnitList;

    explicit UnitsPart(StateCore &core, QObject *parent = nullptr);
    ~UnitsPart() override;

    HomeListModel *homeList() const { return m_homeList.get(); }

    // --- loading ------------------------------------------------------------------------------
    // Reads one unit's snapshot and builds the typed unit with its time programs.
    QCoro::Task<UnitPtr> getVentilationUnitDetail(qint64 guid);
    // Rebuilds the signed-in user's unit list, product id by product id. A list that
    // finishes after the user signed out (or another signed in) is dropped. A unit whose
    // snapshot cannot be loaded does not cost the user the others: it is listed as a unit
    // that could not be loaded (with the reason), and one dialog names every such unit.
    QCoro::Task<> getAllVentilationUnitsPairedWithCurrentUser();
    // The text of a unit that could not be loaded, as its home card shows it ("" for a
    // loaded unit).
    static QString loadFailureText(const VentilationUnit &unit);
    // Reloads the open unit; failures are shown without repeating an open dialog.
    QCoro::Task<> updateVentilationUnitData();
    // Builds the unit a decoded snapshot describes, loading its programs when supported.
    QCoro::Task<UnitPtr> createVentilationUnit(nlohmann::json snapshot);
    // The home page's reload: loading text, the list, and the search text cleared.
    QCoro::Task<> reloadVentilationUnits();
    // Starts the reload as a user action (failures in a dialog, status ready afterwards).
    Q_INVOKABLE void startReloadVentilationUnits();
    // Reads the streamed reply of a unit on the LAN and gives its JSON text, removing a
    // chunk-length line in front of it; the stream is closed as soon as the JSON is
    // complete (units keep the connection open after it).
    QCoro::Task<QString> getJsonFromChunkedParameterHttpResponse(std::unique_ptr<HttpStream> reply);

    UnitPtr getVentilationUnitByGuid(qint64 guid) const { return m_core.unitByGuid(guid); }
    bool setCurrentVentilationUnit(UnitPtr unit) { return m_core.setCurrentVentilationUnit(std::move(unit)); }

    // --- home list ------------------------------------------------------------------------------
    const QString &searchText() const { return m_searchText; }
    bool sortAscending() const { return m_sortAscending; }
    bool errorFilterActive() const { return m_errorFilterActive; }
    const QList<qint64> &unitsForModification() const { return m_unitsForModification; }
    QVariantList unitsForModificationList() const;
    int selectedProductId() const { return m_selectedProductId; }
    qint64 selectedFeatureWord() const { return m_selectedFeatureWord; }
    bool allOfTypeSelected() const { return m_allOfTypeSelected; }

    // Lists the user's units whose display name contains the text (case ignored), in the
    // user's order; the text becomes the search text.
    Q_INVOKABLE void filterList(const QString &text);
    // Ends a search and the error filter: the home page lists every unit again (after a
    // unit was added, which a running search would hide).
    void showAllUnits();
    Q_INVOKABLE void sortVentilationUnitsAlphabetic();
    Q_INVOKABLE void filterVentilationUnitsErrorState();
    Q_INVOKABLE void onPressLongVentilationUnitsIndexForModification(qint64 guid, int productId,
                                                                     qint64 featureWordValue);
    Q_INVOKABLE QString getTooltipMessageText(qint64 guid) const;
    // The units an edit made now goes to besides (or instead of) the selected unit: the
    // multi-selection, but only on the pages opened for it (the settings page the
    // selection's button opened, and the pages opened from there). Empty on a single
    // unit's pages, whatever selection a home page holds.
    QList<qint64> modificationTargets() const;
    // Empties the multi-selection.
    Q_INVOKABLE void clearUnitsForModification();
    // Opens the settings page for the selection, its first unit made current; false when
    // nothing is selected.
    bool openSettingsForSelection();
    void setAllOfTypeSelected(bool selected);
    // Opens one unit's page (its values, its installer contact): the unit becomes the
    // current unit and a leftover multi-selection is cleared first, so that no later edit
    // goes to other units. Every path that opens a single unit goes through here. False
    // (and nothing opened) for a guid the user does not have.
    Q_INVOKABLE bool openVentilationUnit(qint64 guid, const QString &route);

    // --- texts and links of the current unit ---------------------------------------------------
    Q_INVOKABLE QString getOperationModeTooltipText() const;
    Q_INVOKABLE QString getLinkChangeFilterWebsite() const;
    Q_INVOKABLE QString getLinkDataSheetWebsite() const;

    // The route to open after sign-in: the one unit's values, discovery, or the home page.
    Q_INVOKABLE QString getCorrectStartPage();
    // The side menu's "Home": back to that start page when it is open below, else opened
    // on top; never a second one over the first.
    Q_INVOKABLE void openStartPage();

private:
    void refreshModels() override;
    void resetForNewSession() override;
    void forgetSelection();
    // The selection belongs to the home page it was made on and ends when that page closes.
    void pageClosed(NavEntry *entry);
    // createVentilationUnit with the token the snapshot was read with: a unit that
    // finishes loading after a sign-out never asks with another user's token.
    QCoro::Task<UnitPtr> buildUnit(nlohmann::json snapshot, QString accessToken);
    // getVentilationUnitDetail, or the unit that could not be loaded with its reason.
    QCoro::Task<UnitPtr> loadUnitOrFailure(qint64 guid);

    std::unique_ptr<HomeListModel> m_homeList;

    QString m_searchText;
    bool m_sortAscending = false;
    bool m_errorFilterActive = false;
    QList<qint64> m_unitsForModification; // a set kept in insertion order
    int m_selectedProductId = 0;
    qint64 m_selectedFeatureWord = 0;
    bool m_allOfTypeSelected = false;
    QPointer<NavEntry> m_selectionOwner;
};
