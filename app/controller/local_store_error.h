#pragma once

#include <QString>

class QSqlError;

// What the local user store was doing when SQLite failed.
enum class LocalStoreAction { open, read, write };

// The German message of a failure of the local user store, for the user: a damaged or
// locked file is named as such, every other failure by what could not be done. It
// never contains a stored value. databasePath names the file (its folder is shown
// where the user may have to check permissions).
QString localStoreErrorMessage(LocalStoreAction action, const QSqlError &error, const QString &databasePath);

// Logs the failure (SQLite's code and text, never a bound value) and throws
// CustomException with localStoreErrorMessage().
[[noreturn]] void throwLocalStoreError(LocalStoreAction action, const QSqlError &error,
                                       const QString &databasePath);

// Failures that happen before SQLite is reached.
QString localStoreNoDocumentsDirectoryMessage();
QString localStoreDriverMissingMessage();
QString localStoreCannotOpenMessage(const QString &databasePath);
