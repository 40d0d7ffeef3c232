#pragma once

#include "platform/data_protection.h"

#include <array>

#ifndef _WIN32

// Secrets sealed with libsodium's secretbox (XSalsa20-Poly1305, a fresh random nonce per
// value) under a per-user key kept in a key file of mode 0600. The key file is created
// on the first protect(); unprotect() never creates it.
//
// A key file that is missing, unreadable or of the wrong size makes every protected value
// unreadable (unprotect() gives std::nullopt) without touching the file. protect() then
// needs a key: a missing one is created; one of the wrong size can never have opened
// anything, so it is moved aside (kept as "<name>.invalid-<time>") and replaced; one that
// cannot be read at all makes protect() throw.
class SodiumDataProtection : public DataProtection {
public:
    static constexpr int keyBytes = 32;
    static QString keyFileName() { return QStringLiteral("user_data.key"); }

    explicit SodiumDataProtection(QString keyFilePath);
    ~SodiumDataProtection() override;

    const QString &keyFilePath() const { return m_keyFilePath; }

protected:
    QString scheme() const override { return QStringLiteral("sodium1"); }
    QByteArray seal(const QByteArray &plain) override;
    std::optional<QByteArray> open(const QByteArray &sealed) override;

private:
    enum class KeyState { loaded, missing, invalidSize, unreadable };
    KeyState loadKey();
    KeyState reportKeyProblem(KeyState state);
    void createKey();
    void ensureKeyForWriting();

    QString m_keyFilePath;
    bool m_sodiumReady = false;
    bool m_keyLoaded = false;
    KeyState m_reportedProblem = KeyState::loaded;
    std::array<unsigned char, keyBytes> m_key{};
};

#endif
