/*
 * Holds the table that ties each command name to its argument limits, sign-in rule and function,
 * together with helpers the commands share. main uses the table three times: for the help text, to
 * find the command and to check the number of arguments. The helpers report bad input by throwing
 * CliError, which runAndQuit turns into a message and an exit code, so commands need no error
 * paths of their own for it.
 */
#include "subcommands.h"

#include "change_notifier/state_core.h"
#include "unit_lookup.h"

#include <nlohmann/json.hpp>

const QList<Subcommand> &subcommands() {
    // Built on the first call and kept for the whole run, so a pointer to a row stays valid while
    // a command is suspended. The minimum for `set` is 2 and for `restart` 0, because with
    // --all-of-type no unit is named.
    static const QList<Subcommand> table{
        {"login", "E-MAIL",
         "Anmelden; das Passwort wird abgefragt (ohne Echo) oder von der Standardeingabe gelesen", 1, 1,
         false, runLogin},
        {"logout", "", "Abmelden; das gespeicherte Token wird gelöscht", 0, 0, true, runLogout},
        {"units", "", "Alle Lüftungsgeräte mit Betriebsart, Stufe und Filterrestlaufzeit", 0, 0, true,
         runUnits},
        {"values", "GERÄT", "Die aktuellen Werte eines Geräts", 1, 1, true, runValues},
        {"set", "GERÄT... EINSTELLUNG WERT",
         "Eine Einstellung ändern (mehrere Geräte oder --all-of-type TYP: alle zugleich)", 2, -1, true,
         runSet},
        {"restart", "GERÄT...", "Software-Neustart (nur mit --yes)", 0, -1, true, runRestart},
        {"program", "show GERÄT N | set-point GERÄT N TAG PUNKT HH:MM WERT | copy GERÄT N VON NACH...",
         "Zeitprogramm N (1 Lüftung, 2 Luftklappe) zeigen, einen Schaltpunkt setzen, einen Tag kopieren", 3,
         -1, true, runProgram},
        {"filters", "", "Filterplan: wann bei welchem Gerät die Filter fällig sind", 0, 0, true, runFilters},
    };
    return table;
}

// The name must match exactly, including case; nullptr means there is no such command.
const Subcommand *findSubcommand(const QString &name) {
    for (const Subcommand &command : subcommands()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

StateCore::UnitPtr requireUnit(const CliSession &session, const QString &argument) {
    // The returned unit is never null: a failed lookup throws with the text findUnit composed.
    UnitLookup found = findUnit(argument, session.core().units());
    if (!found.unit)
        throw CliError{exitFailed, found.error};
    return found.unit;
}

int requireNumber(const QString &text, int minimum, int maximum, const QString &what) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt() clears `ok` for empty text, for text that is no number and for one too large for
    // int. Both limits are allowed: with 1 to 2, "2" passes and "3" throws.
    if (!ok || value < minimum || value > maximum)
        throw CliError{exitUsage, QStringLiteral("Ungültige Angabe für %1: \"%2\" (erwartet %3 bis %4).")
                                      .arg(what, text)
                                      .arg(minimum)
                                      .arg(maximum)};
    return value;
}

void printJson(QTextStream &out, const nlohmann::ordered_json &document) {
    out << QString::fromStdString(document.dump(2)) << '\n';
}
