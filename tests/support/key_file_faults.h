#pragma once

#include "platform/sodium_data_protection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>

// Files of the local store and of its key, read and damaged the way tests need them.

inline QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

enum class KeyFault { missing, tooShort, tooLong, unreadable };

// The column "fault" with one row per kind of damaged key file.
inline void addKeyFaultRows() {
    QTest::addColumn<KeyFault>("fault");
    QTest::newRow("key file missing") << KeyFault::missing;
    QTest::newRow("key file too short") << KeyFault::tooShort;
    QTest::newRow("key file too long") << KeyFault::tooLong;
    QTest::newRow("key file unreadable") << KeyFault::unreadable;
}

// Damages an existing key file the way the fault says.
inline void applyKeyFault(const QString &keyPath, KeyFault fault) {
    QVERIFY(QFile::remove(keyPath));
    switch (fault) {
    case KeyFault::missing:
        break;
    case KeyFault::tooShort:
        writeBytes(keyPath, QByteArray(SodiumDataProtection::keyBytes - 1, 'k'));
        break;
    case KeyFault::tooLong:
        writeBytes(keyPath, QByteArray(SodiumDataProtection::keyBytes + 1, 'k'));
        break;
    case KeyFault::unreadable:
        // A directory in place of the file: cannot be read even by root, which ignores modes.
        QVERIFY(QDir().mkdir(keyPath));
        break;
    }
}
