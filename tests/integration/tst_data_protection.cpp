// Protection of stored secrets with a per-user key file: values at rest, the key file's
// life cycle, and what happens when the key or a value is damaged.

#include "exceptions/exceptions.h"
#include "key_file_faults.h"
#include "platform/data_protection.h"
#include "platform/sodium_data_protection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString kSecret = QStringLiteral("Lüften#2026-geheim");

int fileMode(const QString &path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

} // namespace

class TestDataProtection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void roundTripThroughTheSharedKeyFile();
    void nullEmptyAndClearValuesPassUnchanged_data();
    void nullEmptyAndClearValuesPassUnchanged();
    void keyFileIsCreatedOnFirstProtectWithMode0600();
    void damagedKeyFile_data();
    void damagedKeyFile();
    void alteredValuesAreUnreadable_data();
    void alteredValuesAreUnreadable();

private:
    QTemporaryDir m_tableDir; // the key of the values built by table functions (they run before init())
    std::unique_ptr<QTemporaryDir> m_dir;
    QString keyDir() const { return m_dir->filePath(QStringLiteral("data")); }
    QString keyPath() const { return QDir(keyDir()).filePath(SodiumDataProtection::keyFileName()); }
};

void TestDataProtection::initTestCase() {
    QVERIFY(m_tableDir.isValid());
}

void TestDataProtection::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDataProtection::roundTripThroughTheSharedKeyFile() {
    auto writer = createUserDataProtection(keyDir());
    const QString stored = writer->protect(kSecret);
    QVERIFY(stored.startsWith(QStringLiteral("vel-protected:sodium1:")));
    QVERIFY(!stored.contains(QStringLiteral("geheim")));
    // A fresh nonce for every value: equal secrets do not give equal stored texts.
    QVERIFY(writer->protect(kSecret) != stored);
    QCOMPARE(writer->unprotect(stored), std::optional<QString>(kSecret));
    // A later run (a new instance) reads the key file the first one created.
    auto reader = createUserDataProtection(keyDir());
    QCOMPARE(reader->unprotect(stored), std::optional<QString>(kSecret));
}

void TestDataProtection::nullEmptyAndClearValuesPassUnchanged_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("null") << QString();
    QTest::newRow("empty") << QStringLiteral("");
    QTest::newRow("clear password of an older version") << QStringLiteral("Lueften#2026");
    QTest::newRow("clear token") << QStringLiteral("eyJhbGciOiJIUzI1NiJ9.e30.c2ln");
    QTest::newRow("almost the prefix") << QStringLiteral("vel-protected");
}

void TestDataProtection::nullEmptyAndClearValuesPassUnchanged() {
    QFETCH(QString, value);
    auto protection = createUserDataProtection(keyDir());
    const std::optional<QString> read = protection->unprotect(value);
    QVERIFY(read.has_value());
    QCOMPARE(*read, value);
    QCOMPARE(read->isNull(), value.isNull());
    if (value.isEmpty()) {
        const QString stored = protection->protect(value);
        QCOMPARE(stored, value);
        QCOMPARE(stored.isNull(), value.isNull());
        // Nothing to hide, so no key is needed either.
        QVERIFY(!QFile::exists(keyPath()));
    }
}

void TestDataProtection::keyFileIsCreatedOnFirstProtectWithMode0600() {
    QVERIFY(!QFile::exists(keyDir()));
    auto protection = createUserDataProtection(keyDir());
    protection->protect(kSecret);
    QCOMPARE(fileBytes(keyPath()).size(), SodiumDataProtection::keyBytes);
    QCOMPARE(fileMode(keyPath()), 0600);
    QCOMPARE(QDir(keyDir()).entryList(QDir::Files | QDir::Hidden),
             QStringList{SodiumDataProtection::keyFileName()});

    // A key that others may read is taken back to its owner when it is next used.
    QVERIFY(::chmod(QFile::encodeName(keyPath()).constData(), 0644) == 0);
    const QString stored = protection->protect(kSecret);
    QCOMPARE(createUserDataProtection(keyDir())->unprotect(stored), std::optional<QString>(kSecret));
    QCOMPARE(fileMode(keyPath()), 0600);
}

void TestDataProtection::damagedKeyFile_data() {
    addKeyFaultRows();
}

void TestDataProtection::damagedKeyFile() {
    QFETCH(KeyFault, fault);
    const QString old = createUserDataProtection(keyDir())->protect(kSecret);
    applyKeyFault(keyPath(), fault);
    const QByteArray damagedKey = fileBytes(keyPath());

    // The next run reads: the value is unreadable, clear values are not, the key file stays as it is.
    auto protection = createUserDataProtection(keyDir());
    QCOMPARE(protection->unprotect(old), std::nullopt);
    QCOMPARE(protection->unprotect(QStringLiteral("clear")), std::optional<QString>(QStringLiteral("clear")));
    QCOMPARE(QFileInfo::exists(keyPath()), fault != KeyFault::missing);
    QCOMPARE(fileBytes(keyPath()), damagedKey);

    // Then it writes.
    if (fault == KeyFault::unreadable) {
        // No key to protect with: refused, never stored in the clear, the secret not in the text.
        try {
            protection->protect(kSecret);
            QFAIL("protect() stored a secret without a key");
        } catch (const CustomException &error) {
            QCOMPARE(error.message(), secretNotProtectableMessage());
            QVERIFY(!error.message().contains(kSecret));
        }
        QVERIFY(QFileInfo(keyPath()).isDir());
        return;
    }

    // A new key takes the place of a missing one or one that could never have opened anything;
    // the damaged one is kept aside.
    const QString stored = protection->protect(kSecret);
    QCOMPARE(createUserDataProtection(keyDir())->unprotect(stored), std::optional<QString>(kSecret));
    QCOMPARE(fileMode(keyPath()), 0600);
    QCOMPARE(createUserDataProtection(keyDir())->unprotect(old), std::nullopt);
    const QStringList aside = QDir(keyDir()).entryList(
        {SodiumDataProtection::keyFileName() + QStringLiteral(".invalid-*")}, QDir::Files);
    if (fault == KeyFault::missing) {
        QVERIFY(aside.isEmpty());
    } else {
        QCOMPARE(aside.size(), 1);
        QCOMPARE(fileBytes(QDir(keyDir()).filePath(aside.first())), damagedKey);
    }
}

void TestDataProtection::alteredValuesAreUnreadable_data() {
    QTest::addColumn<QString>("stored");
    auto protection = createUserDataProtection(m_tableDir.path());
    const QString good = protection->protect(kSecret);
    const QString prefix = QStringLiteral("vel-protected:sodium1:");
    QByteArray sealed = QByteArray::fromBase64(good.mid(prefix.size()).toLatin1());

    QByteArray flipped = sealed;
    flipped[flipped.size() - 1] = char(flipped.at(flipped.size() - 1) ^ 0x01);
    QTest::newRow("one bit changed") << prefix + QString::fromLatin1(flipped.toBase64());
    QTest::newRow("cut short") << prefix + QString::fromLatin1(sealed.left(20).toBase64());
    QTest::newRow("nothing after the scheme") << prefix;
    QTest::newRow("not base64") << prefix + QStringLiteral("!!nicht base64!!");
    QTest::newRow("another scheme (a file from Windows)")
        << QStringLiteral("vel-protected:dpapi1:") + good.mid(prefix.size());
    QTest::newRow("unknown scheme") << QStringLiteral("vel-protected:");

    QTemporaryDir other;
    QTest::newRow("another user's key") << createUserDataProtection(other.path())->protect(kSecret);
}

void TestDataProtection::alteredValuesAreUnreadable() {
    QFETCH(QString, stored);
    auto protection = createUserDataProtection(m_tableDir.path());
    QCOMPARE(protection->unprotect(stored), std::nullopt);
    // The key itself is fine: a value it protected still opens.
    QCOMPARE(protection->unprotect(protection->protect(kSecret)), std::optional<QString>(kSecret));
}

QTEST_GUILESS_MAIN(TestDataProtection)
#include "tst_data_protection.moc"
