#include "settings_rows.h"

#include "change_notifier/settings_family.h"
#include "foundation/routes.h"
#include "generated/intl/l10n.h"
#include "lists/selection_lists.h"
#include "model/snapshot_mapping.h"
#include "model/unit_types.h"
#include "time_switch_texts.h"

#include <algorithm>
#include <cmath>

namespace settings_page {

namespace {

const QString sensitivityTooltip = QStringLiteral(
    "Hier kann die Empfindlichkeit der Sensorregelung zwischen gering, mittel und hoch ausgewählt werden. "
    "Beim Zurückschalten auf die nächstkleinere Luftstufe gibt es eine Verzögerungszeit von ca. 5 Minuten.");
const QString targetTemperatureTooltip = QStringLiteral(
    "Hat nur einen Einfluss auf Bypassgeräte und Geräte mit optionalen Nachheiz- bzw. Kühlregister. Der "
    "Bypass wird geöffnet, wenn die Solltemperatur bezogen auf die Ablufttemperatur, die Bypass "
    "Schalttemperatur und die minimale Frischlufttemperatur (14°C) überschritten wird und die "
    "Außentemperatur kühler als die Solltemperatur ist.");
const QString bypassTemperatureTooltip = QStringLiteral(
    "Die Aktivität des Bypasses wird über die gewählte Ablufttemperatur definiert. Die eingestellte "
    "Temperatur muss überschritten werden, damit der Bypass geöffnet (Umgehung des Wärmetauschers) wird. "
    "Zusätzlich muss die Solltemperatur bezogen auf die Ablufttemperatur und die minimale "
    "Frischlufttemperatur (14°C) überschritten werden und die Außentemperatur kühler als die "
    "Solltemperatur sein.");
const QString restartTooltip = QStringLiteral(
    "Bei Fehleranzeigen oder nicht korrekter Funktion der Steuerung kann diese neu gestartet werden. Wird "
    "der Fehler danach wieder angezeigt, liegt ein Fehler vor und ein Servicetechniker muss verständigt "
    "werden. Ein Softwareneustart ist nur alle 5 Minuten möglich.");

QString humidityTooltip(const QString &level) {
    return QStringLiteral("Wird die eingestellte Feuchte überschritten, wird auf %1 geschalten "
                          "(Entfeuchtungsfunktion). Die Funktion ist nur in der Übergangszeit und im Winter "
                          "aktiv, da im Sommer die Außenluftfeuchte zu hoch ist.")
        .arg(level);
}

template <class Entry> QList<SelectionList> plain(const QList<Entry> &entries) {
    return QList<SelectionList>(entries.begin(), entries.end());
}

// A number as the unit holds it, with the fraction dropped (integers and reals alike).
std::optional<int> wholeNumberOfVariable(const std::optional<Variable> &variable) {
    if (!variable)
        return std::nullopt;
    const std::optional<double> number = variable->numberValue();
    if (!number || !std::isfinite(*number) || std::abs(*number) > 1e9)
        return std::nullopt;
    return int(std::trunc(*number));
}

QString currentText(const VentilationUnit &unit, Setting setting) {
    return settingText(settingDefinition(setting), unit, &unit);
}

// Builds the rows top to bottom; a row whose condition does not hold is left out.
class RowBuilder {
public:
    explicit RowBuilder(const VentilationUnit &unit)
        : m_unit(unit) {}

    void divider(const char *id, bool when) {
        if (when)
            add({.id = QLatin1String("divider.") + QLatin1String(id), .kind = RowKind::Divider});
    }

    template <class Entry>
    void selection(bool when, Setting setting, QString label, QString tooltip, const QList<Entry> &choices,
                   const QList<Entry> &displayList) {
        if (!when)
            return;
        const QString current = currentText(m_unit, setting);
        const QList<SelectionList> offered = plain(choices);
        add({.id = QLatin1String(settingDefinition(setting).stem),
             .kind = RowKind::Selection,
             .label = std::move(label),
             .tooltip = std::move(tooltip),
             .stem = QLatin1String(settingDefinition(setting).stem),
             .valueText = choiceLabelFor(plain(displayList), current),
             .choices = offered,
             .choiceIndex = choiceIndexFor(offered, current),
             .startIsStored = startIsStored(current, offered)});
    }

    void number(bool when, Setting setting, QString label, QString tooltip, QString unitText, int minimum,
                int maximum) {
        if (!when)
            return;
        const QString current = currentText(m_unit, setting);
        const int wheelStart = wheelStartFor(current, minimum, maximum);
        add({.id = QLatin1String(settingDefinition(setting).stem),
             .kind = RowKind::Number,
             .label = std::move(label),
             .tooltip = std::move(tooltip),
             .stem = QLatin1String(settingDefinition(setting).stem),
             .valueText = numberRowText(current, unitText),
             .unitText = unitText,
             .minimum = minimum,
             .maximum = maximum,
             .wheelStart = wheelStart,
             .startIsStored = startIsStored(current, wheelStart)});
    }

    void link(bool when, const char *id, QString label, QString tooltip, QString linkText, RowAction action) {
        if (when)
            add({.id = QLatin1String(id),
                 .kind = RowKind::Link,
                 .label = std::move(label),
                 .tooltip = std::move(tooltip),
                 .valueText = std::move(linkText),
                 .action = action});
    }

    void readOnly(bool when, const char *id, QString label, QString tooltip, QString value) {
        if (when)
            add({.id = QLatin1String(id),
                 .kind = RowKind::ReadOnly,
                 .label = std::move(label),
                 .tooltip = std::move(tooltip),
                 .valueText = std::move(value)});
    }

    void add(Row row) { m_rows.append(std::move(row)); }
    QList<Row> take() { return std::move(m_rows); }

private:
    const VentilationUnit &m_unit;
    QList<Row> m_rows;
};

QString roomTemperatureText(const VentilationUnit &unit) {
    const std::optional<double> value =
        unit.temperatureRoom ? unit.temperatureRoom->numberValue() : std::nullopt;
    return value ? QString::number(*value, 'f', 1) + QStringLiteral(" °C") : QString();
}

QString bypassStateText(const VentilationUnit &unit) {
    const std::optional<Variable> *state = bypassStateOf(unit);
    // Unit types without a bypass read as 0.
    const std::optional<int> value = state ? wholeNumberOfVariable(*state) : std::optional<int>(0);
    if (!value)
        return QString();
    return choiceLabelFor(plain(ActiveInactiveList::displayList()), QString::number(*value));
}

} // namespace

QList<Row> rows(const Input &input) {
    if (!input.unit)
        return {};
    const VentilationUnit &unit = *input.unit;
    const S s;
    const bool expert = input.userMode == 1;
    const bool standard = input.userMode == 0;
    const std::optional<int> operationMode = wholeNumberOfVariable(unit.operationMode);
    const bool sensorModes = operationMode == 2 || operationMode == 3;
    const bool isVel30 = unit.kind() == VentilationUnitKind::Vel30;
    const UnitEquipment equipment = time_switch::equipmentOf(&unit);

    RowBuilder b(unit);
    if (input.multiSelection)
        b.add({.id = QStringLiteral("hint"), .kind = RowKind::Hint});
    b.add({.id = QStringLiteral("Name"),
           .kind = RowKind::Text,
           .label = QStringLiteral("Bezeichnung:"),
           .stem = QStringLiteral("Name"),
           .valueText = currentText(unit, Setting::Name),
           .inputLabel = QStringLiteral("Lüftungsgerätebezeichnung"),
           .maxLength = 15,
           .specialCharactersAllowed = false});
    b.selection(true, Setting::OperationMode, s.operationMode(), input.operationModeTooltip,
                OperationModeList::list(equipment), OperationModeList::displayList());
    b.selection(
        operationMode == 1, Setting::VentilationLevel, s.ventilationLevel(),
        QStringLiteral("Ausgewählt werden kann zwischen Grundlüftung, Lüftungsstufe 1, Lüftungsstufe 2 "
                       "(Auslegungsluftmenge) und Lüftungsstufe 3."),
        VentilationLevelList::list(equipment), VentilationLevelList::displayList());
    b.selection(standard && unit.hasVocSensor && sensorModes, Setting::SensorSensitivity, s.sensorSensivity(),
                sensitivityTooltip, SensorSensitivityList::list(), SensorSensitivityList::displayList());
    b.link(
        expert && operationMode == 3, "VentilationTimeProgram", QStringLiteral("Zeitprogramm:"),
        QStringLiteral("Die verschiedenen Lüftungsstufen können über das Zeitprogramm konfiguriert werden."),
        QStringLiteral("Bearbeiten"), RowAction::VentilationTimeProgram);
    b.link(
        expert && unit.hasAirDamper, "DamperTimeProgram", QStringLiteral("Zeitprogramm Luftklappe:"),
        QStringLiteral("Der Zustand der Luftklappe kann mithilfe eines Zeitprogramms konfiguriert werden."),
        QStringLiteral("Bearbeiten"), RowAction::DamperTimeProgram);
    b.selection(expert, Setting::LueftungPause, QStringLiteral("Lüftung Pause:"),
                QStringLiteral("Die Lüftung kann für eine bestimmte Zeit ausgeschaltet werden."),
                LueftungPauseList::list(), LueftungPauseList::displayList());
    b.selection(
        expert, Setting::IsVentilationLevelLS3Active, QStringLiteral("Intensivlüftung:"),
        QStringLiteral("Die Intensivlüftung (LS3) kann für die unter Dauer Lüftungsstufe 3 eingestellte "
                       "Zeit aktiviert werden. Nach Ablauf der Zeit kehrt das Gerät wieder in den "
                       "ursprünglichen Betriebszustand zurück."),
        ActiveInactiveList::list(), ActiveInactiveList::displayList());
    b.number(expert, Setting::ContinuousVentilationLevelLS3, s.continuousVentilationLevel3(),
             QStringLiteral("Bei Aktivierung der Intensivlüftung wird nach dem Ablauf der eingestellten Zeit "
                            "wieder auf den vorherigen Betriebszustand zurückgeschalten."),
             QStringLiteral("min"), 5, 240);

    b.divider("temperature", unit.hasRoomTemperatureSensor || !isVel30);
    b.readOnly(unit.hasRoomTemperatureSensor, "RoomTemperature", s.actualRoomTemperature(), QString(),
               roomTemperatureText(unit));
    b.number(!isVel30, Setting::TargetRoomTemperature, s.setRoomTemperature(), targetTemperatureTooltip,
             QStringLiteral("°C"), 15, 35);

    const bool vocRows = expert && unit.hasVocSensor && sensorModes;
    const bool humidityRows = expert && unit.hasHumiditySensor && sensorModes;
    b.divider("sensors", (unit.hasVocSensor || unit.hasHumiditySensor) && expert && sensorModes);
    b.selection(vocRows, Setting::SensorSensitivity, s.sensorSensivity(), sensitivityTooltip,
                SensorSensitivityList::list(), SensorSensitivityList::displayList());
    b.number(vocRows, Setting::VocValueLS1, QStringLiteral("VOC Empf. Luftstufe 1:"),
             QStringLiteral("Bis zu dem eingestellten Wert schaltet das Gerät auf Grundlüftung, ab dem "
                            "eingestellten Wert schaltet das Gerät auf LS1."),
             QStringLiteral("ppm"), 450, 2000);
    b.number(vocRows, Setting::VocValueLS2, QStringLiteral("VOC Empf. Luftstufe 2:"),
             QStringLiteral("Ab dem eingestellten Wert schaltet das Gerät auf LS2."), QStringLiteral("ppm"),
             450, 2000);
    b.number(vocRows, Setting::VocValueLS3, QStringLiteral("VOC Empf. Luftstufe 3:"),
             QStringLiteral("Ab dem eingestellten Wert schaltet das Gerät auf LS3."), QStringLiteral("ppm"),
             450, 2000);
    b.number(humidityRows, Setting::HumidityLimitLS2, s.humidityLimitLS2(),
             humidityTooltip(QStringLiteral("LS2")), QStringLiteral("%rF"), 30, 80);
    b.number(humidityRows, Setting::HumidityLimitLS3, s.humidityLimitLS3(),
             humidityTooltip(QStringLiteral("LS3")), QStringLiteral("%rF"), 50, 90);

    b.divider("filter", true);
    b.number(true, Setting::FilterLife, s.filterLife(),
             QStringLiteral("Gibt an, in welchem Intervall die Filter gewechselt werden müssen. (Empfohlener "
                            "Filterwechsel: alle 6 Monate)"),
             QStringLiteral("Monate"), 3, 12);
    b.link(true, "FilterChange", s.filterChangeDeviceFilter(),
           QStringLiteral("Nachdem die Filter im Gerät gewechselt wurden, muss der Filterstand zurückgesetzt "
                          "werden."),
           s.change(), RowAction::FilterChange);

    b.divider("airLevels", true);
    b.selection(expert, Setting::AirLevelShiftLS1, s.airLevelShiftLS1(),
                QStringLiteral("Verringert oder erhöht den Volumenstrom der Lüftungsstufe 1."),
                AirLevelShiftList::list(), AirLevelShiftList::displayList());
    b.selection(expert, Setting::AirLevelShiftLS2, s.airLevelShiftLS2(),
                QStringLiteral("Verringert oder erhöht den Volumenstrom der Lüftungsstufe 2."),
                AirLevelShiftList::list(), AirLevelShiftList::displayList());
    b.divider("bypass", expert && unit.hasBypass);
    b.number(expert && unit.hasBypass, Setting::BypassSwitchingTemperature, s.bypassSwitchingTemperature(),
             bypassTemperatureTooltip, QStringLiteral("°C"), 15, 30);
    b.readOnly(expert && unit.hasBypass, "BypassState", QStringLiteral("Bypass:"),
               QStringLiteral("Aktiv: Umgehung des Wärmetauschers, Inaktiv: Wärmetauscher in Betrieb"),
               bypassStateText(unit));

    b.divider("service", expert);
    b.link(true, "ServiceContact", QStringLiteral("Servicekontakt:"), QString(), QStringLiteral("Anzeigen"),
           RowAction::ServiceContact);
    b.divider("restart", true);
    b.link(expert, "Restart", QStringLiteral("Softwareneustart:"), restartTooltip, QStringLiteral("Auslösen"),
           RowAction::Restart);
    b.divider("remove", expert && input.modificationSetEmpty);
    if (input.modificationSetEmpty)
        b.add({.id = QStringLiteral("RemoveUnit"),
               .kind = RowKind::RemoveLink,
               .valueText = QStringLiteral("Gerät löschen"),
               .action = RowAction::RemoveUnit});
    return b.take();
}

// --- picker rules -------------------------------------------------------------------------------

std::optional<int> wholeNumberOf(const QString &text) {
    const std::optional<double> number = parseDecimalReal(text);
    if (!number || std::abs(*number) > 1e9)
        return std::nullopt;
    return int(std::trunc(*number));
}

int choiceIndexFor(const QList<SelectionList> &choices, const QString &currentText) {
    const std::optional<int> value = wholeNumberOf(currentText);
    for (int i = 0; value && i < choices.size(); ++i) {
        if (choices.at(i).value == *value)
            return i;
    }
    return 0;
}

QString choiceLabelFor(const QList<SelectionList> &displayList, const QString &currentText) {
    const std::optional<int> value = wholeNumberOf(currentText);
    if (!value)
        return currentText;
    return labelForValue(displayList, *value).value_or(currentText);
}

int wheelStartFor(const QString &currentText, int minimum, int maximum) {
    const std::optional<int> value = wholeNumberOf(currentText);
    return value ? std::clamp(*value, minimum, maximum) : minimum;
}

QString numberRowText(const QString &currentText, const QString &unitText) {
    return currentText.isEmpty() ? QString() : currentText + QLatin1Char(' ') + unitText;
}

bool startIsStored(const QString &currentText, std::optional<int> startValue) {
    const std::optional<double> stored = parseDecimalReal(currentText);
    return stored && startValue && *stored == double(*startValue);
}

bool startIsStored(const QString &currentText, const QList<SelectionList> &choices) {
    return !choices.isEmpty() &&
           startIsStored(currentText, choices.at(choiceIndexFor(choices, currentText)).value);
}

std::optional<QString> valueToApply(bool moved, bool startIsStored, int pickedValue) {
    if (!moved && !startIsStored)
        return std::nullopt;
    return QString::number(pickedValue);
}

// --- the pieces around the rows -------------------------------------------------------------------

bool updateNecessary(const VentilationUnit &unit) {
    return isFirmwareUpdateNecessary(unit);
}

// --- for the list model -----------------------------------------------------------------------------

namespace {

QString kindName(RowKind kind) {
    switch (kind) {
    case RowKind::Hint:
        return QStringLiteral("hint");
    case RowKind::Text:
        return QStringLiteral("text");
    case RowKind::Selection:
        return QStringLiteral("selection");
    case RowKind::Number:
        return QStringLiteral("number");
    case RowKind::Link:
        return QStringLiteral("link");
    case RowKind::ReadOnly:
        return QStringLiteral("readOnly");
    case RowKind::Divider:
        return QStringLiteral("divider");
    case RowKind::RemoveLink:
        return QStringLiteral("remove");
    }
    return QString();
}

QString actionName(RowAction action) {
    switch (action) {
    case RowAction::None:
        return QString();
    case RowAction::VentilationTimeProgram:
        return QStringLiteral("ventilationTimeProgram");
    case RowAction::DamperTimeProgram:
        return QStringLiteral("damperTimeProgram");
    case RowAction::FilterChange:
        return QStringLiteral("filterChange");
    case RowAction::ServiceContact:
        return QStringLiteral("serviceContact");
    case RowAction::Restart:
        return QStringLiteral("restart");
    case RowAction::RemoveUnit:
        return QStringLiteral("removeUnit");
    }
    return QString();
}

} // namespace

QVariantList choicesToVariant(const QList<SelectionList> &choices) {
    QVariantList list;
    for (const SelectionList &choice : choices)
        list.append(
            QVariantMap{{QStringLiteral("label"), choice.label}, {QStringLiteral("value"), choice.value}});
    return list;
}

QVariantMap toVariant(const Row &row) {
    return {
        {QStringLiteral("rowId"), row.id},
        {QStringLiteral("kind"), kindName(row.kind)},
        {QStringLiteral("label"), row.label},
        {QStringLiteral("tooltip"), row.tooltip},
        {QStringLiteral("stem"), row.stem},
        {QStringLiteral("valueText"), row.valueText},
        {QStringLiteral("unitText"), row.unitText},
        {QStringLiteral("minimum"), row.minimum},
        {QStringLiteral("maximum"), row.maximum},
        {QStringLiteral("wheelStart"), row.wheelStart},
        {QStringLiteral("choices"), choicesToVariant(row.choices)},
        {QStringLiteral("choiceIndex"), row.choiceIndex},
        {QStringLiteral("startIsStored"), row.startIsStored},
        {QStringLiteral("inputLabel"), row.inputLabel},
        {QStringLiteral("maxLength"), row.maxLength},
        {QStringLiteral("specialCharactersAllowed"), row.specialCharactersAllowed},
        {QStringLiteral("action"), actionName(row.action)},
    };
}

} // namespace settings_page
