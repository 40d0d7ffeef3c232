/*
 * Creates folders and files for the owner alone and narrows the access of existing ones. Where
 * POSIX calls are used, the mode is part of the creating call, so no wider mode exists in between.
 */
#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
constexpr QFile::Permissions ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
constexpr QFile::Permissions othersAccess = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
} // namespace

bool makePrivateDirectory(const QString &path, bool tighten) {
    if (path.isEmpty())
        return false;
    // Removes a trailing slash, without which absolutePath() below would name the folder itself
    // instead of its parent.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QFileInfo info(absolute);
    if (info.isDir()) {
        if (tighten && (info.permissions() & othersAccess))
            return QFile::setPermissions(absolute, ownerOnlyFolder);
        return true;
    }
    // Missing parents are made from the top down: with only /a present, /a/b/c first makes /a/b,
    // then c. The root is its own parent, which ends the recursion. Parents are visited without
    // tighten, so existing ones keep their mode.
    const QString parent = info.absolutePath();
    if (parent != absolute && !makePrivateDirectory(parent))
        return false;
    // mkdir with a mode: no moment in which the folder is open to others.
    return QDir().mkdir(absolute, ownerOnlyFolder) || QFileInfo(absolute).isDir();
}

bool makePrivateFile(const QString &path) {
    QFileInfo info(path);
    if (info.exists()) {
        if (!(info.permissions() & othersAccess))
            return true;
        // Clears only the group and other bits: 0644 becomes 0600, 0755 becomes 0700.
        return QFile::setPermissions(path, info.permissions() & ~othersAccess);
    }
#ifdef Q_OS_WIN
    // Files below the user's profile inherit its user-only access list.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) || QFileInfo::exists(path);
#else
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL makes open() fail with EEXIST when the file appeared after the check above; it is
    // then present, which counts as success.
    if (fd < 0)
        return errno == EEXIST;
    ::close(fd);
    return true;
#endif
}
