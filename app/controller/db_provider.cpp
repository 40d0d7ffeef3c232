#include "controller/db_provider.h"

#include "controller/local_store_error.h"
#include "controller/local_store_logging.h"
#include "exceptions/exceptions.h"
#include "platform/app_paths.h"
#include "platform/data_protection.h"
#include "platform/private_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

Q_LOGGING_CATEGORY(lcStore, "vel.store", QtInfoMsg)

namespace {

// Runs a statement whose text holds no input (schema, pragmas, transaction control).
void execFixed(QSqlDatabase &db, const QString &sql, LocalStoreAction action, const QString &path) {
    QSqlQuery query(db);
    if (!query.exec(sql))
        throwLocalStoreError(action, query.lastError(), path);
}

int readUserVersion(QSqlDatabase &db, const QString &path) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        throwLocalStoreError(LocalStoreAction::open, query.lastError(), path);
    return query.value(0).toInt();
}

} // namespace

DBProvider &DBProvider::db() {
    static DBProvider instance;
    return instance;
}

QString DBProvider::getDatabasePath() const {
    if (!m_options.databasePath.isEmpty())
        return m_options.databasePath;
    const QString directory = documentsDirectory();
    return directory.isEmpty() ? QString() : QDir(directory).filePath(databaseFileName());
}

DataProtection &DBProvider::protection() {
    if (!m_options.protection)
        m_options.protection = createUserDataProtection();
    return *m_options.protection;
}

QCoro::Task<QSqlDatabase> DBProvider::database() {
    co_return initDB();
}

QSqlDatabase DBProvider::initDB() {
    if (!m_open) {
        const QString path = getDatabasePath();
        try {
            openAndMigrate(path);
        } catch (...) {
            removeConnection();
            throw;
        }
        m_open = true;
        qCDebug(lcStore).noquote() << "Opened local store" << path;
    }
    return QSqlDatabase::database(connectionName(), false);
}

void DBProvider::openAndMigrate(const QString &path) {
    if (path.isEmpty())
        throw CustomException(localStoreNoDocumentsDirectoryMessage());
    if (!makePrivateDirectory(QFileInfo(path).absolutePath()))
        throw CustomException(localStoreCannotOpenMessage(path));
    // The store holds e-mail addresses: created for this user only (SQLite gives its
    // journal the same mode).
    if (!makePrivateFile(path))
        qCWarning(lcStore).noquote() << "Local store" << path << "cannot be made private";
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
    if (!db.isValid())
        throw CustomException(localStoreDriverMissingMessage());
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_options.busyTimeoutMs));
    if (!db.open())
        throwLocalStoreError(LocalStoreAction::open, db.lastError(), path);
    // Overwrite deleted content, so that a replaced password or token (one written in the
    // clear by an older version, say) does not linger in free pages of the file.
    execFixed(db, QStringLiteral("PRAGMA secure_delete = ON"), LocalStoreAction::open, path);
    migrate(db, path);
}

void DBProvider::migrate(QSqlDatabase &db, const QString &path) {
    // The first statement that reads the file: a damaged or locked file fails here.
    int version = readUserVersion(db, path);
    if (version > schemaVersion)
        qCWarning(lcStore) << "Local store has schema version" << version << "newer than" << schemaVersion;
    if (version >= schemaVersion)
        return;
    // Step i brings a file of version i to version i + 1.
    static void (*const steps[schemaVersion])(QSqlDatabase &, const QString &) = {&DBProvider::_createTables};
    // IMMEDIATE takes the write lock at once: a second instance of the app waits here and
    // then sees the version this one wrote.
    execFixed(db, QStringLiteral("BEGIN IMMEDIATE"), LocalStoreAction::open, path);
    try {
        version = readUserVersion(db, path);
        const int from = version;
        for (; version < schemaVersion; ++version)
            steps[version](db, path);
        execFixed(db, QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion), LocalStoreAction::open,
                  path);
        execFixed(db, QStringLiteral("COMMIT"), LocalStoreAction::open, path);
        qCDebug(lcStore) << "Local store schema brought from version" << from << "to" << schemaVersion;
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void DBProvider::_createTables(QSqlDatabase &db, const QString &path) {
    // A file without a recorded version may hold the table already (written by a tool,
    // or a creation that was cut off): its rows are kept.
    execFixed(
        db,
        QStringLiteral("CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                       "email TEXT, password TEXT, saveUsernameAndPassword INTEGER, token TEXT, "
                       "firebaseToken TEXT, mode INTEGER, pushNotificationOnGuids TEXT)"),
        LocalStoreAction::open, path);
}

void DBProvider::removeConnection() {
    if (!QSqlDatabase::contains(connectionName()))
        return;
    QSqlDatabase::database(connectionName(), false).close();
    QSqlDatabase::removeDatabase(connectionName());
}

void DBProvider::reset(DBProviderOptions options) {
    removeConnection();
    m_open = false;
    m_options = std::move(options);
}
