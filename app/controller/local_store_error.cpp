/*
 * Turns a failed access to the local SQLite store into one German sentence for the user and a
 * technical line for the log. The SQLite code is looked at first, and the attempted action decides
 * the text only when that code has no message of its own. Throwing goes through the same text
 * selection, so the message shown and the exception cannot differ.
 */
#include "controller/local_store_error.h"

#include "controller/local_store_logging.h"
#include "exceptions/exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace {
// SQLite's primary result codes that get a message of their own.
constexpr int sqliteBusy = 5;
constexpr int sqliteLocked = 6;
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

// Drops the file name: a database at /data/app/store.db gives /data/app, with the platform's own
// separators.
QString folderOf(const QString &databasePath) {
    return QDir::toNativeSeparators(QFileInfo(databasePath).absolutePath());
}
} // namespace

QString localStoreCannotOpenMessage(const QString &databasePath) {
    return QStringLiteral(
               "Die lokale Datenbank konnte nicht geöffnet werden. Bitte prüfen Sie, ob der Ordner "
               "\"%1\" vorhanden und beschreibbar ist.")
        .arg(folderOf(databasePath));
}

QString localStoreNoDocumentsDirectoryMessage() {
    return QStringLiteral("Die lokale Datenbank konnte nicht geöffnet werden, weil kein Dokumente-Ordner "
                          "gefunden wurde.");
}

QString localStoreDriverMissingMessage() {
    return QStringLiteral("Die lokale Datenbank konnte nicht geöffnet werden, weil der SQLite-Treiber fehlt. "
                          "Bitte installieren Sie die App neu.");
}

QString localStoreErrorMessage(LocalStoreAction action, const QSqlError &error, const QString &databasePath) {
    // A code text that is not a number converts to 0 and takes the default branch. The code
    // outranks the action: a write that fails with 5 reports the database as in use, not a folder
    // that cannot be written.
    switch (error.nativeErrorCode().toInt()) {
    case sqliteBusy:
    case sqliteLocked:
        return QStringLiteral("Die lokale Datenbank wird gerade von einem anderen Programm verwendet. Bitte "
                              "schließen Sie weitere Fenster der App und versuchen Sie es erneut.");
    case sqliteCorrupt:
    case sqliteNotADatabase:
        return QStringLiteral("Die lokale Datenbank \"%1\" ist beschädigt und kann nicht gelesen werden. "
                              "Benennen Sie die Datei um oder löschen Sie sie und melden Sie sich danach "
                              "erneut an.")
            .arg(QDir::toNativeSeparators(databasePath));
    default:
        break;
    }
    switch (action) {
    case LocalStoreAction::open:
        return localStoreCannotOpenMessage(databasePath);
    case LocalStoreAction::read:
        return QStringLiteral("Die gespeicherten Anmeldungen konnten nicht aus der lokalen Datenbank gelesen "
                              "werden.");
    // Leaves the switch for the return below, which also gives the function a result for a value
    // outside the enum.
    case LocalStoreAction::write:
        break;
    }
    return QStringLiteral(
               "Die Anmeldedaten konnten nicht in der lokalen Datenbank gespeichert werden. Bitte "
               "prüfen Sie, ob der Ordner \"%1\" beschreibbar ist und genug Speicherplatz frei ist.")
        .arg(folderOf(databasePath));
}

void throwLocalStoreError(LocalStoreAction action, const QSqlError &error, const QString &databasePath) {
    // SQLite's texts name tables and columns, never the values bound to a statement.
    static const char *const actions[] = {"open", "read", "write"};
    // The enum value is the index into the array, so both must keep the order open, read, write.
    // Logging comes before the throw because the exception's text carries no SQLite code.
    qCWarning(lcStore).noquote() << "Local store failed to" << actions[int(action)] << "- SQLite code"
                                 << error.nativeErrorCode() << error.databaseText() << error.driverText();
    throw CustomException(localStoreErrorMessage(action, error, databasePath));
}
