// The local user store on real SQLite files in a temporary directory: the schema, the
// row operations, secrets at rest, and damaged, locked or unreachable files.

#include "controller/db_provider.h"
#include "controller/login_register_local_db_controller.h"
#include "exceptions/exceptions.h"
#include "file_mode.h"
#include "key_file_faults.h"
#include "log_capture.h"
#include "platform/app_settings.h"
#include "platform/data_protection.h"
#include "platform/sodium_data_protection.h"
#include "wait_for_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

using Store = LoginRegisterLocalDBController;

// Both values are distinctive enough that a byte search of a database file or a log does not hit
// them by chance.
const QString kPassword = QStringLiteral("Passwort#Anna-4711");
const QString kToken = QStringLiteral("tok-ANNA-6f1c2e9b8d");

// Fields not passed here keep the defaults of User; a test that needs other values sets them on
// the result.
User makeUser(const QString &email, const QString &password, std::optional<QString> token) {
    User user;
    user.email = email;
    user.password = password;
    user.token = std::move(token);
    return user;
}

// The store opens its file on first use, so some tests call this just to have the file and its
// table created.
QList<User> readAll() {
    return waitForTask(Store::getUsersFromLocalDB());
}

// Keeps the order of the list, so comparing the result also checks the order of the rows.
QStringList emailsOf(const QList<User> &users) {
    QStringList emails;
    for (const User &user : users)
        emails << user.email;
    return emails;
}

// Runs the task and gives the message of the CustomException it must fail with.
template <typename T> QString failureOf(QCoro::Task<T> task) {
    // An exception of another type is not caught here and reaches Qt Test.
    try {
        waitForTask(std::move(task));
    } catch (const CustomException &error) {
        return error.message();
    }
    // Reached when the task succeeds. The text resembles no message of the store, so a caller that
    // compares it with an expected message fails.
    return QStringLiteral("<no CustomException>");
}

// A second connection to a store file, as another program (or a tool) would open it.
class RawConnection {
public:
    // Qt keeps connections in a registry by name, and adding a name a second time replaces the
    // first connection. The counter therefore gives each object its own name: raw-1, raw-2 and so
    // on. A failed open does not throw; it is remembered in m_ok.
    explicit RawConnection(const QString &path)
        : m_name(QStringLiteral("raw-%1").arg(++s_count)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // With a wait of 100 ms, a statement that meets a lock held by the store fails soon
        // instead of stalling the test.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
        m_ok = db.open();
    }
    ~RawConnection() {
        // The handle is a temporary that is gone before the next line, because removeDatabase
        // warns when a QSqlDatabase for the name is still in use. The false looks the connection
        // up without opening it again.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Binds the values to the question marks in order. Gives false when the open or the statement
    // failed, so callers wrap it in QVERIFY. The query is destroyed on return, which leaves no
    // active statement behind on the file.
    bool exec(const QString &sql, const QVariantList &values = {}) {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return m_ok && query.exec();
    }
    // The rows of a query, each as a list of its values.
    QList<QVariantList> rows(const QString &sql) {
        // A connection that did not open or a query that fails gives an empty list, the same as a
        // query without rows.
        QList<QVariantList> result;
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!m_ok || !query.exec(sql))
            return result;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
            result << row;
        }
        return result;
    }
    // The first column of the first row, or an invalid QVariant when there are no rows; toInt()
    // then gives 0 and toString() an empty string.
    QVariant value(const QString &sql) {
        const auto all = rows(sql);
        return all.isEmpty() ? QVariant() : all.first().value(0);
    }

private:
    static inline int s_count = 0;
    QString m_name;
    bool m_ok = false;
};

// The table as the users of the version-1 layout found it.
const char kUsersTableSql[] =
    "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, email TEXT, "
    "password TEXT, saveUsernameAndPassword INTEGER, token TEXT, firebaseToken TEXT, "
    "mode INTEGER, pushNotificationOnGuids TEXT)";

// What is wrong at the store's path before it is opened. The test that fetches the value builds
// the state on disk in its switch.
enum class OpenFault { damagedFile, parentIsAFile, pathIsADirectory };

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before and cleanup()
// after each test function and each of its data rows. A slot ending in _data supplies the rows for
// the slot of the same name without that ending.
class TestLocalUserStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createsTheTableOnceAndKeepsItOpen();
    void defaultFileIsInTheDocumentsDirectory();
    void storeIsThisUsersOnly();
    void rowsRoundTripInTableOrder();
    void updateAndDeleteAffectEveryRowOfTheEmail();
    void rowOfNullsReadsWithDefaultsAndOtherRowsStay();
    void secretsAreNotInTheFile();
    void clearValuesOfOlderVersionsReadUnchangedAndLeaveNoTraceWhenRewritten();
    void unreadableSecretsKeepTheRow_data();
    void unreadableSecretsKeepTheRow();
    void secretThatCannotBeProtectedIsNotStored();
    void openFaultsGiveAGermanMessageAndTouchNothing_data();
    void openFaultsGiveAGermanMessageAndTouchNothing();
    void lockedFile();
    void readOnlyDirectory();
    void filesWithoutTheCurrentVersion_data();
    void filesWithoutTheCurrentVersion();
    void secretsNeverReachTheLogOrAnError();

private:
    QString dbPath() const { return m_dir->filePath(DBProvider::databaseFileName()); }
    // The key sits in its own folder, so a test can damage or swap the key without touching the
    // database file.
    QString keyDir() const { return m_dir->filePath(QStringLiteral("key")); }
    // Without a protection, one with its key in keyDir() is made. An empty path selects the
    // default file below AppSettings::dataDir.
    void useStore(const QString &path, std::shared_ptr<DataProtection> protection = {});

    // Made anew by init(). QTemporaryDir deletes its folder when it is destroyed, so the store
    // must have let go of its file by then; cleanup() sees to that.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Sets the store up but does not open it: the database file is still absent until the first row
// operation.
void TestLocalUserStore::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    useStore(dbPath());
}

// The provider and the settings are shared by the whole process. Without this, the next test would
// start with a connection to the old file, or with a dataDir inside a deleted folder.
void TestLocalUserStore::cleanup() {
    DBProvider::db().reset();
    AppSettings::install(AppSettings{});
}

// Calling this again with the same path stands for a restart of the app: the connection is
// dropped, and the protection object is a new one that has to get its key from disk again.
void TestLocalUserStore::useStore(const QString &path, std::shared_ptr<DataProtection> protection) {
    DBProviderOptions options;
    options.databasePath = path;
    options.protection = protection ? std::move(protection) : createUserDataProtection(keyDir());
    // Short, so that the tests with a locked file get their error after about a tenth of a second.
    options.busyTimeoutMs = 100;
    DBProvider::db().reset(std::move(options));
}

void TestLocalUserStore::createsTheTableOnceAndKeepsItOpen() {
    QVERIFY(!QFile::exists(dbPath()));
    QVERIFY(readAll().isEmpty());
    waitForTask(Store::saveNewUserToLocalDB(makeUser("a@x.de", kPassword, kToken)));
    QCOMPARE(readAll().size(), 1);
    QVERIFY(DBProvider::db().isOpen());
    // Must come before the RawConnection below, which would add its own name to the list. Exactly
    // one name shows that the three operations shared a connection and left no other behind.
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList{DBProvider::connectionName()});

    RawConnection raw(dbPath());
    // SQLite starts a new file with user_version 0, so a 1 here was written by the store.
    QCOMPARE(raw.value("PRAGMA user_version").toInt(), 1);
    // cid, name, type, notnull, default, pk
    const QList<QVariantList> expected{
        {0, "id", "INTEGER", 1, QVariant(), 1},
        {1, "email", "TEXT", 0, QVariant(), 0},
        {2, "password", "TEXT", 0, QVariant(), 0},
        {3, "saveUsernameAndPassword", "INTEGER", 0, QVariant(), 0},
        {4, "token", "TEXT", 0, QVariant(), 0},
        {5, "firebaseToken", "TEXT", 0, QVariant(), 0},
        {6, "mode", "INTEGER", 0, QVariant(), 0},
        {7, "pushNotificationOnGuids", "TEXT", 0, QVariant(), 0},
    };
    // The cells are compared as text because SQLite returns integers as 64-bit values while the
    // expected list holds int. A null default becomes an empty string on both sides.
    const QList<QVariantList> columns = raw.rows("PRAGMA table_info(users)");
    QCOMPARE(columns.size(), expected.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        for (qsizetype j = 0; j < expected[i].size(); ++j)
            QCOMPARE(columns[i][j].toString(), expected[i][j].toString());
    // sqlite_master keeps the text of the CREATE TABLE statement, so even a changed space or a
    // different column order in the store's own statement fails here.
    QCOMPARE(raw.value("SELECT sql FROM sqlite_master WHERE name = 'users'").toString(),
             QString(kUsersTableSql));
    // One table of ours; sqlite_sequence is SQLite's own, kept for AUTOINCREMENT.
    QCOMPARE(raw.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name").size(), 2);
}

void TestLocalUserStore::defaultFileIsInTheDocumentsDirectory() {
    AppSettings settings;
    // Neither Dokumente nor neu exists yet, so the store has to create two levels of folders
    // before it can create the file.
    settings.dataDir = m_dir->filePath(QStringLiteral("Dokumente/neu"));
    AppSettings::install(settings);
    useStore(QString());
    // The path is known before anything is opened.
    QCOMPARE(DBProvider::db().getDatabasePath(), settings.dataDir + QStringLiteral("/VelStoreDB.db"));
    waitForTask(Store::saveNewUserToLocalDB(makeUser("a@x.de", kPassword, kToken)));
    QVERIFY(QFileInfo(settings.dataDir + QStringLiteral("/VelStoreDB.db")).isFile());
}

void TestLocalUserStore::storeIsThisUsersOnly() {
    // The modes of new files and folders depend on the process umask, so this object stays alive
    // to the end of the test.
    const UsualUmask umask;
    AppSettings settings;
    settings.dataDir = m_dir->filePath(QStringLiteral("Dokumente/neu"));
    AppSettings::install(settings);
    useStore(QString());
    waitForTask(Store::saveNewUserToLocalDB(makeUser("a@x.de", kPassword, kToken)));
    const QString store = settings.dataDir + QStringLiteral("/VelStoreDB.db");
    // Read and write for the owner, nothing for group and others.
    QCOMPARE(fileMode(store), 0600);
    // Both folders the app created, and no others.
    QCOMPARE(fileMode(settings.dataDir), 0700);
    QCOMPARE(fileMode(m_dir->filePath(QStringLiteral("Dokumente"))), 0700);
    QCOMPARE(fileMode(m_dir->path()), 0700); // QTemporaryDir's own

    // A store an older version left readable by others is closed when it is opened.
    DBProvider::db().reset();
    QVERIFY(QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::ReadOther));
    // Confirms the starting point, so that the 0600 at the end can only come from opening the
    // store again.
    QCOMPARE(fileMode(store), 0644);
    useStore(QString());
    QCOMPARE(emailsOf(readAll()), QStringList{"a@x.de"});
    QCOMPARE(fileMode(store), 0600);
}

void TestLocalUserStore::rowsRoundTripInTableOrder() {
    // Anna sets the optional fields, with values that differ from what a plain user reads back:
    // saveUsernameAndPassword is 0 here and 1 for Bert. A column that is dropped or mixed up
    // therefore shows.
    User anna = makeUser("anna@x.de", kPassword, kToken);
    anna.saveUsernameAndPassword = 0;
    anna.firebaseToken = QStringLiteral("fcm-1");
    anna.mode = 1;
    anna.pushNotificationOnGuids = {"12", "34"};
    // The quotes and the SQL in this password survive only if the store binds its values instead
    // of pasting them into the statement.
    const User bert =
        makeUser("bert@x.de", QStringLiteral("Passwort mit ' und \"; DROP TABLE users; --"), std::nullopt);
    const qint64 first = waitForTask(Store::saveNewUserToLocalDB(anna));
    const qint64 second = waitForTask(Store::saveNewUserToLocalDB(bert));
    // The returned numbers grow from row to row, as AUTOINCREMENT ids do.
    QVERIFY(second > first);

    const QList<User> users = readAll();
    QCOMPARE(emailsOf(users), (QStringList{"anna@x.de", "bert@x.de"}));
    QCOMPARE(users[0].password, kPassword);
    QCOMPARE(users[0].token, std::optional<QString>(kToken));
    QCOMPARE(users[0].saveUsernameAndPassword, 0);
    QCOMPARE(users[0].firebaseToken, std::optional<QString>("fcm-1"));
    QCOMPARE(users[0].mode, 1);
    QCOMPARE(users[0].pushNotificationOnGuids, (QStringList{"12", "34"}));
    QVERIFY(!users[0].storedSecretUnreadable);
    QCOMPARE(users[1].password, bert.password);
    QCOMPARE(users[1].token, std::nullopt);
    QCOMPARE(users[1].firebaseToken, std::nullopt);
    QCOMPARE(users[1].saveUsernameAndPassword, 1);
    QVERIFY(users[1].pushNotificationOnGuids.isEmpty());
}

void TestLocalUserStore::updateAndDeleteAffectEveryRowOfTheEmail() {
    // Registering an e-mail twice gives two rows of it.
    waitForTask(Store::saveNewUserToLocalDB(makeUser("anna@x.de", "alt-1", std::nullopt)));
    waitForTask(Store::saveNewUserToLocalDB(makeUser("bert@x.de", "bert", "tok-bert")));
    waitForTask(Store::saveNewUserToLocalDB(makeUser("anna@x.de", "alt-2", std::nullopt)));
    waitForTask(Store::saveNewUserToLocalDB(makeUser("Anna@x.de", "gross", std::nullopt)));

    User anna = makeUser("anna@x.de", kPassword, kToken);
    anna.mode = 1;
    QCOMPARE(waitForTask(Store::updateUserInLocalDB(anna)), 2);
    // An unknown e-mail is no error and adds no row: the count is 0 and the list below still has
    // four entries.
    QCOMPARE(waitForTask(Store::updateUserInLocalDB(makeUser("niemand@x.de", "x", "y"))), 0);
    QList<User> users = readAll();
    QCOMPARE(emailsOf(users), (QStringList{"anna@x.de", "bert@x.de", "anna@x.de", "Anna@x.de"}));
    // Both rows had different passwords, alt-1 and alt-2, and now hold the same values.
    for (int i : {0, 2}) {
        QCOMPARE(users[i].password, kPassword);
        QCOMPARE(users[i].token, std::optional<QString>(kToken));
        QCOMPARE(users[i].mode, 1);
    }
    QCOMPARE(users[1].token, std::optional<QString>("tok-bert"));
    QCOMPARE(users[3].password, QStringLiteral("gross")); // e-mails match exactly

    QCOMPARE(waitForTask(Store::deleteUserFromLocalDB(anna)), 2);
    // Deleting again finds nothing and reports 0 without failing.
    QCOMPARE(waitForTask(Store::deleteUserFromLocalDB(anna)), 0);
    QCOMPARE(emailsOf(readAll()), (QStringList{"bert@x.de", "Anna@x.de"}));
}

void TestLocalUserStore::rowOfNullsReadsWithDefaultsAndOtherRowsStay() {
    waitForTask(Store::saveNewUserToLocalDB(makeUser("a@x.de", kPassword, kToken)));
    {
        RawConnection raw(dbPath());
        // DEFAULT VALUES fills in the id and leaves the other seven columns NULL, a row that
        // makeUser() and the store's own save do not produce here.
        QVERIFY(raw.exec("INSERT INTO users DEFAULT VALUES"));
    }
    waitForTask(Store::saveNewUserToLocalDB(makeUser("b@x.de", kPassword, std::nullopt)));

    const QList<User> users = readAll();
    QCOMPARE(users.size(), 3);
    const User &empty = users[1];
    QVERIFY(empty.email.isNull());
    QVERIFY(empty.password.isNull());
    QCOMPARE(empty.token, std::nullopt);
    QCOMPARE(empty.firebaseToken, std::nullopt);
    // NULL reads as 1 here but as 0 for mode below: the two integer columns have different
    // fallbacks.
    QCOMPARE(empty.saveUsernameAndPassword, 1);
    QCOMPARE(empty.mode, 0);
    QVERIFY(empty.pushNotificationOnGuids.isEmpty());
    QVERIFY(!empty.storedSecretUnreadable);
    QCOMPARE(users[0].token, std::optional<QString>(kToken));
    QCOMPARE(users[2].password, kPassword);

    // A user without an e-mail matches no row, not even the one without an e-mail.
    QCOMPARE(waitForTask(Store::updateUserInLocalDB(empty)), 0);
    // In SQL an equality with NULL is not true, so a row without an e-mail cannot be picked out by
    // comparing e-mails.
    QCOMPARE(waitForTask(Store::deleteUserFromLocalDB(empty)), 0);
    QCOMPARE(readAll().size(), 3);
}

void TestLocalUserStore::secretsAreNotInTheFile() {
    waitForTask(Store::saveNewUserToLocalDB(makeUser("anna@x.de", kPassword, kToken)));
    // The changed values begin with the original ones, so one search for kPassword or kToken finds
    // the old and the new secret alike.
    User changed = makeUser("anna@x.de", kPassword + "-neu", kToken + "-neu");
    waitForTask(Store::updateUserInLocalDB(changed));
    DBProvider::db().reset(); // everything written and closed

    const QByteArray bytes = fileBytes(dbPath());
    // The e-mail is stored in clear. Finding it shows that the search looks at the right file and
    // that the row has reached it.
    QVERIFY(bytes.contains("anna@x.de"));
    // Each secret is sought as UTF-8 and as UTF-16, the two encodings SQLite can store text in.
    // For the UTF-16 search the length is in bytes: the 18 characters of kPassword make 36.
    for (const QString &secret : {kPassword, kToken})
        QVERIFY2(!bytes.contains(secret.toUtf8()) &&
                     !bytes.contains(QByteArray::fromRawData(reinterpret_cast<const char *>(secret.utf16()),
                                                             secret.size() * 2)),
                 qPrintable(secret));
    RawConnection raw(dbPath());
    const QList<QVariantList> stored = raw.rows("SELECT password, token FROM users");
    QCOMPARE(stored.size(), 1);
    for (const QVariant &value : stored.first())
        QVERIFY(DataProtection::isProtected(value.toString()));
}

void TestLocalUserStore::clearValuesOfOlderVersionsReadUnchangedAndLeaveNoTraceWhenRewritten() {
    readAll(); // creates the file
    const QString oldToken = QStringLiteral("klartext-token-0815");
    const QString otherPassword = QStringLiteral("klartext-passwort-4242");
    {
        RawConnection raw(dbPath());
        // Written past the store, so the password and the token land in the file in clear.
        const QString insert = QStringLiteral("INSERT INTO users (email, password, saveUsernameAndPassword, "
                                              "token, mode) VALUES (?, ?, 1, ?, 0)");
        QVERIFY(raw.exec(insert, {"alt@x.de", kPassword, oldToken}));
        // A null QString is bound as SQL NULL, so this row has no token, as opposed to an empty
        // one.
        QVERIFY(raw.exec(insert, {"zwei@x.de", otherPassword, QString()}));
    }
    QList<User> users = readAll();
    QCOMPARE(users.size(), 2);
    QCOMPARE(users[0].password, kPassword);
    QCOMPARE(users[0].token, std::optional<QString>(oldToken));
    QVERIFY(!users[0].storedSecretUnreadable);
    QCOMPARE(users[1].password, otherPassword);

    // The next sign-in rewrites the row, protected now; deleting an account removes its row.
    // Neither leaves the clear text behind in the file.
    users[0].token = kToken;
    // users[0] still carries the password read in clear, so this one update replaces both clear
    // values of the row.
    QCOMPARE(waitForTask(Store::updateUserInLocalDB(users[0])), 1);
    QCOMPARE(waitForTask(Store::deleteUserFromLocalDB(users[1])), 1);
    users = readAll();
    QCOMPARE(users.size(), 1);
    QCOMPARE(users[0].token, std::optional<QString>(kToken));
    DBProvider::db().reset();
    // By default SQLite may leave old content in the freed parts of a page. The search runs over
    // the raw bytes and not over the rows, so it covers that space too.
    const QByteArray bytes = fileBytes(dbPath());
    for (const QString &secret : {oldToken, kPassword, otherPassword})
        QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(secret));
}

void TestLocalUserStore::unreadableSecretsKeepTheRow_data() {
    // The shared helper also has to add the column called fault, which the test fetches by that
    // name.
    addKeyFaultRows();
}

void TestLocalUserStore::unreadableSecretsKeepTheRow() {
    QFETCH(KeyFault, fault);
    User anna = makeUser("anna@x.de", kPassword, kToken);
    anna.mode = 1;
    anna.pushNotificationOnGuids = {"7"};
    waitForTask(Store::saveNewUserToLocalDB(anna));
    {
        RawConnection raw(dbPath());
        // This row was never protected. It must stay readable whatever happens to the key, which
        // shows that a fault affects single values and not the whole list.
        QVERIFY(raw.exec("INSERT INTO users (email, password, token) VALUES ('alt@x.de', 'klar', '')"));
    }
    RawConnection raw(dbPath());
    // Taken before the key is damaged and compared at the end, after the store has read the rows
    // with the faulty key.
    const QList<QVariantList> storedBefore = raw.rows("SELECT * FROM users");
    applyKeyFault(QDir(keyDir()).filePath(SodiumDataProtection::keyFileName()), fault);
    useStore(dbPath(), createUserDataProtection(keyDir())); // the next run of the app

    const QList<User> users = readAll();
    QCOMPARE(users.size(), 2);
    QCOMPARE(users[0].email, QStringLiteral("anna@x.de"));
    QVERIFY(users[0].storedSecretUnreadable);
    QVERIFY(users[0].password.isEmpty());
    QCOMPARE(users[0].token, std::nullopt); // reads as signed out
    QCOMPARE(users[0].mode, 1);
    QCOMPARE(users[0].pushNotificationOnGuids, QStringList{"7"});
    QVERIFY(!users[1].storedSecretUnreadable);
    QCOMPARE(users[1].password, QStringLiteral("klar"));
    // An empty token stays an empty string, while the unreadable one above becomes nullopt; the
    // store keeps the two apart.
    QCOMPARE(users[1].token, std::optional<QString>(""));
    // Reading must not replace or clear what it could not decrypt, so the stored values are still
    // exactly the same.
    QCOMPARE(raw.rows("SELECT * FROM users"), storedBefore);
}

void TestLocalUserStore::secretThatCannotBeProtectedIsNotStored() {
    waitForTask(Store::saveNewUserToLocalDB(makeUser("anna@x.de", kPassword, kToken)));
    const QString otherKeyDir = m_dir->filePath(QStringLiteral("blocked"));
    // A folder with the name of the key file takes its place, so a key can be neither read nor
    // created there.
    QVERIFY(QDir().mkpath(QDir(otherKeyDir).filePath(SodiumDataProtection::keyFileName())));
    useStore(dbPath(), createUserDataProtection(otherKeyDir));
    RawConnection raw(dbPath());
    const QList<QVariantList> storedBefore = raw.rows("SELECT * FROM users");

    // The whole save is refused; Bert is not stored with a missing or clear password.
    QCOMPARE(failureOf(Store::saveNewUserToLocalDB(makeUser("bert@x.de", kPassword, kToken))),
             secretNotProtectableMessage());
    QCOMPARE(failureOf(Store::updateUserInLocalDB(makeUser("anna@x.de", kPassword, "neu"))),
             secretNotProtectableMessage());
    QCOMPARE(raw.rows("SELECT * FROM users"), storedBefore);
    // Signing out needs no key: an empty token hides nothing.
    QCOMPARE(waitForTask(Store::updateUserInLocalDB(makeUser("anna@x.de", QString(), ""))), 1);
}

void TestLocalUserStore::openFaultsGiveAGermanMessageAndTouchNothing_data() {
    // The second column holds the beginning of the expected message, with %1 standing for the
    // database path where the message names it.
    QTest::addColumn<OpenFault>("fault");
    QTest::addColumn<QString>("messageStart");
    QTest::newRow("damaged file") << OpenFault::damagedFile
                                  << QStringLiteral("Die lokale Datenbank \"%1\" ist beschädigt");
    QTest::newRow("folder cannot be created (a file in its path)")
        << OpenFault::parentIsAFile << QStringLiteral("Die lokale Datenbank konnte nicht geöffnet werden.");
    QTest::newRow("a folder in place of the file")
        << OpenFault::pathIsADirectory
        << QStringLiteral("Die lokale Datenbank konnte nicht geöffnet werden.");
}

void TestLocalUserStore::openFaultsGiveAGermanMessageAndTouchNothing() {
    QFETCH(OpenFault, fault);
    QFETCH(QString, messageStart);
    QString path = dbPath();
    switch (fault) {
    case OpenFault::damagedFile: {
        // The loop fills the buffer with a fixed pattern, so each run sees the same damage. The
        // first bytes are 7, 138 and 18 (269 % 251), which is not the text "SQLite format 3" that
        // a database file starts with.
        QByteArray garbage(8192, Qt::Uninitialized);
        for (qsizetype i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 131 + 7) % 251);
        writeBytes(path, garbage);
        break;
    }
    case OpenFault::parentIsAFile:
        // A plain file takes the name of the parent folder, so that folder cannot be created.
        writeBytes(m_dir->filePath(QStringLiteral("Dokumente")), "kein Ordner");
        path = m_dir->filePath(QStringLiteral("Dokumente/VelStoreDB.db"));
        break;
    case OpenFault::pathIsADirectory:
        QVERIFY(QDir().mkdir(path));
        break;
    }
    useStore(path);
    const QByteArray before = fileBytes(path);

    for (int attempt = 0; attempt < 2; ++attempt) { // a failed open is tried again, and fails the same
        const QString message = failureOf(Store::getUsersFromLocalDB());
        // Two of the three texts have no %1, and QString::arg() prints a warning when there is no
        // place marker to fill.
        const QString expected = messageStart.contains("%1") ? messageStart.arg(path) : messageStart;
        QVERIFY2(message.startsWith(expected), qPrintable(message));
        QVERIFY(!DBProvider::db().isOpen());
        // A failed open must also take its name out of Qt's registry, or the second attempt would
        // meet a stale connection. This test makes no RawConnection, so the list has to be empty.
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }
    // Writing meets the same fault as reading. The first 20 characters are "Die lokale Datenbank",
    // which ends before the path is inserted.
    QCOMPARE(failureOf(Store::saveNewUserToLocalDB(makeUser("a@x.de", kPassword, kToken))).left(20),
             messageStart.left(20));
    // Neither the two reads nor the save has changed or replaced what was at the path.
    QCOMPARE(fileBytes(path), before);

    // Once the file is out of the way the store opens.
    if (fault == OpenFault::damagedFile) {
        QVERIFY(QFile::rename(path, path + ".beschaedigt"));
        // There is no reset before this call: the store tries to open again by itself and creates
        // a new file.
        QVERIFY(readAll().isEmpty());
        QVERIFY(DBProvider::db().isOpen());
    }
}

void TestLocalUserStore::lockedFile() {
    waitForTask(Store::saveNewUserToLocalDB(makeUser("anna@x.de", kPassword, kToken)));
    const QString locked =
        QStringLiteral("Die lokale Datenbank wird gerade von einem anderen Programm verwendet.");
    // SQLite's locks hold between connections, even within one process, so this object can play
    // the other program.
    RawConnection other(dbPath());

    // Locked while the store is open: a write fails, the rows stay.
    QVERIFY(other.exec("BEGIN EXCLUSIVE"));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(
        failureOf(Store::saveNewUserToLocalDB(makeUser("bert@x.de", kPassword, kToken))).startsWith(locked));
    // Reading is blocked as well: with a rollback journal an exclusive transaction keeps readers
    // out, whereas in WAL mode they would get through.
    QVERIFY(failureOf(Store::getUsersFromLocalDB()).startsWith(locked));
    // Two calls at 100 ms each make about 200 ms; the limit leaves room for a slow machine.
    QVERIFY2(timer.elapsed() < 2000, "waits no longer than the busy timeout");
    QVERIFY(other.exec("ROLLBACK"));
    QCOMPARE(emailsOf(readAll()), QStringList{"anna@x.de"});

    // Locked when the store is opened: the open fails, and succeeds once the lock is gone.
    DBProvider::db().reset(DBProviderOptions{dbPath(), createUserDataProtection(keyDir()), 100});
    // Taken between the reset and the first use. The reset does not open the file, so the lock is
    // met by the open itself.
    QVERIFY(other.exec("BEGIN EXCLUSIVE"));
    QVERIFY(failureOf(Store::getUsersFromLocalDB()).startsWith(locked));
    QVERIFY(!DBProvider::db().isOpen());
    QVERIFY(other.exec("ROLLBACK"));
    waitForTask(Store::saveNewUserToLocalDB(makeUser("bert@x.de", kPassword, kToken)));
    // Bert appears once: the save that failed under the lock left no row behind.
    QCOMPARE(emailsOf(readAll()), (QStringList{"anna@x.de", "bert@x.de"}));
}

void TestLocalUserStore::readOnlyDirectory() {
    // The folder that cannot be created at all is a case of openFaultsGiveAGermanMessageAndTouchNothing.
    if (::geteuid() == 0)
        QSKIP(
            "Runs as root, for whom file modes do not prevent writing: an unwritable folder cannot be made.");
    waitForTask(Store::saveNewUserToLocalDB(makeUser("anna@x.de", kPassword, kToken)));
    // Drops the open connection, so the file is opened anew under the restricted modes set below.
    DBProvider::db().reset(DBProviderOptions{dbPath(), createUserDataProtection(keyDir()), 100});
    QFile::Permissions writable = QFile(m_dir->path()).permissions();
    QFile::setPermissions(dbPath(), QFile::ReadOwner);
    // Read and search remain, but no file can be created in the folder. SQLite needs to create its
    // journal beside the database in order to write, while reading gets by without one.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    // A failed QVERIFY or QCOMPARE returns from the function at once. The guard restores the modes
    // on that way out too; otherwise QTemporaryDir could not remove the folder.
    auto restore = qScopeGuard([&] {
        QFile::setPermissions(m_dir->path(), writable);
        QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
    });

    // Reading still works; writing fails with a message that names the folder.
    QCOMPARE(emailsOf(readAll()), QStringList{"anna@x.de"});
    const QString message = failureOf(Store::saveNewUserToLocalDB(makeUser("bert@x.de", kPassword, kToken)));
    QVERIFY2(message.startsWith(QStringLiteral("Die Anmeldedaten konnten nicht in der lokalen Datenbank "
                                               "gespeichert werden. Bitte prüfen Sie, ob der Ordner \"%1\"")
                                    .arg(m_dir->path())),
             qPrintable(message));
    // The failed write leaves the store usable for reading.
    QCOMPARE(emailsOf(readAll()), QStringList{"anna@x.de"});
}

void TestLocalUserStore::filesWithoutTheCurrentVersion_data() {
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<int>("versionAfter");
    QTest::addColumn<QStringList>("emails");
    // SQLite takes a file of zero bytes as an empty database with version 0.
    QTest::newRow("empty file") << QStringList{} << 1 << QStringList{};
    QTest::newRow("version 0 with the table and rows")
        << QStringList{kUsersTableSql, "INSERT INTO users (email, token) VALUES ('a@x.de', 't1')",
                       "INSERT INTO users (email, token) VALUES ('b@x.de', 't2')"}
        << 1 << QStringList{"a@x.de", "b@x.de"};
    // The users table has to be added beside a table the store does not know, and the row in that
    // table has to survive.
    QTest::newRow("version 0 with other tables only")
        << QStringList{"CREATE TABLE notes (text TEXT)", "INSERT INTO notes VALUES ('bleibt')"} << 1
        << QStringList{};
    // The number must stay 2: the store may not lower the version of a file that a later layout
    // has marked.
    QTest::newRow("newer version is used as it is")
        << QStringList{kUsersTableSql, "INSERT INTO users (email) VALUES ('c@x.de')",
                       "PRAGMA user_version = 2"}
        << 2 << QStringList{"c@x.de"};
}

void TestLocalUserStore::filesWithoutTheCurrentVersion() {
    QFETCH(QStringList, setup);
    QFETCH(int, versionAfter);
    QFETCH(QStringList, emails);
    // The file exists before the store sees it, unlike in the other tests, where the store creates
    // it.
    writeBytes(dbPath(), QByteArray());
    {
        RawConnection raw(dbPath());
        for (const QString &sql : setup)
            QVERIFY2(raw.exec(sql), qPrintable(sql));
    }
    QCOMPARE(emailsOf(readAll()), emails);
    RawConnection raw(dbPath());
    QCOMPARE(raw.value("PRAGMA user_version").toInt(), versionAfter);
    // Holds for the rows that brought the table with them and for those where the store had to
    // create it.
    QCOMPARE(raw.value("SELECT sql FROM sqlite_master WHERE name = 'users'").toString(),
             QString(kUsersTableSql));
    if (setup.join(' ').contains("notes"))
        QCOMPARE(raw.value("SELECT text FROM notes").toString(), QStringLiteral("bleibt"));
}

void TestLocalUserStore::secretsNeverReachTheLogOrAnError() {
    // Constructed before the first operation, so the log of the successful save, update and read
    // is searched as well.
    LogCapture log;
    QStringList messages;
    const auto collect = [&](QString message) { messages << std::move(message); };

    waitForTask(Store::saveNewUserToLocalDB(makeUser("anna@x.de", kPassword, kToken)));
    waitForTask(Store::updateUserInLocalDB(makeUser("anna@x.de", kPassword, kToken)));
    readAll();
    {
        RawConnection other(dbPath()); // locked during a write
        QVERIFY(other.exec("BEGIN EXCLUSIVE"));
        collect(failureOf(Store::saveNewUserToLocalDB(makeUser("bert@x.de", kPassword, kToken))));
        QVERIFY(other.exec("ROLLBACK"));
    }
    // Without its key file the stored secret can no longer be decrypted; the next useStore() makes
    // a protection that has to look for the key again.
    QFile::remove(QDir(keyDir()).filePath(SodiumDataProtection::keyFileName()));
    useStore(dbPath(), createUserDataProtection(keyDir()));
    QVERIFY(readAll()[0].storedSecretUnreadable); // logged as unreadable
    // Drops the connection before the file is overwritten, so the next operation has to open the
    // damaged file.
    useStore(dbPath());
    writeBytes(dbPath(), QByteArray(4096, 'x'));
    collect(failureOf(Store::updateUserInLocalDB(makeUser("anna@x.de", kPassword, kToken))));

    // One message from the locked write and one from the damaged file.
    QCOMPARE(messages.size(), 2);
    // Shows that the capture was working; otherwise an empty log would pass the search below.
    QVERIFY(LogCapture::of("vel.store").size() >= 3);
    for (const QString &secret : {kPassword, kToken}) {
        QVERIFY2(!LogCapture::anyContains(secret), qPrintable(LogCapture::lines().join('\n')));
        for (const QString &message : messages)
            QVERIFY(!message.contains(secret));
    }
}

// Runs the tests with a QCoreApplication, whose event loop needs no display. The .moc include is
// needed because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLocalUserStore)
#include "tst_local_user_store.moc"
