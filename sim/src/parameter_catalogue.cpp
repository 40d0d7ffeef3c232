/*
 * Builds the table of device parameters once and answers two lookups on its enums: which units
 * carry a group of parameters, and what a value kind is called. makeCatalogue lists the rows
 * through three small builders, where real and text start from integer and then replace what
 * differs, so a change to integer reaches the other two as well. builtInCatalogue keeps the
 * finished table for the life of the program. A caller that equips a unit walks this table, asks
 * carries for each row and copies the rows that apply.
 */
#include "parameter_catalogue.h"

namespace velsim {

namespace {

ParameterDef integer(const char *name, int paraId, int subId, double min, double max, bool writable,
                     int value, const char *unit, const char *definition, Carriers carriers = Carriers::All) {
    ParameterDef def;
    def.name = QString::fromUtf8(name);
    def.paraId = paraId;
    def.subId = subId;
    def.kind = ValueKind::Integer;
    def.min = min;
    def.max = max;
    def.writable = writable;
    def.unit = QString::fromUtf8(unit);
    def.typ = min < 0 ? QStringLiteral("INT16") : QStringLiteral("UINT16");
    def.definition = QString::fromUtf8(definition);
    def.defaultValue = value;
    def.carriers = carriers;
    return def;
}

// Passes 0 as a placeholder value and then overwrites kind, typ and defaultValue. The typ has to
// be replaced because integer picks one from min: with -40, TempAbluft would be left as INT16.
// Assigning the double makes the default a floating-point JSON value, so 21.0 is not stored as an
// integer.
ParameterDef real(const char *name, int paraId, int subId, double min, double max, bool writable,
                  double value, const char *unit, const char *definition, Carriers carriers = Carriers::All) {
    ParameterDef def = integer(name, paraId, subId, min, max, writable, 0, unit, definition, carriers);
    def.kind = ValueKind::Real;
    def.typ = QStringLiteral("FLOAT");
    def.defaultValue = value;
    return def;
}

// Text rows have min and max 0 and are limited by maxLength instead. No carriers argument is
// offered, so a text row belongs to Carriers::All. The value goes into the JSON default byte for
// byte and must be UTF-8 and not null, so the source has to stay saved as UTF-8 for names such as
// "Lüftung".
ParameterDef text(const char *name, int paraId, int subId, int maxLength, bool writable, const char *value,
                  const char *definition) {
    ParameterDef def = integer(name, paraId, subId, 0, 0, writable, 0, "", definition);
    def.kind = ValueKind::Text;
    def.maxLength = maxLength;
    def.typ = QStringLiteral("STRING");
    def.defaultValue = value;
    return def;
}

// Names are unique here, and so are the pairs of paraId and subId; keep both so when adding a row,
// since parseUnit finds parameters by name. A paraId may group related values: 2000 holds five
// temperatures under subId 0 to 4. Some defaults are mere starting points, because parseUnit
// replaces UnitName, FeatureWord and NameLueftung for the unit at hand.
std::vector<ParameterDef> makeCatalogue() {
    const bool rw = true;
    const bool ro = false;
    const Carriers bypass = Carriers::BypassUnits;
    // Rows marked panel exist only on units reported through a PN-X2. Their defaults describe a
    // Vel20 with firmware 1.35, the same unit parseUnit assumes when the scenario names none.
    const Carriers panel = Carriers::Panel;
    // Order of the snapshot's "parameters" object.
    return {
        text("NameLueftung", 1000, 0, 15, rw, "Lüftung", "Bezeichnung der Lüftung"),
        text("UnitName", 1001, 0, 15, rw, "Vel50", "Gerätetyp"),
        integer("FehlerCode", 1100, 0, 0, 65535, ro, 0, "", "Aktueller Fehlercode"),
        integer("FeatureWord", 1101, 0, 0, 8191, ro, 159, "", "Ausstattungsmerkmale"),
        text("ZeitprogramString1", 3100, 0, 64, ro, "", "Zeitprogramm Lüftungsstufe"),
        text("ZeitprogramKlappeString1", 3101, 0, 64, ro, "", "Zeitprogramm Luftklappe"),
        integer("MinAppVersion", 1102, 0, 0, 65535, ro, 100, "", "Minimale App Version"),
        integer("Betriebsart", 1201, 0, 0, 3, rw, 1, "", "Betriebsart"),
        real("TempAbluft", 2000, 3, -40, 80, ro, 22.1, "°C", "Temperatur Abluft"),
        real("TempZuluft", 2000, 2, -40, 80, ro, 19.4, "°C", "Temperatur Zuluft"),
        real("TempLufteintritt", 2000, 1, -40, 80, ro, 16.2, "°C", "Temperatur Lufteintritt Gerät"),
        real("TempAussenluft", 2000, 0, -40, 80, ro, 6.8, "°C", "Temperatur Außenluft", bypass),
        integer("Luftklappe", 2400, 0, 0, 1, ro, 0, "", "Zustand Luftklappe"),
        integer("AktLuftstufe", 1202, 0, 0, 4, ro, 2, "", "Aktuelle Luftstufe"),
        integer("LuftstufeAnwahl", 1200, 0, 0, 4, rw, 2, "", "Anwahl Luftstufe"),
        integer("DrehzahlVentilatorAbluft", 2200, 1, 0, 5000, ro, 1310, "rpm", "Drehzahl Ventilator Abluft"),
        integer("DrehzahlVentilatorZuluft", 2200, 0, 0, 5000, ro, 1350, "rpm", "Drehzahl Ventilator Zuluft"),
        integer("FilterStandzeitGeraet", 2300, 0, 3, 12, rw, 6, "Monate", "Filterstandzeit Gerät"),
        integer("RestlaufzeitFilterGeraet", 2301, 0, 0, 400, ro, 112, "Tage", "Restlaufzeit Filter Gerät"),
        integer("FilterWechselGeraet", 2302, 0, 0, 1, rw, 0, "", "Filterwechsel Gerät quittieren"),
        integer("FilterMeldungGeraet", 2303, 0, 0, 1, ro, 0, "", "Filtermeldung Gerät"),
        real("TempRaum", 2000, 4, -40, 80, ro, 21.6, "°C", "Temperatur Raum"),
        integer("VocWert", 2100, 0, 0, 5000, ro, 780, "ppm", "VOC Wert intern"),
        real("RfWert", 2101, 0, 0, 100, ro, 46.3, "%", "Relative Feuchte intern"),
        real("SollTempRaum", 2010, 0, 15, 35, rw, 21.0, "°C", "Raum-Solltemperatur"),
        integer("SensorEmpfindlichkeit", 2110, 0, 1, 3, rw, 2, "", "Sensorempfindlichkeit"),
        integer("VocEmpfindlichkeitGeringLS1", 2111, 0, 450, 2000, rw, 1000, "ppm", "VOC gering LS1"),
        integer("VocEmpfindlichkeitGeringLS2", 2111, 1, 450, 2000, rw, 1300, "ppm", "VOC gering LS2"),
        integer("VocEmpfindlichkeitGeringLS3", 2111, 2, 450, 2000, rw, 1600, "ppm", "VOC gering LS3"),
        integer("VocEmpfindlichkeitMittelLS1", 2112, 0, 450, 2000, rw, 800, "ppm", "VOC mittel LS1"),
        integer("VocEmpfindlichkeitMittelLS2", 2112, 1, 450, 2000, rw, 1100, "ppm", "VOC mittel LS2"),
        integer("VocEmpfindlichkeitMittelLS3", 2112, 2, 450, 2000, rw, 1400, "ppm", "VOC mittel LS3"),
        integer("VocEmpfindlichkeitHochLS1", 2113, 0, 450, 2000, rw, 600, "ppm", "VOC hoch LS1"),
        integer("VocEmpfindlichkeitHochLS2", 2113, 1, 450, 2000, rw, 900, "ppm", "VOC hoch LS2"),
        integer("VocEmpfindlichkeitHochLS3", 2113, 2, 450, 2000, rw, 1200, "ppm", "VOC hoch LS3"),
        real("GrenzwertRelativeFeuchteLS2", 2120, 0, 30, 80, rw, 60.0, "%rF", "Feuchte Grenzwert LS2"),
        real("GrenzwertRelativeFeuchteLS3", 2120, 1, 50, 90, rw, 70.0, "%rF", "Feuchte Grenzwert LS3"),
        integer("LuftstufenVerschiebungLS1", 1230, 0, -7, 7, rw, 0, "", "Luftstufen Verschiebung LS1"),
        integer("LuftstufenVerschiebungLS2", 1230, 1, -7, 7, rw, 0, "", "Luftstufen Verschiebung LS2"),
        integer("DauerLuftstufe3", 1211, 0, 5, 240, rw, 30, "min", "Dauer Lüftungsstufe 3"),
        real("BypassSchaltTemp", 2500, 0, 15, 30, rw, 24.0, "°C", "Bypass Schalttemperatur", bypass),
        integer("BypassZustand", 2501, 0, 0, 1, ro, 0, "", "Zustand Bypass", bypass),
        text("ServiceKontaktBezeichnung", 4000, 0, 40, rw, "", "Servicekontakt Bezeichnung"),
        text("ServiceKontaktEmail", 4000, 1, 60, rw, "", "Servicekontakt E-Mail"),
        text("ServiceKontaktTelefon", 4000, 2, 30, rw, "", "Servicekontakt Telefon"),
        real("LueftungsPause", 1220, 0, 0, 4, rw, 0.0, "h", "Lüftung Pause"),
        integer("LueftungsPauseRestzeit", 1221, 0, 0, 144000, ro, 0, "0.1 s", "Restzeit Lüftung Pause"),
        integer("ResetDevice", 5000, 0, 0, 65535, rw, 3, "", "Softwareneustart Steuerung"),
        integer("StosslueftungAktiv", 1210, 0, 0, 1, rw, 0, "", "Intensivlüftung aktiv"),
        integer("StosslueftungRestdauer", 1212, 0, 0, 240, ro, 0, "min", "Restdauer Intensivlüftung"),
        integer("DeviceResetLT", 5100, 0, 0, 65535, rw, 1, "", "Neustart Bedienteil", panel),
        integer("LtProductId", 5101, 0, 0, 65535, ro, product::Vel20, "", "Produkt Id Lüftungsgerät", panel),
        integer("LtFirmwareVersionHigh", 5102, 0, 0, 255, ro, 1, "", "Firmware Lüftungsgerät High", panel),
        integer("LtFirmwareVersionLow", 5102, 1, 0, 255, ro, 35, "", "Firmware Lüftungsgerät Low", panel),
    };
}

} // namespace

// The table is built on the first call, and the language makes that initialisation thread-safe.
// Later calls return the same vector, so references into it stay valid until static objects are
// destroyed.
const std::vector<ParameterDef> &builtInCatalogue() {
    static const std::vector<ParameterDef> catalogue = makeCatalogue();
    return catalogue;
}

// The Panel group depends on productId, the bypass group on unitProductId alone, so a caller must
// fill in unitProductId even when there is no panel. With productId 14676 and unitProductId 14682
// (a Vel20 behind a panel) the panel rows apply and the bypass rows do not. An unknown
// unitProductId counts as having a bypass.
bool carries(Carriers carriers, int productId, int unitProductId) {
    switch (carriers) {
    case Carriers::All:
        return true;
    case Carriers::Panel:
        return productId == product::PanelPNX2;
    case Carriers::BypassUnits:
        return unitProductId != product::Vel30 && unitProductId != product::Vel20;
    }
    // Reached only with a value outside the enumerators. The switch has no default branch, so
    // compilers that check enum switches can point out a new enumerator without a case.
    return false;
}

// Gives the same three words that parseParameterDef accepts for "kind", so the two have to change
// together. A value outside the enum yields a null string.
QString kindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::Integer:
        return QStringLiteral("integer");
    case ValueKind::Real:
        return QStringLiteral("real");
    case ValueKind::Text:
        return QStringLiteral("text");
    }
    return {};
}

} // namespace velsim
