/*
 * Loads the user's units from the cloud and serves the home list, the selection of several units
 * and the texts and links of the current unit. A load goes from a status request per product id to
 * a snapshot per guid and then to the unit's time programs; a unit that fails becomes an offline
 * placeholder. The units live in the core, while this part keeps the search text, sort direction,
 * error filter and selection. Before loaded units are put into the core, the session number is
 * compared, since the user may have changed.
 */
#include "change_notifier/units_part.h"

#include "change_notifier/chunked_parameter_reader.h"
#include "change_notifier/failure_dialogs.h"
#include "change_notifier/home_list_model.h"
#include "change_notifier/time_program_loader.h"
#include "controller/device_replies.h"
#include "controller/ventilation_unit_controller.h"
#include "exceptions/exceptions.h"
#include "foundation/constants.h"
#include "foundation/routes.h"
#include "model/snapshot_mapping.h"
#include "model/unit_types.h"
#include "navigation/navigator.h"
#include "platform/app_settings.h"
#include "platform/await_all.h"
#include "platform/document_url.h"
#include "platform/task_guard.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace {

const QString noDataText = QStringLiteral(
    "Daten konnten nicht geladen werden. Bitte melden Sie sich erneut an und versuchen Sie es nochmal.");
const QString signInAgainText =
    QStringLiteral("Bitte melden Sie sich erneut an und versuchen Sie es nochmals.");

QString displayName(const StateCore::UnitPtr &unit) {
    return unit && unit->nameLueftung ? unit->nameLueftung->toText() : QString();
}

// A device error, no recent data, or a filter change due (the number 1, in any JSON kind).
bool hasProblem(const StateCore::UnitPtr &unit) {
    // The unit is read without a null check, so the caller tests the pointer first. A unit without
    // a filter message counts as not due.
    const bool filterDue = unit->filterMessage && unit->filterMessage->numberValue() == 1.0;
    return unit->deviceError.has_value() || !unit->isOnline || filterDue;
}

struct DocumentLinks {
    const char *unitName;
    const char *filterChangeScheme;
    const char *filterChangePath;
    const char *dataSheetScheme;
    const char *dataSheetPath;
};

constexpr DocumentLinks documentLinks[] = {
    {"Vel50", "http", "/Vel50/Vel50_Filterwechsel.pdf", "http", "/Vel50Zubehoer/FilterVel50.pdf"},
    {"Vel50QZ", "http", "/Vel50-QZ/Vel50QZ_Filterwechsel.pdf", "http",
     "/Vel50-QZZubehoer/FilterVel50-QZ.pdf"},
    {"Vel50T", "http", "/Vel50T/Vel50T_Filterwechsel.pdf", "http", "/Vel50TZubehoer/FilterVel50.pdf"},
    {"Vel80/90", "http", "/Vel8090/Vel8090_Filterwechsel.pdf", "https", "/Vel8090Zubehoer/FilterVel8090.pdf"},
    {"Vel-30", "http", "/Vel30/Vel30_Filterwechsel.pdf", "https", "/Vel30Zubehoer/Filter%20Vel30.pdf"},
    {"Vel20", "http", "/Vel20/Vel20_Filterwechsel.pdf", "https", "/Vel20Zubehoer/Filter%20Vel20.pdf"},
};

const DocumentLinks *documentLinksFor(const StateCore::UnitPtr &unit) {
    if (!unit || !unit->unitName)
        return nullptr;
    const QString name = unit->unitName->toText();
    for (const DocumentLinks &links : documentLinks) {
        // The whole name must match, including case: `Vel50T` gets its own entry, not that of
        // `Vel50`, and an unlisted name yields null.
        if (name == QLatin1String(links.unitName))
            return &links;
    }
    return nullptr;
}

} // namespace

UnitsPart::UnitsPart(StateCore &core, QObject *parent)
    : StatePart(core, parent)
    , m_homeList(std::make_unique<HomeListModel>(core, *this)) {
    connect(&core.navigator(), &Navigator::entryRemoved, this, &UnitsPart::pageClosed);
}

UnitsPart::~UnitsPart() = default;

void UnitsPart::refreshModels() {
    m_homeList->follow();
}

// Sends no notification itself: the core follows `sessionChanged()` with `changed()`, and the home
// list is brought up to date then.
void UnitsPart::resetForNewSession() {
    m_searchText.clear();
    m_sortAscending = false;
    m_errorFilterActive = false;
    forgetSelection();
}

// --- loading ------------------------------------------------------------------------------

QCoro::Task<UnitsPart::UnitPtr> UnitsPart::getVentilationUnitDetail(qint64 guid) {
    // Read once before the first wait, so the snapshot and the time programs are requested with
    // the same token even if the user changes meanwhile.
    const QString token = m_core.accessToken();
    const HttpReply reply = co_await m_core.deviceClient().getSnapshotDevices(token, guid);
    UnitPtr unit = co_await buildUnit(interpretSnapshotReply(reply), token);
    co_return unit;
}

QCoro::Task<UnitsPart::UnitPtr> UnitsPart::createVentilationUnit(nlohmann::json snapshot) {
    // Not a coroutine: a missing token throws at the call itself, not when the returned task is
    // awaited.
    return buildUnit(std::move(snapshot), m_core.accessToken());
}

QCoro::Task<UnitsPart::UnitPtr> UnitsPart::buildUnit(nlohmann::json snapshot, QString accessToken) {
    UnitPtr unit = buildVentilationUnitFromSnapshot(snapshot, m_core.now());
    const TimeProgramLoads loads = timeProgramsToLoad(*unit);
    if (loads.ventilationProgram) {
        LoadedTimeProgram program =
            co_await loadTimeProgram(m_core, unit, *loads.ventilationProgram, accessToken);
        unit->timeProgram = std::move(program.days);
        unit->timeProgramLoadError = program.error;
    }
    if (loads.damperProgram) {
        LoadedTimeProgram program = co_await loadTimeProgram(m_core, unit, *loads.damperProgram, accessToken);
        unit->damperTimeProgram = std::move(program.days);
        // Both programs share one error field. If the ventilation program failed and the damper
        // program loaded, the first message must stay; if both failed, the damper's message
        // replaces it.
        if (!program.error.isEmpty())
            unit->timeProgramLoadError = program.error;
    }
    co_return unit;
}

// Turns a failed load into a placeholder unit, so that one failure does not end the batch that
// waits for several loads. The guid is kept so the unit can still be found and named in the
// dialog; a non-empty `loadFailure` is the mark other methods test.
QCoro::Task<UnitsPart::UnitPtr> UnitsPart::loadUnitOrFailure(qint64 guid) {
    std::exception_ptr failure;
    try {
        co_return co_await getVentilationUnitDetail(guid);
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    auto unit = std::make_shared<UnknowVentilationUnit>();
    unit->guid = guid;
    unit->isOnline = false;
    unit->loadFailure = describeFailure(failure, true).text;
    qCInfo(lcState).noquote() << "unit" << guid << "could not be loaded:" << unit->loadFailure;
    co_return unit;
}

QString UnitsPart::loadFailureText(const VentilationUnit &unit) {
    if (unit.loadFailure.isEmpty())
        return QString();
    // Both arguments go into one `arg()` call, so a percent sign with a digit in the failure text
    // is not taken for a placeholder.
    return QStringLiteral("Gerät %1 konnte nicht geladen werden.\n%2")
        .arg(QString::number(unit.guid.value_or(0)), unit.loadFailure);
}

QCoro::Task<> UnitsPart::getAllVentilationUnitsPairedWithCurrentUser() {
    const QString token = m_core.accessToken();
    const quint64 session = m_core.session();
    // Emptied first because the loop appends product by product; without this a reload would list
    // the units twice.
    m_core.setUnits({});

    for (const int productId : productIds) {
        const HttpReply reply = co_await m_core.deviceClient().getStatusDevices(token, productId);
        if (m_core.session() != session)
            co_return; // signed out (or in as someone else) meanwhile
        const StatusDevicesReply status = interpretStatusDevicesReply(reply);
        // This reply ends the whole load with an exception, while any other text than `Ok` skips
        // just the one product id.
        if (status.resultText == QLatin1String("UserAccessFailed"))
            throw CustomException(signInAgainText);
        if (status.resultText != QLatin1String("Ok"))
            continue;

        // Every snapshot of this product id at once, then wait for all of them.
        std::vector<QCoro::Task<UnitPtr>> loads;
        loads.reserve(status.deviceGuids.size());
        for (const qint64 guid : status.deviceGuids)
            loads.push_back(loadUnitOrFailure(guid));
        const std::vector<UnitPtr> loaded = co_await vel::awaitAll(std::move(loads));
        // The user may also have changed during the snapshots; appending now would put one user's
        // units into another's list.
        if (m_core.session() != session)
            co_return;

        m_core.appendUnits(UnitList(loaded.begin(), loaded.end()));
        // A unit that could not be loaded has no pages to open.
        if (m_core.units().size() == 1 && m_core.units().first()->loadFailure.isEmpty())
            m_core.setCurrentVentilationUnit(m_core.units().first(), false);
        m_core.displayUserList();
    }

    QStringList failed;
    for (const UnitPtr &unit : m_core.units()) {
        if (!unit->loadFailure.isEmpty())
            failed << QStringLiteral("Gerät %1: %2")
                          .arg(QString::number(unit->guid.value_or(0)), unit->loadFailure);
    }
    if (failed.isEmpty())
        co_return;
    m_core.notifyListeners(); // the cards are there before the dialog
    co_await m_core.showOkDialog(QStringLiteral("Nicht alle Geräte geladen"),
                                 QStringLiteral("Folgende Geräte konnten nicht geladen werden:\n") +
                                     failed.join(u'\n'));
}

QCoro::Task<> UnitsPart::updateVentilationUnitData() {
    co_await m_core.refreshRequestLoading([this]() -> QCoro::Task<> {
        const UnitPtr &current = m_core.currentVentilationUnit();
        if (!current || !current->guid)
            throw CustomException(noDataText);
        const quint64 session = m_core.session();
        // The guid is copied into the call before the first wait. Afterwards `current` may refer
        // to another unit, so it is not used again.
        UnitPtr unit = co_await getVentilationUnitDetail(*current->guid);
        // The refreshed unit takes its place everywhere; when the user opened another
        // unit meanwhile, that one stays open.
        if (m_core.session() == session)
            m_core.replaceUnit(unit);
    });
}

QCoro::Task<> UnitsPart::reloadVentilationUnits() {
    m_core.setStatusIsLoading(QStringLiteral("Geräte werden neu geladen..."));
    // If this throws, the two resets below are skipped, so the search text and the filter button
    // stay as they were. The loading status is not reset here: that is left to the hold of
    // `internetRequestLoading`, through which `startReloadVentilationUnits()` runs this.
    co_await getAllVentilationUnitsPairedWithCurrentUser();
    m_searchText.clear();
    // The list shows all units again: the error filter's button must not stay on.
    m_errorFilterActive = false;
}

void UnitsPart::startReloadVentilationUnits() {
    startGuarded(m_core.internetRequestLoading([this]() { return reloadVentilationUnits(); }),
                 "reload of the unit list");
}

QCoro::Task<QString> UnitsPart::getJsonFromChunkedParameterHttpResponse(std::unique_ptr<HttpStream> reply) {
    const QString json = co_await readChunkedParameterJson(std::move(reply));
    co_return json;
}

// --- home list ------------------------------------------------------------------------------

QVariantList UnitsPart::unitsForModificationList() const {
    QVariantList guids;
    for (const qint64 guid : m_unitsForModification)
        guids.append(guid);
    return guids;
}

void UnitsPart::filterList(const QString &text) {
    m_searchText = text;
    const QString needle = text.toLower();
    UnitList matches;
    // Searches the user's full list, not the displayed one, so a shorter text brings units back.
    // Both sides are lower-cased: `bad` finds `Bad oben`.
    for (const UnitPtr &unit : m_core.units()) {
        if (displayName(unit).toLower().contains(needle))
            matches.append(unit);
    }
    m_core.displayOwnList(std::move(matches));
    m_core.notifyListeners();
}

void UnitsPart::showAllUnits() {
    m_searchText.clear();
    m_errorFilterActive = false;
    m_core.displayUserList();
    m_core.notifyListeners();
}

void UnitsPart::sortVentilationUnitsAlphabetic() {
    // The flag holds the direction of the next sort. It is false after a session change, so the
    // first press sorts from Z to A and the second from A to Z.
    const bool ascending = m_sortAscending;
    m_core.sortDisplayed([ascending](const UnitPtr &a, const UnitPtr &b) {
        const QString left = displayName(a).toLower();
        const QString right = displayName(b).toLower();
        return ascending ? left < right : right < left;
    });
    m_sortAscending = !m_sortAscending;
    m_core.notifyListeners();
}

void UnitsPart::filterVentilationUnitsErrorState() {
    if (m_errorFilterActive) {
        m_core.displayUserList();
    } else {
        // A list made at this moment: a unit that goes offline later does not join it until the
        // filter is switched on again.
        UnitList problems;
        for (const UnitPtr &unit : m_core.units()) {
            if (unit && hasProblem(unit))
                problems.append(unit);
        }
        m_core.displayOwnList(std::move(problems));
    }
    m_errorFilterActive = !m_errorFilterActive;
    m_core.notifyListeners();
}

void UnitsPart::onPressLongVentilationUnitsIndexForModification(qint64 guid, int productId,
                                                                qint64 featureWordValue) {
    // A press toggles: pressing 5, 7 and 5 again leaves 7 selected, and pressing 7 then empties
    // the selection and clears its type and owner too. The owner is set by the first unit alone,
    // while product id and feature word are taken from each unit added.
    if (m_unitsForModification.removeOne(guid)) {
        if (m_unitsForModification.isEmpty())
            forgetSelection();
    } else {
        if (m_unitsForModification.isEmpty()) {
            // Its owner: the home page the user pressed on (none when made elsewhere).
            NavEntry *page = m_core.navigator().topPage();
            m_selectionOwner = page && page->name() == QLatin1String(routes::homePage) ? page : nullptr;
        }
        m_unitsForModification.append(guid);
        m_selectedProductId = productId;
        m_selectedFeatureWord = featureWordValue;
    }
    m_core.notifyListeners();
}

// Silent, so callers notify or rely on a notification that follows. The type fields must go with
// the list, because zero in both means "nothing selected" to the tooltip.
void UnitsPart::forgetSelection() {
    m_unitsForModification.clear();
    m_selectedProductId = 0;
    m_selectedFeatureWord = 0;
    m_allOfTypeSelected = false;
    m_selectionOwner = nullptr;
}

void UnitsPart::pageClosed(NavEntry *entry) {
    // The entry is compared by address and not read. It is tested for null because a selection
    // made away from the home page has a null owner, and null would match null.
    if (!entry || entry != m_selectionOwner || m_unitsForModification.isEmpty())
        return;
    forgetSelection();
    m_core.notifyListeners();
}

QList<qint64> UnitsPart::modificationTargets() const {
    // Walks from the top page down and lets the nearest settings or home page decide. With home,
    // settings opened with `true` and a further page on top, the selection is returned; settings
    // opened without that argument gives an empty list, as does meeting the home page first.
    const QList<NavEntry *> entries = m_core.navigator().entries();
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        const QString name = (*it)->name();
        if (name == QLatin1String(routes::settingsPage))
            return (*it)->argument() == QVariant(true) ? m_unitsForModification : QList<qint64>();
        if (name == QLatin1String(routes::homePage))
            break;
    }
    return {};
}

void UnitsPart::clearUnitsForModification() {
    forgetSelection();
    m_core.notifyListeners();
}

bool UnitsPart::openSettingsForSelection() {
    const UnitPtr first =
        m_unitsForModification.isEmpty() ? nullptr : m_core.unitByGuid(m_unitsForModification.first());
    if (!first)
        return false;
    m_core.setCurrentVentilationUnit(first);
    // `true` marks the settings page as working on the selection; `modificationTargets()` looks
    // for this value. The current unit is set first, so it is in place when the page opens.
    m_core.navigator().push(QString::fromLatin1(routes::settingsPage), true);
    return true;
}

void UnitsPart::setAllOfTypeSelected(bool selected) {
    m_allOfTypeSelected = selected;
    m_core.notifyListeners();
}

bool UnitsPart::openVentilationUnit(qint64 guid, const QString &route) {
    const UnitPtr unit = m_core.unitByGuid(guid);
    if (!unit)
        return false;
    // Dropped before the current unit is set, so that one notification reports both changes.
    forgetSelection();
    m_core.setCurrentVentilationUnit(unit); // notifies
    m_core.navigator().push(route);
    return true;
}

QString UnitsPart::getTooltipMessageText(qint64 guid) const {
    qCDebug(lcState) << "long press -" << m_selectedProductId;
    const UnitList &displayed = m_core.displayedVentilationUnits();
    const auto found = std::find_if(displayed.begin(), displayed.end(),
                                    [guid](const UnitPtr &unit) { return unit && unit->guid == guid; });
    if (found == displayed.end())
        return QString();
    const UnitPtr &unit = *found;
    // With product 3 and feature word 5 selected, a unit with product 3 and word 4 gets the text
    // on differing types even when it is offline. The offline text is for units that pass this
    // check; online ones then get an empty text.
    const bool nothingSelected = m_selectedProductId == 0 && m_selectedFeatureWord == 0;
    const bool sameType =
        unit->productId == m_selectedProductId && featureWordOf(*unit) == m_selectedFeatureWord;
    if (nothingSelected || sameType)
        return unit->isOnline
                   ? QString()
                   : QStringLiteral("Geräte, die nicht online sind, können nicht geändert werden.");
    return QStringLiteral("Es können nur Geräte desselben Typs und Ausstattung (Bypass, VOC Sensor, ...) "
                          "gleichzeitig geändert werden.");
}

// --- texts and links of the current unit ---------------------------------------------------

QString UnitsPart::getOperationModeTooltipText() const {
    const UnitPtr &unit = m_core.currentVentilationUnit();
    QString text = QStringLiteral("Ausgewählt werden kann zwischen ");
    // Without a current unit both optional modes are named; otherwise the off mode depends on the
    // unit and the automatic mode needs a VOC sensor.
    if (!unit || !unit->offModeUnavailable)
        text += QStringLiteral("Aus, ");
    text += QStringLiteral("Manuell- (4 Luftstufen frei wählbar)");
    if (!unit || unit->hasVocSensor)
        text += QStringLiteral(", Automatik- (Sensorsteuerung der Luftstufe)");
    text += QStringLiteral(" und Zeitprogramm (Zeitsteuerung der Luftstufe).");
    return text;
}

QString UnitsPart::getLinkChangeFilterWebsite() const {
    // Null without a current unit, without a type name or for a name outside the table; the result
    // is then an empty text.
    const DocumentLinks *links = documentLinksFor(m_core.currentVentilationUnit());
    return links ? documentUrl(QLatin1String(links->filterChangeScheme), m_core.settings().documentHost,
                               QLatin1String(links->filterChangePath))
                 : QString();
}

QString UnitsPart::getLinkDataSheetWebsite() const {
    const DocumentLinks *links = documentLinksFor(m_core.currentVentilationUnit());
    return links ? documentUrl(QLatin1String(links->dataSheetScheme), m_core.settings().documentHost,
                               QLatin1String(links->dataSheetPath))
                 : QString();
}

QString UnitsPart::getCorrectStartPage() {
    const UnitList &units = m_core.units();
    // A single unit that could not be loaded is shown on the home page with its reload.
    if (units.size() == 1 && units.first()->loadFailure.isEmpty()) {
        // Choosing the route also changes state: the single unit becomes current before the route
        // is returned, and listeners are not told.
        m_core.setCurrentVentilationUnit(units.first(), false);
        return QString::fromLatin1(routes::currentValuesPage);
    }
    if (units.isEmpty())
        return QString::fromLatin1(routes::findDevicesLocalNetworkPage);
    return QString::fromLatin1(routes::homePage);
}

void UnitsPart::openStartPage() {
    const QString route = getCorrectStartPage();
    Navigator &navigator = m_core.navigator();
    // Going back to a page already on the stack avoids opening a second copy of it.
    if (navigator.routes().contains(route))
        navigator.popUntil(route);
    else
        navigator.push(route);
}
