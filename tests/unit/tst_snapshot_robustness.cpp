// Hostile snapshot bodies and the fuzzer's corpus, replayed through the same
// harness as the fuzz target: every input must end in a unit or CustomException.

#include "../../fuzz/snapshot_harness.h"

#include <QtTest>

#include <string>

// Makes std::string usable as a test data column, since QTest::addColumn and QFETCH go through the
// metatype system. The body stays a byte string rather than a QString, so bytes that are not valid
// UTF-8 reach the harness unchanged.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(snapshot_harness::Outcome)

namespace {
// Hands over pointer and length, so a zero byte inside the text does not end it and an empty text
// arrives as length 0.
snapshot_harness::Outcome runText(const std::string &text) {
    return snapshot_harness::run(reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
}

// Balanced brackets: nested(2) gives "[[]]". The text stays well-formed at 100000 levels, so the
// rows built on it expect Rejected rather than NotJson.
std::string nested(int depth) {
    return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
}

// Inserts ltProductId as raw JSON without quoting it, so a caller can pass an object or a bare
// array. The rest of the panel body is fixed, which leaves LtProductId as the sole difference
// between the rows that use it.
std::string panelWith(const std::string &ltProductId) {
    return R"({"productId":14676,"timeStamp":"2024-03-01T10:00:00","updateRate":5.0,"parameters":{)"
           R"("DeviceResetLT":{"value":1,"description":"[9,0]","timeStamp":"2024-03-01"},)"
           R"("LtProductId":)" +
           ltProductId + "}}";
}
} // namespace

// The data functions pair with the test functions of the same name. The hostile bodies each name
// the exact outcome they must reach; the corpus files are held to a looser rule, because their
// names tell no more than whether they are meant to be JSON.
class TestSnapshotRobustness : public QObject {
    Q_OBJECT

private slots:
    void hostileBodies_data();
    void hostileBodies();
    void corpus_data();
    void corpus();
};

void TestSnapshotRobustness::hostileBodies_data() {
    using O = snapshot_harness::Outcome;
    QTest::addColumn<std::string>("body");
    QTest::addColumn<O>("outcome");

    QTest::newRow("empty body") << std::string() << O::NotJson;
    // An ordinary literal, because a raw one would keep \xff as four characters. The bytes 0xFF
    // and 0xFE never occur in UTF-8.
    QTest::newRow("invalid UTF-8 in a string")
        << std::string("{\"productId\":14675,\"guid\":\"\xff\xfe\"}") << O::NotJson;
    QTest::newRow("truncated") << std::string(R"({"productId":14675,"parameters":{)") << O::NotJson;
    // 1e400 lies above the largest double (about 1.8e308), so it already fails as JSON. 1e300
    // further down still fits a double and must be refused later, as a product id.
    QTest::newRow("number overflow") << std::string(R"({"productId":1e400})") << O::NotJson;
    // Three well-formed documents without an object at the top: they parse, so the outcome is
    // Rejected and not NotJson.
    QTest::newRow("array") << std::string("[14675]") << O::Rejected;
    QTest::newRow("string") << std::string("\"14675\"") << O::Rejected;
    QTest::newRow("null") << std::string("null") << O::Rejected;
    QTest::newRow("product id 1e300") << std::string(R"({"productId":1e300})") << O::Rejected;
    QTest::newRow("product id -1") << std::string(R"({"productId":-1})") << O::Rejected;
    // Fits an unsigned 64-bit integer but not a signed one, where the same bits would read as -1.
    QTest::newRow("product id 2^64-1") << std::string(R"({"productId":18446744073709551615})") << O::Rejected;
    // The product id alone is enough for a unit; the other fields may be absent.
    QTest::newRow("Vel50 without anything") << std::string(R"({"productId":14675})") << O::Unit;
    // Three rows put the same nesting in different places: an ordinary member, the parameters and
    // a single parameter. A recursive walk without a depth limit could exhaust the stack here.
    QTest::newRow("deep nesting in a member")
        << std::string(R"({"productId":14675,"guid":)" + nested(100000) + "}") << O::Rejected;
    QTest::newRow("deep nesting as parameters")
        << std::string(R"({"productId":14675,"parameters":)" + nested(100000) + "}") << O::Rejected;
    QTest::newRow("deep nesting as LtProductId") << panelWith(nested(100000)) << O::Rejected;
    QTest::newRow("LtProductId 1e300") << panelWith(R"({"value":1e300})") << O::Rejected;
    QTest::newRow("LtProductId without firmware") << panelWith(R"({"value":14682})") << O::Unit;
    // 1.7e308 is finite, so it parses, but multiplying it by as little as 2 overflows to infinity.
    // The row still expects a unit, as does the negative one below it with a time stamp at the end
    // of year 9999.
    QTest::newRow("updateRate 1e308")
        << std::string(R"({"productId":14675,"timeStamp":"2024-03-01T10:00:00",)"
                       R"("updateRate":1.7e308})")
        << O::Unit;
    QTest::newRow("updateRate -1e308")
        << std::string(R"({"productId":14675,"timeStamp":"9999-12-31T23:59:59",)"
                       R"("updateRate":-1.7e308})")
        << O::Unit;
    // 2^63 is one more than the largest signed 64-bit value.
    QTest::newRow("guid 2^63") << std::string(R"({"productId":14675,"guid":9223372036854775808})")
                               << O::Rejected;
    QTest::newRow("huge time stamp text")
        << std::string(R"({"productId":14677,"timeStamp":")" + std::string(100000, '1') + "\"}")
        << O::Rejected;
    // 2^40 fits 64 bits but not 32. Its low 32 bits are zero, so a silent truncation would read as
    // a unit without equipment instead of being rejected.
    QTest::newRow("FeatureWord 2^40")
        << std::string(
               R"({"productId":14675,"parameters":{"NameLueftung":{"value":"a","description":"[1,0]",)"
               R"("timeStamp":"2024-03-01"},"UnitName":{"description":"[2,0]","timeStamp":"2024-03-01"},)"
               R"("FeatureWord":{"value":1099511627776,"description":"[3,0]","timeStamp":"2024-03-01"}}})")
        << O::Rejected;
    // The smallest signed 64-bit value is accepted. It has no positive counterpart, so code that
    // negates an error code would overflow on it.
    QTest::newRow("FehlerCode int64 min")
        << std::string(
               R"({"productId":14675,"parameters":{"NameLueftung":{"value":"a","description":"[1,0]",)"
               R"("timeStamp":"2024-03-01"},"UnitName":{"description":"[2,0]","timeStamp":"2024-03-01"},)"
               R"("FehlerCode":{"value":-9223372036854775808,"description":"[3,0]","timeStamp":"2024-03-01"}}})")
        << O::Unit;
    // The huge numbers sit inside a JSON string, so the parser accepts them and the refusal has to
    // come from reading the description.
    QTest::newRow("description with huge numbers")
        << std::string(
               R"({"productId":14675,"parameters":{"NameLueftung":{"value":"a",)"
               R"("description":"[99999999999999999999999,-99999999999999999999]","timeStamp":"2024-03-01"}}})")
        << O::Rejected;
}

void TestSnapshotRobustness::hostileBodies() {
    QFETCH(std::string, body);
    QFETCH(snapshot_harness::Outcome, outcome);
    // An exception that gets out of the harness is a failure of this row; catching it here puts
    // its text into the report.
    try {
        QCOMPARE(runText(body), outcome);
    } catch (const std::exception &e) {
        QFAIL(qPrintable(QStringLiteral("unexpected exception: ") + QString::fromUtf8(e.what())));
    }
}

void TestSnapshotRobustness::corpus_data() {
    QTest::addColumn<QString>("path");
    // VEL_SOURCE_DIR must be set. Without it the path becomes "/fuzz/corpus/snapshot", and the
    // check below reports that path.
    const QString root = qEnvironmentVariable("VEL_SOURCE_DIR") + QStringLiteral("/fuzz/corpus/snapshot");
    const QDir dir(root);
    QVERIFY2(dir.exists(), qPrintable(root));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    // An empty directory fails here instead of leaving corpus() with nothing to replay.
    QVERIFY(!files.isEmpty());
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << dir.filePath(file);
}

void TestSnapshotRobustness::corpus() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    try {
        const auto outcome = runText(bytes.toStdString());
        // Reads as an implication: a file named *.json must at least parse, while files with other
        // names may end in any outcome.
        QVERIFY(outcome != snapshot_harness::Outcome::NotJson || !path.endsWith(QLatin1String(".json")));
    } catch (const std::exception &e) {
        QFAIL(qPrintable(QStringLiteral("unexpected exception: ") + QString::fromUtf8(e.what())));
    }
}

// The class with Q_OBJECT lives in this .cpp file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestSnapshotRobustness)
#include "tst_snapshot_robustness.moc"
