#pragma once

// The stand-in app module (stub_app/Vel) copied into a data folder of the test's own.

#include <QDir>
#include <QFile>
#include <QString>

namespace velhost::test {

inline bool copyStubApp(const QString &dataDirectory) {
    const QDir source(QStringLiteral(VEL_HOST_STUB_APP_DIR "/Vel"));
    const QDir target(dataDirectory + QStringLiteral("/Vel"));
    if (!QDir().mkpath(target.path()))
        return false;
    for (const QString &name : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(name), target.filePath(name)))
            return false;
    }
    return true;
}

} // namespace velhost::test
