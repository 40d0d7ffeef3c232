#pragma once

#include <QCoroTask>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class DataProtection;

// Where the local user store lives and how it is opened. The app uses the defaults;
// tests point the store at files of their own.
struct DBProviderOptions {
    QString databasePath;                       // empty: getDatabasePath()'s default
    std::shared_ptr<DataProtection> protection; // null: the current user's protection
    int busyTimeoutMs = 1000; // how long a statement waits while another program holds the file
};

// Opens the SQLite database of the local user store ("VelStoreDB.db" in the user's
// documents directory) once and keeps the connection open for the life of the process.
// The file records its schema version (PRAGMA user_version); an older file is brought
// to the current version in one transaction when it is opened.
//
// Every failure is a CustomException with a German message for the user (see
// local_store_error.h); a failed open leaves nothing open, so the next use tries again.
class DBProvider {
public:
    static constexpr int schemaVersion = 1;
    static QString databaseFileName() { return QStringLiteral("VelStoreDB.db"); }
    // The name of the one Qt SQL connection of the store.
    static QString connectionName() { return QStringLiteral("VelStoreDB"); }

    // The one shared instance.
    static DBProvider &db();

    // The open database; the first use opens it through initDB().
    QCoro::Task<QSqlDatabase> database();
    // Opens the database file (creating its folder and the file when needed), sets the
    // schema up or brings it to the current version, and keeps it open.
    QSqlDatabase initDB();
    // The file: the configured path, else the documents directory joined with
    // "VelStoreDB.db"; empty when there is no documents directory.
    QString getDatabasePath() const;

    // Protects the password and token columns.
    DataProtection &protection();

    bool isOpen() const { return m_open; }
    // Closes the database and takes new options; the next use opens it again.
    void reset(DBProviderOptions options = {});

private:
    DBProvider() = default;
    void openAndMigrate(const QString &path);
    void migrate(QSqlDatabase &db, const QString &path);
    static void _createTables(QSqlDatabase &db, const QString &path);
    static void removeConnection();

    DBProviderOptions m_options;
    bool m_open = false;
};
