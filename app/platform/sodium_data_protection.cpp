/*
 * Encrypts and decrypts byte strings with one symmetric key that is read from a file on first need
 * and then held in memory until the object is destroyed. Sealing runs through
 * ensureKeyForWriting(), which may create the key file or replace it; opening runs through
 * loadKey() alone and reports a failure as an empty optional. Both work on m_key, whose content
 * counts only once m_keyLoaded is set. Failures on the sealing side end in a CustomException.
 */
#include "platform/sodium_data_protection.h"

#ifndef _WIN32

#include "exceptions/exceptions.h"
#include "platform/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcProtection, "vel.protection", QtInfoMsg)

static_assert(SodiumDataProtection::keyBytes == crypto_secretbox_KEYBYTES);

namespace {

// write() may accept fewer bytes than offered, so the loop advances by what was taken: if 20 of 32
// bytes go out, the next round offers the remaining 12.
bool writeAll(int fd, const unsigned char *data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure too, since retrying without progress might never end.
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Writes the key into a new file that nobody else can read. Returns false when the
// file could not be written completely (it is removed again).
// With `exclusive` the file is created under exactly that name, else path is a mkstemp()
// template that receives the name chosen.
bool writeKeyFile(QByteArray &path, const unsigned char *key, size_t size, bool exclusive) {
    // O_EXCL makes open() fail on an existing name, so a key already there is not overwritten.
    // mkstemp() replaces the X's inside path itself, which is how the caller learns the name to
    // link and unlink.
    const int fd = exclusive ? ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)
                             : ::mkstemp(path.data());
    if (fd < 0)
        return false;
    // The mode is set before the first key byte is written, and fsync() comes last so that success
    // means the content was handed to the disk.
    const bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, key, size) && ::fsync(fd) == 0;
    // close() stands first in the condition so that the descriptor is released even when an
    // earlier step failed.
    if (::close(fd) != 0 || !ok) {
        ::unlink(path.constData());
        return false;
    }
    return true;
}

} // namespace

// sodium_init() returns 0 on first success, 1 when already initialised and -1 on failure, hence
// the test for >= 0.
SodiumDataProtection::SodiumDataProtection(QString keyFilePath)
    : m_keyFilePath(std::move(keyFilePath))
    , m_sodiumReady(sodium_init() >= 0) {}

SodiumDataProtection::~SodiumDataProtection() {
    // Unlike a plain memset() before the end of an object's life, sodium_memzero() is not
    // optimised away.
    sodium_memzero(m_key.data(), m_key.size());
}

// Only success is remembered; after any other result the next call looks at the file again, so a
// key file that appears later is picked up.
SodiumDataProtection::KeyState SodiumDataProtection::loadKey() {
    if (m_keyLoaded)
        return KeyState::loaded;
    if (m_keyFilePath.isEmpty())
        return KeyState::missing;
    const QFileInfo info(m_keyFilePath);
    if (!info.exists())
        return KeyState::missing;
    QFile file(m_keyFilePath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return reportKeyProblem(KeyState::unreadable);
    // Asking for one byte more than a key exposes files that are too long: a 40-byte file yields
    // 33 bytes, which is not 32.
    QByteArray bytes = file.read(keyBytes + 1);
    const bool rightSize = bytes.size() == keyBytes;
    if (rightSize)
        std::copy(bytes.cbegin(), bytes.cend(), m_key.begin());
    // Wipes the heap copy before the size is judged, so that both outcomes leave no key bytes in
    // it.
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    if (!rightSize)
        return reportKeyProblem(KeyState::invalidSize);
    // A key others can read protects nothing: keep it to its owner.
    if (info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther))
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_keyLoaded = true;
    return KeyState::loaded;
}

// Returns the state it was given, so loadKey() can log and return in one step. m_reportedProblem
// starts as loaded, which is not passed in here, so the first problem is logged.
SodiumDataProtection::KeyState SodiumDataProtection::reportKeyProblem(KeyState state) {
    // Once per kind of problem, not once per stored value.
    if (state != m_reportedProblem)
        qCWarning(lcProtection).noquote()
            << "Key file" << m_keyFilePath
            << (state == KeyState::invalidSize ? "has the wrong size" : "cannot be read");
    m_reportedProblem = state;
    return state;
}

void SodiumDataProtection::createKey() {
    const QFileInfo info(m_keyFilePath);
    if (m_keyFilePath.isEmpty() || !makePrivateDirectory(info.absolutePath()))
        throw CustomException(secretNotProtectableMessage());
    randombytes_buf(m_key.data(), m_key.size());
    // The temporary file goes into the target's own directory because link() cannot cross file
    // systems.
    QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // Written under a temporary name and then linked into place, so that another instance
    // of the app never reads a half-written key; the link fails when one exists already.
    QByteArray temporary = QFile::encodeName(info.absolutePath()) + "/.user_data.key.XXXXXX";
    bool created = false;
    if (writeKeyFile(temporary, m_key.data(), m_key.size(), false)) {
        created = ::link(temporary.constData(), target.constData()) == 0;
        // Saved at once, because unlink() may overwrite errno.
        const int linkError = errno;
        ::unlink(temporary.constData());
        // m_keyLoaded is still false here, so loadKey() really reads the file and replaces the
        // random key in m_key with the stored one.
        if (!created && linkError == EEXIST) {
            // Another instance created it in the meantime: use that one.
            if (loadKey() == KeyState::loaded)
                return;
            throw CustomException(secretNotProtectableMessage());
        }
    }
    // File systems without hard links: create the key file in place.
    if (!created)
        created = writeKeyFile(target, m_key.data(), m_key.size(), true);
    if (!created) {
        sodium_memzero(m_key.data(), m_key.size());
        qCWarning(lcProtection).noquote() << "Key file" << m_keyFilePath << "cannot be created";
        throw CustomException(secretNotProtectableMessage());
    }
    qCDebug(lcProtection).noquote() << "Created key file" << m_keyFilePath;
    m_keyLoaded = true;
}

void SodiumDataProtection::ensureKeyForWriting() {
    if (!m_sodiumReady)
        throw CustomException(secretNotProtectableMessage());
    switch (loadKey()) {
    case KeyState::loaded:
        return;
    case KeyState::missing:
        createKey();
        return;
    case KeyState::invalidSize: {
        const QString aside = m_keyFilePath + QStringLiteral(".invalid-") +
                              QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
        if (!QFile::rename(m_keyFilePath, aside))
            throw CustomException(secretNotProtectableMessage());
        qCWarning(lcProtection).noquote() << "Key file of the wrong size moved to" << aside;
        createKey();
        return;
    }
    case KeyState::unreadable:
        throw CustomException(secretNotProtectableMessage());
    }
}

// The result is laid out as nonce (24 bytes), authentication tag (16), then ciphertext as long as
// the input: 10 plain bytes give 50.
QByteArray SodiumDataProtection::seal(const QByteArray &plain) {
    ensureKeyForWriting();
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce, m_key.data());
    return sealed;
}

std::optional<QByteArray> SodiumDataProtection::open(const QByteArray &sealed) {
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // The size test keeps the subtraction below from going negative; exactly 40 bytes is allowed
    // and stands for an empty plain text.
    if (!m_sodiumReady || sealed.size() < overhead || loadKey() != KeyState::loaded)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    QByteArray plain(sealed.size() - overhead, Qt::Uninitialized);
    // A nonzero result means the tag does not match, through altered data or another key; the
    // buffer is then dropped.
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(sealed.size()) - crypto_secretbox_NONCEBYTES, nonce,
            m_key.data()) != 0)
        return std::nullopt;
    return plain;
}

#endif
