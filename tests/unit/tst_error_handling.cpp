/*
 * Pins the German texts shown to the user when a write command fails or is dropped and when a unit
 * reports an error code. The expected sentences are written out in full and compared exactly, so
 * any change of wording in ErrorHandling has to be repeated here. Status messages and error codes
 * run as tables of rows, and each row calls the static functions afresh without state from an
 * earlier one. Missing input has its own expected result, whereas an unknown product must end in
 * an exception.
 */
#include "controller/error_handling.h"
#include "exceptions/exceptions.h"

#include <QtTest>

namespace {
// Starts with a space because it is appended directly to the full stop of the first sentence.
const QString versionPair = QStringLiteral(" Möglicherweise handelt es sich um ein Versionsproblem. Bitte "
                                           "überprüfen Sie, ob Sie die letzte App Version "
                                           "installiert haben.");
}

// Qt Test pairs the slots by name: the one ending in "_data" fills the table, and its partner then
// runs once per row. Renaming one without the other breaks the pair.
class TestErrorHandling : public QObject {
    Q_OBJECT

private slots:
    void commandError_data();
    void commandError();
    void commandDropped();
    void shortDescription_data();
    void shortDescription();
    void unknownProduct_data();
    void unknownProduct();
};

void TestErrorHandling::commandError_data() {
    QTest::addColumn<QString>("statusMessage");
    QTest::addColumn<QString>("firstSentence"); // empty: "Unbekannter Fehler." without the pair

    QTest::newRow("not authorized") << "not authorized!"
                                    << "Sie sind nicht berechtigt auf das Gerät zu schreiben.";
    QTest::newRow("not valid") << "Command not valid!"
                               << "Fehler in der Syntax des Schreibbefehls.";
    QTest::newRow("StringIsEnd") << "PARA_ACCESS_RES_StringIsEnd"
                                 << "Parametergröße wurde überschritten.";
    QTest::newRow("ValueOutOfRange") << "PARA_ACCESS_RES_ValueOutOfRange"
                                     << "Eingabe eines ungültigen Werts.";
    // Different statuses may share a sentence: this one and ParameterDoesNotExist both say that
    // the parameter is not available, and BufferError and Error share another.
    QTest::newRow("SubIdOutOfRange") << "PARA_ACCESS_RES_SubIdOutOfRange"
                                     << "Parameter ist nicht verfügbar.";
    QTest::newRow("AccessDenied")
        << "PARA_ACCESS_RES_AccessDenied"
        << "Es wurde versucht einen Parameter zu beschreiben, der nur gelesen werden darf.";
    QTest::newRow("ParameterDoesNotExist") << "PARA_ACCESS_RES_ParameterDoesNotExist"
                                           << "Parameter ist nicht verfügbar.";
    QTest::newRow("BufferError") << "PARA_ACCESS_RES_BufferError"
                                 << "Interner Fehler des Parametersystems.";
    QTest::newRow("Error") << "PARA_ACCESS_RES_Error"
                           << "Interner Fehler des Parametersystems.";
    QTest::newRow("InvalidDataType") << "PARA_ACCESS_RES_InvalidDataType"
                                     << "Parameter hat sich verändert.";
    // The common prefix is not enough; an ending that is not known gives the general text.
    QTest::newRow("other") << "PARA_ACCESS_RES_Something"
                           << "";
    // The match is case-sensitive, so the upper-case form of a known status counts as unknown.
    QTest::newRow("case differs") << "NOT AUTHORIZED!"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestErrorHandling::commandError() {
    QFETCH(QString, statusMessage);
    QFETCH(QString, firstSentence);
    const QString expected =
        firstSentence.isEmpty() ? QStringLiteral("Unbekannter Fehler.") : firstSentence + versionPair;
    QCOMPARE(ErrorHandling::handleCommandError(statusMessage), expected);
    // A filled optional must give the same text as the plain string, and an absent one the same
    // text as an empty or unknown status.
    QCOMPARE(ErrorHandling::handleCommandError(std::optional<QString>(statusMessage)), expected);
    QCOMPARE(ErrorHandling::handleCommandError(std::optional<QString>()),
             QStringLiteral("Unbekannter Fehler."));
}

void TestErrorHandling::commandDropped() {
    OpenCommand command;
    // The command's value ends up in the sentence as the name of the unit.
    command.value = QStringLiteral("Küche");
    QCOMPARE(ErrorHandling::handleCommandDropped(command),
             QStringLiteral("Schreibbefehl wurde verworfen, da das Lüftungsgerät Küche nicht erreichbar ist. "
                            "Stellen Sie sicher, dass das Gerät mit dem Server verbunden ist."));
    // Without a value the name is simply left out, and the spaces on both sides of it remain. The
    // double space in the expected text is therefore intended and must not be tidied away.
    command.value.reset();
    QCOMPARE(ErrorHandling::handleCommandDropped(command),
             QStringLiteral("Schreibbefehl wurde verworfen, da das Lüftungsgerät  nicht erreichbar ist. "
                            "Stellen Sie sicher, dass das Gerät mit dem Server verbunden ist."));
}

// The row names give the code as high byte and low byte: 3.12 is 3 * 256 + 12 = 780. Rows marked A
// use product 14677 or 14682, rows marked B use 14675 or 14689. The same code can mean different
// things in the two groups, as 1.3 (259) does.
void TestErrorHandling::shortDescription_data() {
    QTest::addColumn<int>("productId");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("text"); // "<none>" for absent

    const QString none = QStringLiteral("<none>");
    const QString general = QStringLiteral("Allgemeiner Kommunikationsfehler (nicht definiert)");
    QTest::newRow("A 2.2") << 14677 << qint64(514) << general;
    QTest::newRow("A 2.1") << 14677 << qint64(513) << general;
    QTest::newRow("B 2.2") << 14675 << qint64(514) << general;
    QTest::newRow("B 2.1") << 14675 << qint64(513) << "Kommunikationsfehler Bedieneinheit";
    // 7.1 is 7 * 256 + 1 = 1793. It has no text for this product but does have one for 14689 in
    // the next row.
    QTest::newRow("Vel20 7.1 none") << 14682 << qint64(1793) << none;
    QTest::newRow("VelOra 7.1") << 14689 << qint64(1793) << "Unbekannter Fehler aufgetreten";
    // Code 0 is not an absent error: it has a text of its own in both groups, saying that the unit
    // runs without faults again.
    QTest::newRow("A 0") << 14682 << qint64(0) << "Lüftungsgerät läuft nun wieder fehlerfrei.";
    QTest::newRow("B 0") << 14689 << qint64(0) << "Lüftungsgerät läuft nun wieder fehlerfrei.";
    QTest::newRow("A 1.3") << 14677 << qint64(259) << "Fehler Überdrehzahl Ventilator Zuluft";
    QTest::newRow("B 1.3") << 14675 << qint64(259) << "Anlauffehler Ventilator Zuluft";
    QTest::newRow("A 2.5 ellipsis") << 14682 << qint64(517)
                                    << "Kommunikationsfehler Sensormodul Intern (VOC…)";
    QTest::newRow("A 2.6") << 14677 << qint64(518) << "Kommunikationsfehler Sensormodul Intern (Rh…)";
    QTest::newRow("A 3.2") << 14677 << qint64(770) << "Kabelbruch Sensorelement T-2";
    QTest::newRow("A 3.3 none") << 14677 << qint64(771) << none;
    QTest::newRow("A 5.4") << 14677 << qint64(1284) << "VHR Temperatursicherheitsdifferenz zu groß";
    QTest::newRow("A 6.1") << 14677 << qint64(1537) << "Unbekannter Fehler aufgetreten";
    QTest::newRow("B 3.12") << 14675 << qint64(780) << "Bereichsüberschreitung T-Raum";
    QTest::newRow("B 3.21") << 14689 << qint64(789) << "Bereichsüberschreitung Sensorelement T-NhrFrost";
    QTest::newRow("B 3.22 none") << 14689 << qint64(790) << none;
    QTest::newRow("B 4.1") << 14675 << qint64(1025) << "Fehler Parameterspeicher";
    QTest::newRow("B 5.6") << 14675 << qint64(1286) << "Frostgefahr Nachheizregister";
    QTest::newRow("B 6.1") << 14675 << qint64(1537) << "Externe Fehlermeldung aktiv";
    QTest::newRow("negative") << 14675 << qint64(-1) << none;
    // The low 16 bits are 257, which is 1.1. The row fails if the code is cut to 16 bits before
    // the lookup.
    QTest::newRow("beyond 16 bits") << 14675 << qint64(65536 + 257) << none;
}

void TestErrorHandling::shortDescription() {
    QFETCH(int, productId);
    QFETCH(qint64, code);
    QFETCH(QString, text);
    // An absent description becomes a visible marker, so an empty text returned by mistake would
    // not pass for an absent one.
    QCOMPARE(ErrorHandling::getShortErrorDescription(productId, code).value_or(QStringLiteral("<none>")),
             text);
}

void TestErrorHandling::unknownProduct_data() {
    QTest::addColumn<int>("productId");
    // Discovery lists this id like a Vel50, yet it has no error texts, so callers must expect the
    // exception for it.
    QTest::newRow("control panel 14676") << 14676;
    QTest::newRow("0") << 0;
    QTest::newRow("negative") << -5;
}

// The code is the same in every row, so only the product decides. An unknown product throws, while
// an unknown code of a known product returns an absent value.
void TestErrorHandling::unknownProduct() {
    QFETCH(int, productId);
    try {
        ErrorHandling::getShortErrorDescription(productId, 257);
        // Reached only if the call returns normally; without this line a missing exception would
        // pass.
        QFAIL("no exception");
    } catch (const CustomException &e) {
        // The id is appended as a signed number, so -5 appears with its sign.
        QCOMPARE(e.message(),
                 QStringLiteral("Unbekanntes Produkt, Produkt Id: ") + QString::number(productId));
    }
}

QTEST_GUILESS_MAIN(TestErrorHandling)
#include "tst_error_handling.moc"
