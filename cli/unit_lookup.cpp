/*
 * Matches the text typed for a unit against guids, names and types, and composes the labels used
 * in messages. findUnit makes one pass that returns at once on a guid and otherwise sorts the
 * units into exact and partial name matches. A partial match never selects a unit; it just narrows
 * the candidates named in the error.
 */
#include "unit_lookup.h"

#include "model/ventilation_unit.h"

namespace {

// Dereferences each entry, so the list must hold no null units; findUnit leaves them out of the
// lists it passes.
QString candidates(const StateCore::UnitList &units) {
    QStringList labels;
    for (const StateCore::UnitPtr &unit : units)
        labels << unitLabel(*unit);
    return labels.join(QStringLiteral(", "));
}

} // namespace

QString unitLabel(const VentilationUnit &unit) {
    const QString display = unit.nameLueftung ? unit.nameLueftung->toText() : QString();
    const QString guid = unit.guid ? QString::number(*unit.guid) : QStringLiteral("?");
    // A unit without a name is shown by its guid alone, without brackets; a missing guid shows as
    // "?".
    return display.isEmpty() ? guid : display + QStringLiteral(" (") + guid + QLatin1Char(')');
}

QString unitTypeName(const VentilationUnit &unit) {
    switch (unit.kind()) {
    case VentilationUnitKind::Vel20:
        return QStringLiteral("Vel20");
    case VentilationUnitKind::Vel30:
        return QStringLiteral("Vel30");
    case VentilationUnitKind::Vel50:
        return QStringLiteral("Vel50");
    case VentilationUnitKind::VelOra:
        return QStringLiteral("VelOra");
    case VentilationUnitKind::Unknown:
        break;
    }
    return QString();
}

bool isOfType(const VentilationUnit &unit, const QString &type) {
    const QString wanted = type.trimmed();
    // Blank text matches nothing. Without this check it would equal the empty type name of an
    // unknown unit or a missing identification.
    return !wanted.isEmpty() &&
           (unitTypeName(unit).compare(wanted, Qt::CaseInsensitive) == 0 ||
            unit.identification.value_or(QString()).compare(wanted, Qt::CaseInsensitive) == 0);
}

UnitLookup findUnit(const QString &argument, const StateCore::UnitList &units) {
    const QString wanted = argument.trimmed();
    bool isNumber = false;
    const qint64 guid = wanted.toLongLong(&isNumber);
    StateCore::UnitList named, containing;
    for (const StateCore::UnitPtr &unit : units) {
        if (!unit)
            continue;
        // A guid wins over names, even if an earlier unit bears the number as its name, since the
        // loop goes on until the guid is found. An unset guid equals no number, so "0" does not
        // hit it. A number that is no guid can still match a name.
        if (isNumber && unit->guid == guid)
            return {unit, {}};
        const QString name = unit->nameLueftung ? unit->nameLueftung->toText() : QString();
        // Each unit goes into one list at most. The check for empty text is needed because each
        // name contains the empty string.
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            named << unit;
        else if (!wanted.isEmpty() && name.contains(wanted, Qt::CaseInsensitive))
            containing << unit;
    }
    if (named.size() == 1)
        return {named.first(), {}};
    // Two units named "Bad" cannot be told apart by name, so the error lists both with their
    // guids.
    if (named.size() > 1)
        return {nullptr,
                QStringLiteral("Der Name \"%1\" ist nicht eindeutig. In Frage kommen: %2. Bitte geben "
                               "Sie die Geräte-ID an.")
                    .arg(wanted, candidates(named))};
    StateCore::UnitList all;
    for (const StateCore::UnitPtr &unit : units) {
        if (unit)
            all << unit;
    }
    // For "Kü" with one unit "Küche" just that one is offered; if no name contains the text, all
    // units are. The list is empty only when the account has no units.
    const StateCore::UnitList &offered = containing.isEmpty() ? all : containing;
    if (offered.isEmpty())
        return {nullptr,
                QStringLiteral("Kein Lüftungsgerät \"%1\": Ihrem Konto sind keine Geräte zugeordnet.")
                    .arg(wanted)};
    return {
        nullptr,
        QStringLiteral("Kein Lüftungsgerät \"%1\". In Frage kommen: %2.").arg(wanted, candidates(offered))};
}
