/*
 * Turns command-line arguments into the selection that a later change acts on. Targets are first
 * collected in full, by name or by type, and then handed to UnitsPart: a single named unit is
 * opened directly, otherwise the old selection is cleared, each unit is added and the settings are
 * opened for the result. A wrong argument therefore throws before the selection is touched.
 */
#include "unit_selection.h"

#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"
#include "foundation/routes.h"
#include "model/snapshot_mapping.h"
#include "unit_lookup.h"

namespace {

// Why the unit cannot take a change, or nothing.
QString refusal(UnitsPart &units, const VentilationUnit &unit) {
    // Tested before the tooltip, so a unit that needs new firmware gets this reason even if it has
    // a tooltip too.
    if (isFirmwareUpdateNecessary(unit) || !unit.isSupported)
        return QStringLiteral("%1 kann nicht geändert werden: die Firmware muss aktualisiert werden.")
            .arg(unitLabel(unit));
    // An empty tooltip means no objection. The guid is dereferenced, so the unit must have one.
    const QString tooltip = units.getTooltipMessageText(*unit.guid);
    return tooltip.isEmpty() ? QString() : unitLabel(unit) + QStringLiteral(": ") + tooltip;
}

StateCore::UnitList unitsOfType(const CliSession &session, const QString &type) {
    StateCore::UnitList found;
    QStringList types;
    for (const StateCore::UnitPtr &unit : session.core().units()) {
        const QString name = unitTypeName(*unit);
        // Collected for the error message, each type once; units of an unknown type have no name
        // to list.
        if (!name.isEmpty() && !types.contains(name))
            types << name;
        if (isOfType(*unit, type))
            found << unit;
    }
    if (found.isEmpty())
        throw CliError{exitFailed, QStringLiteral("Keine Lüftungsgeräte des Typs \"%1\". Vorhanden: %2.")
                                       .arg(type, types.join(QStringLiteral(", ")))};
    return found;
}

} // namespace

int selectUnitsForChange(CliCall &call, const QStringList &unitArguments) {
    CliSession &session = *call.session;
    UnitsPart &units = session.units();
    // Exactly one of the two ways must be used. The argument count in the table cannot check this,
    // as it does not know the option.
    if (!call.allOfType.isEmpty() && !unitArguments.isEmpty())
        throw CliError{exitUsage,
                       QStringLiteral("Entweder Geräte oder --all-of-type angeben, nicht beides.")};
    if (call.allOfType.isEmpty() && unitArguments.isEmpty())
        throw CliError{exitUsage, QStringLiteral("Bitte ein Gerät oder --all-of-type angeben.")};

    StateCore::UnitList targets;
    if (!call.allOfType.isEmpty()) {
        targets = unitsOfType(session, call.allOfType);
    } else {
        for (const QString &argument : unitArguments) {
            const StateCore::UnitPtr unit = requireUnit(session, argument);
            // A unit given twice, say by guid and by name, counts once; "101 Küche" meaning the
            // same unit leaves one target and takes the single-unit path below.
            if (!targets.contains(unit))
                targets << unit;
        }
    }

    // A type with just one unit still takes the path below, so that the all-of-type mark is set
    // for it as well.
    if (targets.size() == 1 && call.allOfType.isEmpty()) {
        const StateCore::UnitPtr &unit = targets.first();
        // Tests the firmware conditions alone, so refusal() is sure to return its firmware text
        // here; a tooltip does not stop a single unit.
        if (isFirmwareUpdateNecessary(*unit) || !unit->isSupported)
            throw CliError{exitFailed, refusal(units, *unit)};
        units.openVentilationUnit(*unit->guid, QString::fromLatin1(routes::settingsPage));
        return 1;
    }

    // Drops an earlier selection, which would otherwise receive the change too.
    units.clearUnitsForModification();
    for (const StateCore::UnitPtr &unit : targets) {
        const QString refused = refusal(units, *unit);
        if (!refused.isEmpty()) {
            // Selecting all of a type passes over the units the home page would not select.
            if (!call.allOfType.isEmpty()) {
                session.err() << refused << Qt::endl;
                continue;
            }
            // Units before this one are already selected; clearing them means a refused command
            // leaves no partial selection behind.
            units.clearUnitsForModification();
            throw CliError{exitFailed, refused};
        }
        // A missing product id or feature word is passed as 0.
        units.onPressLongVentilationUnitsIndexForModification(*unit->guid, unit->productId.value_or(0),
                                                              featureWordOf(*unit).value_or(0));
    }
    // Read back from UnitsPart and not counted from `targets`, because refused units were skipped.
    // If three units are of the type and one is refused, the result can be 2 at most.
    const QList<qint64> selected = units.unitsForModification();
    if (selected.isEmpty())
        throw CliError{exitFailed, QStringLiteral("Keines der Geräte kann geändert werden.")};
    if (!call.allOfType.isEmpty())
        units.setAllOfTypeSelected(true);
    // Comes last, when the selection is complete and known not to be empty.
    units.openSettingsForSelection();
    return int(selected.size());
}
