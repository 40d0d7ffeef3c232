/*
 * Builds unit snapshots as JSON in layers: variable wraps a single value, allParameters collects
 * the wrapped values by name, and unitSnapshot puts them under the unit's own members.
 * panelSnapshot extends such a unit snapshot, and patched derives a variant from either. Each
 * builder returns a new document, so a test can alter its copy without affecting another.
 */
#pragma once

// Complete, valid unit snapshots for tests. Each case removes or alters members
// of one of these (as a JSON Patch) to show one rule of the mapping.

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace snapshot_fixture {

// Shared by all parameters and just under 30 seconds before the snapshot's own timeStamp of
// 10:00:00.
inline const char *const parameterTimeStamp = "2024-03-01T09:59:30.1234567";

// One member of "parameters" at address [paraId,0].
inline nlohmann::json variable(nlohmann::json value, int paraId) {
    // The id appears twice: 1003 gives the name "Parameter 1003" and the description "[1003,0]".
    return {{"name", "Parameter " + std::to_string(paraId)},
            {"value", std::move(value)},
            {"description", "[" + std::to_string(paraId) + ",0]"},
            {"timeStamp", parameterTimeStamp},
            {"unit", ""}};
}

// Every parameter any unit type reads, with plausible values. Address = 1000 + position.
inline nlohmann::json allParameters() {
    // Order matters, because it sets the addresses: NameLueftung gets 1000, UnitName 1001,
    // FehlerCode 1002. An entry inserted in the middle shifts all later ones, so append new ones
    // at the end. Number types are kept too: 19.0 is stored as floating point, 100 as an integer.
    const std::vector<std::pair<const char *, nlohmann::json>> values{
        {"NameLueftung", "Küche"},
        {"UnitName", "Vel50"},
        {"FehlerCode", 0},
        {"FeatureWord", 141},
        {"ZeitprogramString1", "x"},
        {"ZeitprogramKlappeString1", "y"},
        {"MinAppVersion", 100},
        {"Betriebsart", 1},
        {"TempAbluft", 22.5},
        {"TempZuluft", 19.0},
        {"TempLufteintritt", 8.25},
        {"TempAussenluft", 7.5},
        {"Luftklappe", 1},
        {"AktLuftstufe", 2},
        {"LuftstufeAnwahl", 2},
        {"DrehzahlVentilatorAbluft", 1450},
        {"DrehzahlVentilatorZuluft", 1400},
        {"FilterStandzeitGeraet", 6},
        {"RestlaufzeitFilterGeraet", 120},
        {"FilterWechselGeraet", 0},
        {"FilterMeldungGeraet", 0},
        {"TempRaum", 21.0},
        {"VocWert", 650},
        {"RfWert", 45},
        {"SollTempRaum", 21.5},
        {"SensorEmpfindlichkeit", 2},
        {"VocEmpfindlichkeitGeringLS1", 1100},
        {"VocEmpfindlichkeitGeringLS2", 1300},
        {"VocEmpfindlichkeitGeringLS3", 1500},
        {"VocEmpfindlichkeitMittelLS1", 900},
        {"VocEmpfindlichkeitMittelLS2", 1100},
        {"VocEmpfindlichkeitMittelLS3", 1300},
        {"VocEmpfindlichkeitHochLS1", 700},
        {"VocEmpfindlichkeitHochLS2", 900},
        {"VocEmpfindlichkeitHochLS3", 1100},
        {"GrenzwertRelativeFeuchteLS2", 60.0},
        {"GrenzwertRelativeFeuchteLS3", 70.0},
        {"LuftstufenVerschiebungLS1", 0},
        {"LuftstufenVerschiebungLS2", 1},
        {"DauerLuftstufe3", 30},
        {"BypassSchaltTemp", 23.0},
        {"BypassZustand", 0},
        {"ServiceKontaktBezeichnung", "Haustechnik Meier"},
        {"ServiceKontaktEmail", "service@example.invalid"},
        {"ServiceKontaktTelefon", "+49 000 000"},
        {"LueftungsPause", 0},
        {"LueftungsPauseRestzeit", 1200},
        {"ResetDevice", 7},
        {"StosslueftungAktiv", 0},
        {"StosslueftungRestdauer", 0},
    };
    nlohmann::json parameters = nlohmann::json::object();
    int paraId = 1000;
    // Addresses follow the list above, not the JSON object, which sorts its keys.
    for (const auto &[name, value] : values)
        parameters[name] = variable(value, paraId++);
    return parameters;
}

// A unit reporting directly (14675 Vel50, 14677 Vel30).
inline nlohmann::json unitSnapshot(int productId) {
    return {{"guid", 4711},
            {"softwareVersion", "V1.33"},
            {"productId", productId},
            {"serialNumber", "SN-0815"},
            {"identification", "Vel-RT"},
            {"timeStamp", "2024-03-01T10:00:00"},
            {"updateRate", 5.0},
            {"parameters", allParameters()}};
}

// A PN-X2 control panel reporting the unit behind it.
inline nlohmann::json panelSnapshot(int ltProductId, int firmwareHigh = 1, int firmwareLow = 35) {
    // The top-level product id is the panel's, and the unit behind it appears only among the
    // parameters: panelSnapshot(14675) has productId 14676 and an LtProductId value of 14675, with
    // firmware 1 and 35 by default.
    nlohmann::json snapshot = unitSnapshot(14676);
    snapshot["softwareVersion"] = "V1.44";
    snapshot["identification"] = "PN-X2";
    // A reference, so the additions land in the returned snapshot. Their ids 900 to 903 stay below
    // the 1000 where allParameters starts and cannot collide with it.
    auto &parameters = snapshot["parameters"];
    parameters["DeviceResetLT"] = variable(3, 900);
    parameters["LtProductId"] = variable(ltProductId, 901);
    parameters["LtFirmwareVersionHigh"] = variable(firmwareHigh, 902);
    parameters["LtFirmwareVersionLow"] = variable(firmwareLow, 903);
    return snapshot;
}

// Applies a JSON Patch given as text ("" leaves the snapshot unchanged).
inline nlohmann::json patched(const nlohmann::json &snapshot, const std::string &patch) {
    // Empty text is not valid JSON and would make parse throw, hence the early return.
    if (patch.empty())
        return snapshot;
    // Works on a copy and throws if an operation fails, for example when "remove" names a member
    // that does not exist, so a mistyped path does not pass unnoticed.
    return snapshot.patch(nlohmann::json::parse(patch));
}

} // namespace snapshot_fixture
