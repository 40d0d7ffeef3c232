// The key-value settings in a real file, and the package information of the build.

#include "file_mode.h"
#include "platform/key_value_settings.h"
#include "platform/package_info.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Reads and writes a settings store on files in temporary directories and compares the compiled-in
// package data with the values the build expects. Where persistence matters, a test writes through
// one store and reads back through a fresh one on the same path, so that the file is judged and
// not the memory of the writer. The version table feeds its rows to the test of the same name. Qt
// Test runs the private slots one by one, and each settings test has its own directory.
class TestPrefsAndPackageInfo : public QObject {
    Q_OBJECT

private slots:
    void emailSurvivesARestart();
    void unwritableFileKeepsTheValueForTheRun();
    void fileIsThisUsersOnly();
    void processWideStore();
    void packageInfo_();
    void versionNumber_data();
    void versionNumber();
};

void TestPrefsAndPackageInfo::emailSurvivesARestart() {
    QTemporaryDir dir;
    // The directory "sub" does not exist yet, so the write below succeeds only if the store
    // creates it.
    const QString path = dir.filePath(QStringLiteral("sub/settings.ini"));
    {
        // The inner scope destroys this store before the next one opens the file, as the end of a
        // run would.
        KeyValueSettings settings(path);
        QCOMPARE(settings.getString(KeyValueSettings::emailKey()),
                 std::nullopt); // absent before the first sign-in
        QVERIFY(settings.setString(KeyValueSettings::emailKey(), QStringLiteral("anna@x.de")));
    }
    KeyValueSettings restarted(path);
    QCOMPARE(restarted.getString("email"), std::optional<QString>("anna@x.de"));
    // Deleting the account sets the empty text, which is not the same as absent.
    QVERIFY(restarted.setString("email", QString()));
    // A null QString was written and a present, empty text comes back. Absent would be
    // std::nullopt and fail here.
    QCOMPARE(KeyValueSettings(path).getString("email"), std::optional<QString>(""));
}

void TestPrefsAndPackageInfo::unwritableFileKeepsTheValueForTheRun() {
    QTemporaryDir dir;
    // A plain file takes the name the settings path needs as a directory. Unlike removed
    // permissions, this also stops a write made as root.
    QFile blocker(dir.filePath(QStringLiteral("kein-ordner")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    KeyValueSettings settings(dir.filePath(QStringLiteral("kein-ordner/settings.ini")));
    // The failed write is reported by false, yet the same object still returns the value in the
    // next check.
    QVERIFY(!settings.setString("email", QStringLiteral("anna@x.de")));
    QCOMPARE(settings.getString("email"), std::optional<QString>("anna@x.de"));
}

void TestPrefsAndPackageInfo::fileIsThisUsersOnly() {
    const UsualUmask umask;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("neu/settings.ini"));
    QVERIFY(KeyValueSettings(path).setString("email", QStringLiteral("anna@x.de")));
    QCOMPARE(fileMode(path), 0600);
    QCOMPARE(fileMode(dir.filePath(QStringLiteral("neu"))), 0700);
    // Each write replaces the file: the new one keeps the mode.
    QVERIFY(KeyValueSettings(path).setString("email", QStringLiteral("bert@x.de")));
    QCOMPARE(fileMode(path), 0600);

    // A file an older version left readable by others is closed when it is opened.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::ReadOther));
    // The file is at 0644 here. No setString follows before the mode is checked, so the return to
    // 0600 does not come from a rewrite by this test.
    KeyValueSettings reopened(path);
    QCOMPARE(reopened.getString("email"), std::optional<QString>("bert@x.de"));
    QCOMPARE(fileMode(path), 0600);
}

void TestPrefsAndPackageInfo::processWideStore() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    KeyValueSettings &opened = openPrefs(path);
    // Compares addresses: prefs() has to hand out the very object openPrefs() returned, not a
    // second store on the same file.
    QCOMPARE(&prefs(), &opened);
    QCOMPARE(prefs().filePath(), path);
    QVERIFY(prefs().setString("email", QStringLiteral("b@x.de")));
    // A separate store sees the value while the process-wide one is still open, so setString has
    // written it by the time it returns.
    QCOMPARE(KeyValueSettings(path).getString("email"), std::optional<QString>("b@x.de"));
}

void TestPrefsAndPackageInfo::packageInfo_() {
    QCOMPARE(packageInfo().version, QStringLiteral(VEL_EXPECTED_VERSION));
    QCOMPARE(packageInfo().buildNumber, VEL_EXPECTED_BUILD_NUMBER);
    QCOMPARE(packageInfo().versionNumber(), PackageInfo::versionNumberOf(VEL_EXPECTED_VERSION));
    // Text that is no number gives 0, on both sides of the comparison above as well. Only this
    // check shows that the version was really parsed.
    QVERIFY(packageInfo().versionNumber() > 0);
}

// The dots drop out and the remaining digits are read as one number: "1.10.0" becomes "1100" and
// so 1100. Whatever is then not a number, such as "123-beta" or the empty text, gives 0.
void TestPrefsAndPackageInfo::versionNumber_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("number");
    QTest::newRow("2.3.1") << "2.3.1" << 231;
    QTest::newRow("1.10.0") << "1.10.0" << 1100;
    QTest::newRow("no dots") << "7" << 7;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not a number") << "1.2.3-beta" << 0;
}

void TestPrefsAndPackageInfo::versionNumber() {
    QFETCH(QString, version);
    QFETCH(int, number);
    QCOMPARE(PackageInfo::versionNumberOf(version), number);
}

QTEST_GUILESS_MAIN(TestPrefsAndPackageInfo)
#include "tst_prefs_and_package_info.moc"
