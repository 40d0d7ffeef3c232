#pragma once

#include "model/user.h"

#include <QCoroTask>
#include <QList>

// Reads and writes the rows of the local user store (table `users` of DBProvider's
// database): every account that signed in on this computer, with its access token.
// Rows are matched by e-mail, which is not unique: an update or a deletion affects
// every row of that e-mail. Values are always bound as parameters.
//
// The `password` and `token` columns are written protected (DataProtection) and
// unprotected when read; a value stored in the clear by an older version reads
// unchanged. A protected value that cannot be unprotected reads as empty and marks the
// user with User::storedSecretUnreadable; the row itself stays as it is.
//
// Failures are CustomExceptions with a German message (local_store_error.h).
class LoginRegisterLocalDBController {
public:
    // All rows, in the table's natural order, with one query.
    static QCoro::Task<QList<User>> getUsersFromLocalDB();
    // Inserts a row (conflict rule "replace"); gives the new row's id.
    static QCoro::Task<qint64> saveNewUserToLocalDB(User user);
    // Rewrites the seven stored columns of every row with the user's e-mail; gives the
    // number of rows changed.
    static QCoro::Task<int> updateUserInLocalDB(User user);
    // Deletes every row with the user's e-mail; gives the number of rows deleted.
    static QCoro::Task<int> deleteUserFromLocalDB(User user);
};
