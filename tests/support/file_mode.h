#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

// The permission bits of a file as the operating system keeps them (-1: no such file).
inline int fileMode(const QString &path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Sets the usual umask for the life of the object, so that a file created without an
// explicit mode would come out readable by everyone (0644).
class UsualUmask {
public:
    UsualUmask()
        : m_previous(::umask(022)) {}
    ~UsualUmask() { ::umask(m_previous); }
    UsualUmask(const UsualUmask &) = delete;
    UsualUmask &operator=(const UsualUmask &) = delete;

private:
    mode_t m_previous;
};
