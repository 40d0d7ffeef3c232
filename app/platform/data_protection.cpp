/*
 * Turns secrets into tagged text for storage and back, leaving the cryptography to a subclass's
 * seal() and open(). protect() seals the UTF-8 bytes and joins prefix, scheme and base64 into one
 * string; unprotect() checks those parts in the same order before it calls open(). The factory
 * picks the subclass at compile time.
 */
#include "platform/data_protection.h"

#include "platform/app_paths.h"
#include "platform/dpapi_data_protection.h"
#include "platform/sodium_data_protection.h"

#include <QDir>

QString DataProtection::protect(const QString &secret) {
    if (secret.isEmpty())
        return secret;
    const QByteArray sealed = seal(secret.toUtf8());
    return prefix() + scheme() + QLatin1Char(':') + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> DataProtection::unprotect(const QString &stored) {
    if (!isProtected(stored))
        return stored;
    const QString schemePrefix = prefix() + scheme() + QLatin1Char(':');
    // The closing colon keeps a scheme from matching a longer one: for dpapi1 the 21 characters
    // "vel-protected:dpapi1:" must match.
    if (!stored.startsWith(schemePrefix))
        return std::nullopt;
    // Strict decoding, because Qt's default skips invalid characters and would pass altered bytes
    // on to open().
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(schemePrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const std::optional<QByteArray> plain = open(*decoded);
    if (!plain)
        return std::nullopt;
    return QString::fromUtf8(*plain);
}

QString secretNotProtectableMessage() {
    return QStringLiteral("Die Zugangsdaten können nicht geschützt gespeichert werden, weil der Schlüssel "
                          "dafür nicht gelesen oder angelegt werden kann. Bitte prüfen Sie die Rechte im "
                          "Datenordner der App und versuchen Sie es erneut.");
}

std::shared_ptr<DataProtection> createUserDataProtection(const QString &keyDirectory) {
#ifdef _WIN32
    Q_UNUSED(keyDirectory);
    return std::make_shared<DpapiDataProtection>();
#else
    const QString directory = keyDirectory.isEmpty() ? appDataLocation() : keyDirectory;
    // Without any data location there is no key: protect() then refuses to store secrets.
    return std::make_shared<SodiumDataProtection>(
        directory.isEmpty() ? QString() : QDir(directory).filePath(SodiumDataProtection::keyFileName()));
#endif
}
