#pragma once

// Files of tests/data (simulator worlds and other fixtures), found by path.

#include <QFile>
#include <QString>

namespace testdata {

// The path of a file below tests/data ("worlds/state.json").
inline QString path(const QString &relative) {
    return QStringLiteral(VEL_TEST_DATA_DIR "/") + relative;
}

// The bytes of a file below tests/data; a missing file ends the test program.
inline QByteArray read(const QString &relative) {
    QFile file(path(relative));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("test data %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
    return file.readAll();
}

// The simulator world tests/data/worlds/<name>.json.
inline QString worldPath(const char *name) {
    return path(QStringLiteral("worlds/%1.json").arg(QLatin1String(name)));
}
inline QByteArray world(const char *name) {
    return read(QStringLiteral("worlds/%1.json").arg(QLatin1String(name)));
}

} // namespace testdata
