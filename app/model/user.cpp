/*
 * Converts a user to and from a row of the local store. fromJson reads the columns through helpers
 * that treat missing, invalid and null entries alike, and toMap writes the same columns back with
 * the guid list folded into one text. The unit list and storedSecretUnreadable take no part in
 * either direction.
 */
#include "model/user.h"

namespace {
// The null carries the string type, unlike a default QVariant, which has no type at all.
QVariant nullText() {
    return QVariant(QMetaType::fromType<QString>());
}

// Only a null QString becomes NULL; an empty but non-null text is written as "", so the two stay
// distinct in the row.
QVariant textOrNull(const QString &text) {
    return text.isNull() ? nullText() : QVariant(text);
}

QVariant textOrNull(const std::optional<QString> &text) {
    return text ? QVariant(*text) : nullText();
}

// Returns a pointer into `row`, so it is valid only while the row exists unchanged. The single
// nullptr result spares the readers below from testing for a missing key and for NULL separately.
const QVariant *present(const QVariantMap &row, const QString &key) {
    const auto it = row.constFind(key);
    if (it == row.constEnd() || !it->isValid() || it->isNull())
        return nullptr;
    return &*it;
}

QString textOf(const QVariantMap &row, const QString &key) {
    const QVariant *value = present(row, key);
    return value ? value->toString() : QString();
}

std::optional<QString> optionalTextOf(const QVariantMap &row, const QString &key) {
    const QVariant *value = present(row, key);
    return value ? std::optional<QString>(value->toString()) : std::nullopt;
}

int intOf(const QVariantMap &row, const QString &key, int fallback) {
    const QVariant *value = present(row, key);
    if (!value)
        return fallback;
    bool ok = false;
    const int number = value->toInt(&ok);
    // The `ok` flag separates a stored 0 from text that is no number: "0" gives 0, "abc" gives the
    // fallback.
    return ok ? number : fallback;
}
} // namespace

const QStringList &User::storedColumns() {
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const QStringList columns{QStringLiteral("email"),
                                     QStringLiteral("password"),
                                     QStringLiteral("saveUsernameAndPassword"),
                                     QStringLiteral("token"),
                                     QStringLiteral("firebaseToken"),
                                     QStringLiteral("mode"),
                                     QStringLiteral("pushNotificationOnGuids")};
    return columns;
}

User User::fromJson(const QVariantMap &row) {
    User user;
    user.email = textOf(row, QStringLiteral("email"));
    user.password = textOf(row, QStringLiteral("password"));
    user.token = optionalTextOf(row, QStringLiteral("token"));
    user.saveUsernameAndPassword = intOf(row, QStringLiteral("saveUsernameAndPassword"), 1);
    user.firebaseToken = optionalTextOf(row, QStringLiteral("firebaseToken"));
    user.mode = intOf(row, QStringLiteral("mode"), 0);
    user.pushNotificationOnGuids = splitGuids(textOf(row, QStringLiteral("pushNotificationOnGuids")));
    return user;
}

QVariantMap User::toMap() const {
    return {
        {QStringLiteral("email"), textOrNull(email)},
        {QStringLiteral("password"), textOrNull(password)},
        {QStringLiteral("saveUsernameAndPassword"), saveUsernameAndPassword},
        {QStringLiteral("token"), textOrNull(token)},
        {QStringLiteral("firebaseToken"), textOrNull(firebaseToken)},
        {QStringLiteral("mode"), mode},
        {QStringLiteral("pushNotificationOnGuids"), joinGuids(pushNotificationOnGuids)},
    };
}

// Skipping empty guids keeps the text free of doubled separators: "12", "" and "7" give "12;7",
// which splitGuids turns back into "12" and "7". A guid must not contain ";" itself, or it would
// come back as two.
QString User::joinGuids(const QStringList &guids) {
    QStringList pieces;
    for (const QString &guid : guids)
        if (!guid.isEmpty())
            pieces.append(guid);
    return pieces.join(u';');
}

QStringList User::splitGuids(const QString &stored) {
    // Without SkipEmptyParts an empty or NULL column would give a list with one empty guid instead
    // of an empty list.
    return stored.split(u';', Qt::SkipEmptyParts);
}
