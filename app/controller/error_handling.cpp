/*
 * Turns failure texts and numeric error codes into German sentences for the user. The command side
 * looks up the reported status text as a whole and adds a version hint to the known ones. The unit
 * side first picks a table by product id and then looks up the code in it, because the same number
 * can mean different things in the two product groups. The tables are built on the first call that
 * needs them and only read afterwards.
 */
#include "controller/error_handling.h"

#include "exceptions/exceptions.h"

#include <QHash>

namespace {

// Every known command failure ends with this pair: the usual cause is an app that
// writes parameters the unit's firmware no longer accepts.
const QString versionHint = QStringLiteral(
    " Möglicherweise handelt es sich um ein Versionsproblem. Bitte überprüfen Sie, ob Sie die letzte App "
    "Version installiert haben.");

// Packs a two-part code into the number used as table key: code(3, 21) is 3 * 256 + 21 = 789.
// Pairs stay distinct only while low is between 0 and 255; code(1, 256) would give 512, the same
// key as code(2, 0).
constexpr qint64 code(int high, int low) {
    return qint64(high) * 256 + low;
}

// Stored under key 0 in both tables, so code 0 yields this sentence and not the empty result of an
// unlisted code.
const QString noErrorText = QStringLiteral("Lüftungsgerät läuft nun wieder fehlerfrei.");

// Products 14677 (Vel30) and 14682 (Vel20).
const QHash<qint64, QString> &groupA() {
    // A local static is built once, even when several threads arrive together, and lives until the
    // program ends, so a pointer to it stays valid. Each pair should appear once: in a QHash a
    // later entry with the same key replaces the earlier one.
    static const QHash<qint64, QString> table{
        {code(0, 0), noErrorText},
        {code(1, 1), QStringLiteral("Drehzahlfehler Ventilator Zuluft")},
        {code(1, 2), QStringLiteral("Drehzahlfehler Ventilator Abluft")},
        {code(1, 3), QStringLiteral("Fehler Überdrehzahl Ventilator Zuluft")},
        {code(1, 4), QStringLiteral("Fehler Überdrehzahl Ventilator Abluft")},
        {code(2, 1), QStringLiteral("Allgemeiner Kommunikationsfehler (nicht definiert)")},
        {code(2, 2), QStringLiteral("Allgemeiner Kommunikationsfehler (nicht definiert)")},
        {code(2, 3), QStringLiteral("Kommunikationsfehler Bedieneinheit")},
        {code(2, 4), QStringLiteral("Kommunikationsfehler Nebenbedieneinheit")},
        {code(2, 5), QStringLiteral("Kommunikationsfehler Sensormodul Intern (VOC…)")},
        {code(2, 6), QStringLiteral("Kommunikationsfehler Sensormodul Intern (Rh…)")},
        {code(3, 1), QStringLiteral("Kurzschluss Sensorelement T-1")},
        {code(3, 2), QStringLiteral("Kabelbruch Sensorelement T-2")},
        {code(4, 1), QStringLiteral("Fehler Systembus")},
        {code(4, 2), QStringLiteral("Fehler Systemspeicher")},
        {code(5, 1), QStringLiteral("Fehler Temperatur Zuluft zu kalt")},
        {code(5, 2), QStringLiteral("Fehler Anzahl Abtau Zyklen")},
        {code(5, 3), QStringLiteral("VHR Temperatur Maximalwert überschritten")},
        {code(5, 4), QStringLiteral("VHR Temperatursicherheitsdifferenz zu groß")},
        {code(6, 1), QStringLiteral("Unbekannter Fehler aufgetreten")},
    };
    return table;
}

// Products 14675 (Vel50) and 14689 (VelOra).
const QHash<qint64, QString> &groupB() {
    // Codes are not interchangeable with groupA. code(1, 3) = 259 is a start-up failure of the
    // supply air fan here but overspeed there, and code(6, 1) = 1537 is an external error message
    // here but the unknown error there, which this table keeps at code(7, 1) = 1793.
    static const QHash<qint64, QString> table{
        {code(0, 0), noErrorText},
        {code(1, 1), QStringLiteral("Drehzahlfehler Ventilator Zuluft")},
        {code(1, 2), QStringLiteral("Drehzahlfehler Ventilator Abluft")},
        {code(1, 3), QStringLiteral("Anlauffehler Ventilator Zuluft")},
        {code(1, 4), QStringLiteral("Anlauffehler Ventilator Abluft")},
        {code(1, 5), QStringLiteral("Überdrehzahl Ventilator Zuluft")},
        {code(1, 6), QStringLiteral("Überdrehzahl Ventilator Abluft")},
        {code(2, 1), QStringLiteral("Kommunikationsfehler Bedieneinheit")},
        {code(2, 2), QStringLiteral("Allgemeiner Kommunikationsfehler (nicht definiert)")},
        {code(2, 3), QStringLiteral("Kommunikationsfehler Sensormodul Intern (VOC…)")},
        {code(2, 4), QStringLiteral("Kommunikationsfehler Optionsmodul")},
        {code(2, 5), QStringLiteral("Kommunikationsfehler Nebenbedieneinheit")},
        {code(3, 1), QStringLiteral("Kurzschluss Sensorelement T-Außenluft")},
        {code(3, 2), QStringLiteral("Kabelbruch Sensorelement T-Außenluft")},
        {code(3, 3), QStringLiteral("Bereichsüberschreitung Sensorelement T-Außenluft")},
        {code(3, 4), QStringLiteral("Kurzschluss Sensorelement T-Lufteintritt vor WT")},
        {code(3, 5), QStringLiteral("Kabelbruch Sensorelement T-Lufteintritt vor WT")},
        {code(3, 6), QStringLiteral("Bereichsüberschreitung T-Lufteintritt vor WT")},
        {code(3, 7), QStringLiteral("Kurzschluss Sensorelement T-Zuluft")},
        {code(3, 8), QStringLiteral("Kabelbruch Sensorelement T-Zuluft")},
        {code(3, 9), QStringLiteral("Bereichsüberschreitung Sensorelement T-Zuluft")},
        {code(3, 10), QStringLiteral("Kurzschluss Sensorelement T-Raum")},
        {code(3, 11), QStringLiteral("Kabelbruch Sensorelement T-Raum")},
        {code(3, 12), QStringLiteral("Bereichsüberschreitung T-Raum")},
        {code(3, 13), QStringLiteral("Kurzschluss Sensorelement T-Abluft")},
        {code(3, 14), QStringLiteral("Kabelbruch Sensorelement T-Abluft")},
        {code(3, 15), QStringLiteral("Bereichsüberschreitung Sensorelement T-Abluft")},
        {code(3, 16), QStringLiteral("Kurzschluss Sensorelement T-VhrSicherheit")},
        {code(3, 17), QStringLiteral("Kabelbruch Sensorelement T-VhrSicherheit")},
        {code(3, 18), QStringLiteral("Bereichsüberschreitung Sensorelement T-VhrSicherheit")},
        {code(3, 19), QStringLiteral("Kurzschluss Sensorelement T-NhrFrost")},
        {code(3, 20), QStringLiteral("Kabelbruch Sensorelement T-NhrFrost")},
        {code(3, 21), QStringLiteral("Bereichsüberschreitung Sensorelement T-NhrFrost")},
        {code(4, 1), QStringLiteral("Fehler Parameterspeicher")},
        {code(4, 2), QStringLiteral("Fehler Systembus")},
        {code(5, 1), QStringLiteral("Fehler Temperatur Lufteintritt zu kalt")},
        {code(5, 2), QStringLiteral("Fehler Temperatur Zuluft zu kalt")},
        {code(5, 3), QStringLiteral("Fehler Anzahl Abtau Zyklen")},
        {code(5, 4), QStringLiteral("VHR Temperatur Maximalwert überschritten")},
        {code(5, 5), QStringLiteral("VHR Temperatursicherheitsdifferenz zu groß")},
        {code(5, 6), QStringLiteral("Frostgefahr Nachheizregister")},
        {code(6, 1), QStringLiteral("Externe Fehlermeldung aktiv")},
        {code(7, 1), QStringLiteral("Unbekannter Fehler aufgetreten")},
    };
    return table;
}

} // namespace

// The status text must equal a key exactly, including case and punctuation: "Command not valid!"
// is found, "command not valid!" is not, and neither is a key with more text around it.
QString ErrorHandling::handleCommandError(const QString &statusMessage) {
    static const QHash<QString, QString> firstSentences{
        {QStringLiteral("not authorized!"),
         QStringLiteral("Sie sind nicht berechtigt auf das Gerät zu schreiben.")},
        {QStringLiteral("Command not valid!"), QStringLiteral("Fehler in der Syntax des Schreibbefehls.")},
        {QStringLiteral("PARA_ACCESS_RES_StringIsEnd"),
         QStringLiteral("Parametergröße wurde überschritten.")},
        {QStringLiteral("PARA_ACCESS_RES_ValueOutOfRange"),
         QStringLiteral("Eingabe eines ungültigen Werts.")},
        {QStringLiteral("PARA_ACCESS_RES_SubIdOutOfRange"), QStringLiteral("Parameter ist nicht verfügbar.")},
        {QStringLiteral("PARA_ACCESS_RES_AccessDenied"),
         QStringLiteral("Es wurde versucht einen Parameter zu beschreiben, der nur gelesen werden darf.")},
        {QStringLiteral("PARA_ACCESS_RES_ParameterDoesNotExist"),
         QStringLiteral("Parameter ist nicht verfügbar.")},
        {QStringLiteral("PARA_ACCESS_RES_BufferError"),
         QStringLiteral("Interner Fehler des Parametersystems.")},
        {QStringLiteral("PARA_ACCESS_RES_Error"), QStringLiteral("Interner Fehler des Parametersystems.")},
        {QStringLiteral("PARA_ACCESS_RES_InvalidDataType"), QStringLiteral("Parameter hat sich verändert.")},
    };
    const auto it = firstSentences.constFind(statusMessage);
    // An unlisted text gets the general sentence without the version hint, and the original status
    // text is not passed on to the user.
    if (it == firstSentences.constEnd())
        return QStringLiteral("Unbekannter Fehler.");
    // The hint begins with a space, so plain joining gives properly separated sentences.
    return *it + versionHint;
}

// A missing status message is answered with the same sentence as an unlisted one.
QString ErrorHandling::handleCommandError(const std::optional<QString> &statusMessage) {
    // Dereferencing gives a plain QString, which selects the overload above, so this function does
    // not call itself.
    return statusMessage ? handleCommandError(*statusMessage) : QStringLiteral("Unbekannter Fehler.");
}

QString ErrorHandling::handleCommandDropped(const OpenCommand &command) {
    return QStringLiteral("Schreibbefehl wurde verworfen, da das Lüftungsgerät ") +
           command.value.value_or(QString()) +
           QStringLiteral(
               " nicht erreichbar ist. Stellen Sie sicher, dass das Gerät mit dem Server verbunden ist.");
}

// Two kinds of unknown input are kept apart: a product without a table throws, while a code
// missing from a known product's table gives nullopt, and the caller has to decide what to show.
// For example, 259 gives the overspeed text for product 14682 and the start-up text for 14689, and
// 1793 gives nullopt for 14682.
std::optional<QString> ErrorHandling::getShortErrorDescription(int productId, qint64 errorCode) {
    // Set by each case that leaves the switch normally; the default branch throws, so the pointer
    // is not null at the lookup. A new product needs a case here, and its own table if its codes
    // differ from both groups.
    const QHash<qint64, QString> *table = nullptr;
    switch (productId) {
    case 14677:
    case 14682:
        table = &groupA();
        break;
    case 14675:
    case 14689:
        table = &groupB();
        break;
    default:
        throw CustomException(QStringLiteral("Unbekanntes Produkt, Produkt Id: %1").arg(productId));
    }
    const auto it = table->constFind(errorCode);
    if (it == table->constEnd())
        return std::nullopt;
    return *it;
}
