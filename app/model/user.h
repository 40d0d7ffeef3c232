#pragma once

#include "model/ventilation_unit.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

// The signed-in user, and a row of the local user store.
struct User {
    QString email;                // a null QString when the stored row had no value
    QString password;             // likewise
    std::optional<QString> token; // bearer token of the cloud service
    int saveUsernameAndPassword = 1;
    std::optional<QString> firebaseToken;
    int mode = 0;                                             // 0 standard, 1 expert view
    QStringList pushNotificationOnGuids;                      // unit guids as decimal text
    QList<std::shared_ptr<VentilationUnit>> ventilationUnits; // never stored
    // Never stored: set by the local store when the row's password or token is protected
    // but cannot be unprotected (key lost or damaged). That field is then empty, so the
    // account flows treat the user as signed out and ask for the credentials again.
    bool storedSecretUnreadable = false;

    // The stored columns in the order of the table (after "id").
    static const QStringList &storedColumns();

    // Reads a row of the local store. Text columns are taken as they are (SQL NULL
    // or a missing key stays missing); a missing or non-numeric
    // "saveUsernameAndPassword" becomes 1, "mode" 0; "pushNotificationOnGuids" is
    // split at ";" with empty pieces dropped.
    static User fromJson(const QVariantMap &row);
    // The seven stored columns; missing texts become typed SQL NULLs.
    QVariantMap toMap() const;

    // The ";"-joined form of the guid list, empty pieces dropped.
    static QString joinGuids(const QStringList &guids);
    static QStringList splitGuids(const QString &stored);
};

// One entry of the user list a unit reports over the LAN.
struct PairedUser {
    int index = 0; // position in the unit's "values" list
    QString name;
    bool isSelected = false; // marked for removal
};
