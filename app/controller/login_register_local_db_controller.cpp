/*
 * Stores, lists, updates and deletes user rows with prepared SQL on the shared database. An
 * operation awaits a prepared statement, binds its values by position, executes it and reads the
 * outcome from the same query. The SQL texts and the binding both walk the column list of User,
 * which keeps placeholders and values in step. Passwords and tokens pass through the data
 * protection on their way in and out.
 */
#include "controller/login_register_local_db_controller.h"

#include "controller/db_provider.h"
#include "controller/local_store_error.h"
#include "controller/local_store_logging.h"
#include "platform/data_protection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kPassword = QStringLiteral("password");
const QString kToken = QStringLiteral("token");

// Decides for both directions, so a column added here is protected on writing and unprotected on
// reading alike.
bool isSecretColumn(const QString &column) {
    return column == kPassword || column == kToken;
}

// The suffix goes on every name before joining: columns a and b with the suffix " = ?" give "a =
// ?, b = ?".
QString joinedColumns(const QString &separator, const QString &suffix = {}) {
    QStringList parts;
    for (const QString &column : User::storedColumns())
        parts << column + suffix;
    return parts.join(separator);
}

const QString &selectAllSql() {
    static const QString sql = QStringLiteral("SELECT %1 FROM users ORDER BY id").arg(joinedColumns(", "));
    return sql;
}

const QString &insertSql() {
    // Built once, on first use. There is one question mark per stored column, and both
    // placeholders are filled in a single arg call.
    static const QString sql =
        QStringLiteral("INSERT OR REPLACE INTO users (%1) VALUES (%2)")
            .arg(joinedColumns(", "), QStringList(User::storedColumns().size(), "?").join(", "));
    return sql;
}

const QString &updateSql() {
    // The e-mail placeholder comes after those of the SET list, so its value has to be bound last.
    static const QString sql = QStringLiteral("UPDATE users SET %1 WHERE email = ?")
                                   .arg(joinedColumns(", ", QStringLiteral(" = ?")));
    return sql;
}

const QString &deleteSql() {
    static const QString sql = QStringLiteral("DELETE FROM users WHERE email = ?");
    return sql;
}

// A prepared statement on the store's open database.
struct Statement {
    QSqlQuery query;
    QString path;
    // Selects the wording of the error if preparing or executing fails.
    LocalStoreAction action;

    void exec() {
        if (!query.exec())
            throwLocalStoreError(action, query.lastError(), path);
    }
};

// The SQL is held by reference across the await, so it must live that long; the callers pass
// function-local statics.
QCoro::Task<Statement> prepare(const QString &sql, LocalStoreAction action) {
    DBProvider &provider = DBProvider::db();
    QSqlDatabase db = co_await provider.database();
    Statement statement{QSqlQuery(db), provider.getDatabasePath(), action};
    // Has to be set before execution. Rows can then be visited only once with next, which spares
    // the query from caching them.
    statement.query.setForwardOnly(true);
    if (!statement.query.prepare(sql))
        throwLocalStoreError(action, statement.query.lastError(), statement.path);
    co_return statement;
}

// Binds the seven stored columns in table order, the secrets protected. Protection
// comes first, so a secret that cannot be protected never reaches the file.
void bindStoredColumns(QSqlQuery &query, const User &user) {
    DataProtection &protection = DBProvider::db().protection();
    const QVariantMap row = user.toMap();
    for (const QString &column : User::storedColumns()) {
        QVariant value = row.value(column);
        // A null secret stays null in the table instead of becoming a protected empty text.
        if (isSecretColumn(column) && !value.isNull())
            value = protection.protect(value.toString());
        // Values are matched to placeholders by the order of these calls, so nothing may be bound
        // before this loop.
        query.addBindValue(value);
    }
}

// The user a row describes, the secrets unprotected.
User userFromRecord(const QSqlRecord &record, DataProtection &protection, int position) {
    QVariantMap row;
    bool unreadable = false;
    for (int i = 0; i < record.count(); ++i) {
        QVariant value = record.value(i);
        if (isSecretColumn(record.fieldName(i)) && !value.isNull()) {
            const std::optional<QString> secret = protection.unprotect(value.toString());
            if (!secret) {
                // Names the column and the zero-based row, not the content.
                qCWarning(lcStore).noquote()
                    << "Stored" << record.fieldName(i) << "of row" << position << "cannot be unprotected";
                unreadable = true;
            }
            // An unreadable secret becomes null and the loop goes on, so one damaged value does
            // not hide the remaining users.
            value = secret ? QVariant(*secret) : QVariant();
        }
        row.insert(record.fieldName(i), value);
    }
    User user = User::fromJson(row);
    user.storedSecretUnreadable = unreadable;
    return user;
}

} // namespace

QCoro::Task<QList<User>> LoginRegisterLocalDBController::getUsersFromLocalDB() {
    Statement statement = co_await prepare(selectAllSql(), LocalStoreAction::read);
    statement.exec();
    DataProtection &protection = DBProvider::db().protection();
    QList<User> users;
    while (statement.query.next())
        users.append(userFromRecord(statement.query.record(), protection, int(users.size())));
    // next returns false at the end of the rows and also on an error. Without this check a read
    // that broke off would pass for a complete list.
    if (statement.query.lastError().isValid())
        throwLocalStoreError(LocalStoreAction::read, statement.query.lastError(), statement.path);
    qCDebug(lcStore) << "Local store holds" << users.size() << "users";
    co_return users;
}

QCoro::Task<qint64> LoginRegisterLocalDBController::saveNewUserToLocalDB(User user) {
    Statement statement = co_await prepare(insertSql(), LocalStoreAction::write);
    // Protecting may throw, and then the insert is not executed.
    bindStoredColumns(statement.query, user);
    statement.exec();
    co_return statement.query.lastInsertId().toLongLong();
}

QCoro::Task<int> LoginRegisterLocalDBController::updateUserInLocalDB(User user) {
    Statement statement = co_await prepare(updateSql(), LocalStoreAction::write);
    bindStoredColumns(statement.query, user);
    // The same e-mail is written and searched for, so this update cannot change a row's e-mail
    // address.
    statement.query.addBindValue(user.toMap().value(QStringLiteral("email")));
    statement.exec();
    co_return statement.query.numRowsAffected();
}

QCoro::Task<int> LoginRegisterLocalDBController::deleteUserFromLocalDB(User user) {
    Statement statement = co_await prepare(deleteSql(), LocalStoreAction::write);
    statement.query.addBindValue(user.toMap().value(QStringLiteral("email")));
    statement.exec();
    // No matching row gives 0 and is not an error.
    co_return statement.query.numRowsAffected();
}
