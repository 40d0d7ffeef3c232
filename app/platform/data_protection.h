#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Per-user protection of the secrets the app stores (passwords and access tokens of
// the local user store). A protected value is text of the form
//     "vel-protected:" <scheme> ":" <base64 of the sealed bytes>
// so that a value stored before protection existed (no prefix) still reads unchanged.
// Implementations: Windows DPAPI (on Windows), libsodium secretbox with a per-user key
// file elsewhere.
//
// Nothing here ever writes a secret to a log or into an exception text.
class DataProtection {
public:
    virtual ~DataProtection() = default;

    // The protected form of a secret. A null or empty text is returned as it is: it hides
    // nothing, and an empty token must stay recognisable as "signed out" even when the
    // key cannot be read. Throws CustomException when the secret cannot be protected;
    // it never falls back to the clear text.
    QString protect(const QString &secret);

    // The secret a stored value holds. A value without the prefix is returned unchanged
    // (written before protection existed), a null text stays null. std::nullopt when
    // the value is protected but cannot be unprotected: the key is missing, unreadable or
    // damaged, the value was altered, or it was protected by another scheme (a file
    // copied from another system).
    std::optional<QString> unprotect(const QString &stored);

    static QString prefix() { return QStringLiteral("vel-protected:"); }
    static bool isProtected(const QString &stored) { return stored.startsWith(prefix()); }

protected:
    // Short name of the scheme, part of every value it protects ("sodium1", "dpapi1").
    virtual QString scheme() const = 0;
    // Seals the bytes; throws CustomException when that is impossible.
    virtual QByteArray seal(const QByteArray &plain) = 0;
    // Opens sealed bytes; std::nullopt when they cannot be opened.
    virtual std::optional<QByteArray> open(const QByteArray &sealed) = 0;
};

// The protection of the current user on this platform. keyDirectory is where a key file
// lives, where the platform needs one (empty: the app's data location).
std::shared_ptr<DataProtection> createUserDataProtection(const QString &keyDirectory = {});

// The German message of a secret that cannot be protected for storage.
QString secretNotProtectableMessage();
