/*
 * Backs the start page: narrows and sorts the list of units on show, keeps the selection for a
 * change to several units, and supplies tooltips, document links and the first page to open. The
 * list on show is either the user's full list or a separate result list; the two filters fill
 * m_displayedOwn and clear m_displayedIsUserList, and switching the error filter off goes back to
 * the full list. The selection stores one product id and feature word next to the guids, and the
 * tooltip compares a unit with those two values. Methods that change the list or the selection end
 * with notifyListeners().
 */
#include "change_notifier/change_provider.h"

#include "main/routes.h"

#include <algorithm>

namespace {

// Accepts a null unit and a unit without a name and gives an empty text for both, so the filter
// and the sort can call it on any entry.
QString displayName(const ChangeProvider::UnitPtr &unit)
{
    return unit && unit->nameLueftung ? unit->nameLueftung->toText() : QString();
}

// The unit must not be null; the error filter checks that before it calls. One of three conditions
// is enough: a device error, being offline, or a filter message equal to 1.
bool hasProblem(const ChangeProvider::UnitPtr &unit)
{
    // A missing filter message, or one that gives no number, counts as not due.
    const bool filterDue = unit->filterMessage && unit->filterMessage->toDecimalInteger() == 1;
    return unit->deviceError.has_value() || !unit->isOnline || filterDue;
}

// Scheme and path are stored apart because the host between them comes from the settings, and the
// two documents of one unit type can use different schemes.
struct DocumentLinks {
    const char *unitName;
    const char *filterChangeScheme;
    const char *filterChangePath;
    const char *dataSheetScheme;
    const char *dataSheetPath;
};

// The first column is compared with the whole unit name, so each spelling needs a row of its own.
constexpr DocumentLinks documentLinks[] = {
    {"Vel50", "http", "/Vel50/Vel50_Filterwechsel.pdf", "http", "/Vel50Zubehoer/FilterVel50.pdf"},
    {"Vel50QZ", "http", "/Vel50-QZ/Vel50QZ_Filterwechsel.pdf", "http", "/Vel50-QZZubehoer/FilterVel50-QZ.pdf"},
    {"Vel50T", "http", "/Vel50T/Vel50T_Filterwechsel.pdf", "http", "/Vel50TZubehoer/FilterVel50.pdf"},
    {"Vel80/90", "http", "/Vel8090/Vel8090_Filterwechsel.pdf", "https", "/Vel8090Zubehoer/FilterVel8090.pdf"},
    {"Vel-30", "http", "/Vel30/Vel30_Filterwechsel.pdf", "https", "/Vel30Zubehoer/Filter%20Vel30.pdf"},
    {"Vel20", "http", "/Vel20/Vel20_Filterwechsel.pdf", "https", "/Vel20Zubehoer/Filter%20Vel20.pdf"},
};

// Gives nullptr for no unit, a unit without a type name, or a type that has no row; both link
// getters turn that into an empty text. The pointer refers to the constant table, so it stays
// valid.
const DocumentLinks *documentLinksFor(const ChangeProvider::UnitPtr &unit)
{
    if (!unit || !unit->unitName)
        return nullptr;
    const QString name = unit->unitName->toText();
    for (const DocumentLinks &links : documentLinks) {
        // The match is exact and case-sensitive: "Vel50T" skips the "Vel50" row and stops at its
        // own.
        if (name == QLatin1String(links.unitName))
            return &links;
    }
    return nullptr;
}

} // namespace

// Each call searches the user's full list, not the previous result, so shortening the text brings
// units back. An empty text is contained in every name and therefore matches all of them. Without
// a user the result is an empty list.
void ChangeProvider::filterList(const QString &text)
{
    const QString needle = text.toLower();
    UnitList matches;
    if (currentUser) {
        for (const UnitPtr &unit : currentUser->ventilationUnits) {
            if (displayName(unit).toLower().contains(needle))
                matches.append(unit);
        }
    }
    m_displayedOwn = matches;
    m_displayedIsUserList = false;
    notifyListeners();
}

// Sorts the list on show in place and flips the direction for the next call, so repeated calls
// alternate between the two orders.
void ChangeProvider::sortVentilationUnitsAlphabetic()
{
    UnitList &list = displayedList();
    const bool ascending = sortAscending;
    // The stable sort keeps units with equal names in their present order. Names are compared in
    // lower case, and units without a name come first when ascending.
    std::stable_sort(list.begin(), list.end(), [ascending](const UnitPtr &a, const UnitPtr &b) {
        const QString left = displayName(a).toLower();
        const QString right = displayName(b).toLower();
        // Descending swaps the operands instead of negating the comparison, because
        // std::stable_sort needs a strict order in which equal names are not less than each other.
        return ascending ? left < right : right < left;
    });
    sortAscending = !sortAscending;
    notifyListeners();
}

// Works as a switch: the first call shows only units with a problem, the next one shows the user's
// full list again.
void ChangeProvider::filterVentilationUnitsErrorState()
{
    if (errorFilterActive) {
        m_displayedIsUserList = true;
        m_displayedOwn.clear();
    } else {
        UnitList problems;
        if (currentUser) {
            for (const UnitPtr &unit : currentUser->ventilationUnits) {
                if (unit && hasProblem(unit))
                    problems.append(unit);
            }
        }
        m_displayedOwn = problems;
        m_displayedIsUserList = false;
    }
    errorFilterActive = !errorFilterActive;
    notifyListeners();
}

// Toggles one guid in the selection. The type values are reset only when the last guid goes: with
// two units of product 5 selected, removing one leaves 5 in place, and removing the other sets
// both values to 0, which getTooltipMessageText reads as no selection.
void ChangeProvider::onPressLongVentilationUnitsIndexForModification(qint64 guid, int productId,
                                                                   qint64 featureWordValue)
{
    if (unitsForModification.removeOne(guid)) {
        if (unitsForModification.isEmpty()) {
            selectedProductId = 0;
            selectedFeatureWord = 0;
        }
    } else {
        unitsForModification.append(guid);
        selectedProductId = productId;
        selectedFeatureWord = featureWordValue;
    }
    notifyListeners();
}

// An empty text means there is nothing to object to, or that the guid is not on show. A type
// mismatch is reported before the offline state, so an offline unit of another type gets the type
// message.
QString ChangeProvider::getTooltipMessageText(qint64 guid) const
{
    qCDebug(lcState) << "long press -" << selectedProductId;
    const UnitList &displayed = displayedVentilationUnits();
    const auto found = std::find_if(displayed.begin(), displayed.end(),
                                    [guid](const UnitPtr &unit) { return unit && unit->guid == guid; });
    if (found == displayed.end())
        return QString();
    const UnitPtr &unit = *found;
    const bool nothingSelected = selectedProductId == 0 && selectedFeatureWord == 0;
    // An empty optional equals no number, so a unit without a feature word does not match a
    // selection whose feature word is 0.
    const std::optional<qint64> featureWord =
        unit->featureWord ? unit->featureWord->toDecimalInteger() : std::optional<qint64>();
    const bool sameType = unit->productId == selectedProductId && featureWord == selectedFeatureWord;
    if (nothingSelected || sameType)
        return unit->isOnline ? QString()
                              : QStringLiteral("Geräte, die nicht online sind, können nicht geändert werden.");
    return QStringLiteral("Es können nur Geräte desselben Typs und Ausstattung (Bypass, VOC Sensor, ...) "
                          "gleichzeitig geändert werden.");
}

QString ChangeProvider::getOperationModeTooltipText() const
{
    const UnitPtr &unit = currentVentilationUnit;
    QString text = QStringLiteral("Ausgewählt werden kann zwischen ");
    // Without an open unit the text lists every mode. A unit that cannot be switched off loses the
    // first entry, and one without the VOC sensor loses the automatic mode.
    if (!unit || !unit->offModeUnavailable)
        text += QStringLiteral("Aus, ");
    text += QStringLiteral("Manuell- (4 Luftstufen frei wählbar)");
    if (!unit || unit->hasVocSensor)
        text += QStringLiteral(", Automatik- (Sensorsteuerung der Luftstufe)");
    text += QStringLiteral(" und Zeitprogramm (Zeitsteuerung der Luftstufe).");
    return text;
}

QString ChangeProvider::getLinkChangeFilterWebsite() const
{
    const DocumentLinks *links = documentLinksFor(currentVentilationUnit);
    if (!links)
        return QString();
    return QStringLiteral("%1://%2%3").arg(QLatin1String(links->filterChangeScheme), settings().documentHost,
                                           QLatin1String(links->filterChangePath));
}

QString ChangeProvider::getLinkDataSheetWebsite() const
{
    const DocumentLinks *links = documentLinksFor(currentVentilationUnit);
    if (!links)
        return QString();
    // All three texts go into one arg() call, which replaces them in a single pass, so the "%20"
    // inside some paths is not taken for another place marker.
    return QStringLiteral("%1://%2%3").arg(QLatin1String(links->dataSheetScheme), settings().documentHost,
                                           QLatin1String(links->dataSheetPath));
}

// Chooses by the number of units: none leads to the search in the local network, several lead to
// the home page. Exactly one is also made the open unit here, since the values page is entered
// without a choice from the list.
QString ChangeProvider::getCorrectStartPage()
{
    const qsizetype count = currentUser ? currentUser->ventilationUnits.size() : 0;
    if (count == 1) {
        currentVentilationUnit = currentUser->ventilationUnits.first();
        return QString::fromLatin1(routes::currentValuesPage);
    }
    if (count == 0)
        return QString::fromLatin1(routes::findDevicesLocalNetworkPage);
    return QString::fromLatin1(routes::homePage);
}
