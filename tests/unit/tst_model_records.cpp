#include "model/malformed_data_error.h"
#include "model/open_command.h"
#include "model/parameter.h"
#include "model/time_program.h"
#include "model/user.h"
#include "model/variable.h"

#include <QtTest>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Builds the smallest object Variable::fromJson accepts, so that a test varies the value alone. A
// null pointer leaves the "value" member out, which is a different input from the JSON text
// "null". Any other text must be valid JSON, because json::parse throws its own exception type
// otherwise.
json variableJson(const char *valueJson) {
    json object{{"description", "[1200,0]"}, {"timeStamp", "2024-03-01T10:00:00"}};
    if (valueJson)
        object["value"] = json::parse(valueJson);
    return object;
}
} // namespace

// Qt Test finds the tests through the meta-object, so each one has to be declared as a private
// slot. Slots ending in "_data" are not run as tests themselves; they fill the table for the test
// they are named after, and a mismatch in the name would leave that test without data.
class TestModelRecords : public QObject {
    Q_OBJECT

private slots:
    void parameterParse_data();
    void parameterParse();
    void variableKinds_data();
    void variableKinds();
    void variableMalformed_data();
    void variableMalformed();
    void variableSetters();
    void wholeNumberOfEveryKind_data();
    void wholeNumberOfEveryKind();
    void userFromRow_data();
    void userFromRow();
    void userToRow();
    void freshUser();
    void switchPointFromJson_data();
    void switchPointFromJson();
    void switchPointConstructors();
    void weekdayFromJson();
    void weekdayInitSwitchPoint();
    void openCommandReply_data();
    void openCommandReply();
    void openCommandStatusPoll();
};

void TestModelRecords::parameterParse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("paraId");
    QTest::addColumn<int>("subId");

    QTest::newRow("[55004,0]") << "[55004,0]" << true << 55004 << 0;
    // Blanks are accepted outside the brackets and around both numbers, and the next row shows
    // that an explicit plus or minus sign is accepted too.
    QTest::newRow("blanks") << " [ 1200 , 3 ] " << true << 1200 << 3;
    QTest::newRow("signed") << "[-5,+3]" << true << -5 << 3;
    QTest::newRow("int max") << "[2147483647,0]" << true << 2147483647 << 0;
    // This is one more than the largest int. It has to be rejected rather than wrapped, since a
    // wrapped number would address a different parameter.
    QTest::newRow("beyond int") << "[2147483648,0]" << false << 0 << 0;
    // Too long even for a 64-bit integer, so reading into a wider type and then checking the int
    // range would not be enough without noticing this overflow as well.
    QTest::newRow("beyond 64 bits") << "[99999999999999999999,0]" << false << 0 << 0;
    QTest::newRow("no closing bracket") << "[1,2" << false << 0 << 0;
    QTest::newRow("no opening bracket") << "1,2]" << false << 0 << 0;
    QTest::newRow("no comma") << "[12]" << false << 0 << 0;
    QTest::newRow("three parts") << "[1,2,3]" << false << 0 << 0;
    QTest::newRow("empty parts") << "[,]" << false << 0 << 0;
    QTest::newRow("letters") << "[a,2]" << false << 0 << 0;
    QTest::newRow("hex") << "[0x10,2]" << false << 0 << 0;
    QTest::newRow("real") << "[1.5,2]" << false << 0 << 0;
    // The whole text has to be the bracket pair; a valid pair embedded in other text is not
    // searched for.
    QTest::newRow("text around") << "Parameter [1,2]" << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
}

void TestModelRecords::parameterParse() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, paraId);
    QFETCH(int, subId);
    // Both entry points have to agree on bad text: tryParse reports it through an empty result,
    // parse through the exception. The paraId and subId cells of such rows are fillers and are not
    // compared.
    if (!valid) {
        QVERIFY(!Parameter::tryParse(text));
        QVERIFY_THROWS_EXCEPTION(MalformedDataError, Parameter::parse(text));
        return;
    }
    const Parameter parameter = Parameter::parse(text);
    QCOMPARE(parameter.paraId, paraId);
    QCOMPARE(parameter.subId, subId);
}

// Covers which kind a JSON value becomes and how toText() writes it. The kind follows the way the
// number is written, so 21 is an integer and 21.0 a real, and a real keeps a decimal point or an
// exponent in its text to stay distinguishable.
void TestModelRecords::variableKinds_data() {
    QTest::addColumn<QString>("value"); // JSON text, "" for an absent member
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");

    QTest::newRow("integer") << "21"
                             << "integer"
                             << "21";
    QTest::newRow("negative integer") << "-7"
                                      << "integer"
                                      << "-7";
    QTest::newRow("real whole") << "21.0"
                                << "real"
                                << "21.0";
    QTest::newRow("real half") << "21.5"
                               << "real"
                               << "21.5";
    QTest::newRow("real shortest") << "0.1"
                                   << "real"
                                   << "0.1";
    // The notation of the input is not preserved: 2.5e1 is stored as the double 25 and written
    // back in fixed form with ".0" added.
    QTest::newRow("real exponent written") << "2.5e1"
                                           << "real"
                                           << "25.0";
    // A plain shortest format may turn 100 into an exponent form such as 1e+02. The expected text
    // stays in fixed notation here.
    QTest::newRow("real hundred") << "100.0"
                                  << "real"
                                  << "100.0";
    // Negative zero equals zero when compared as a number, so the sign can only be checked through
    // the text.
    QTest::newRow("real negative zero") << "-0.0"
                                        << "real"
                                        << "-0.0";
    // Lower edge of fixed notation: 0.000001 is still written out, while 1.5e-7 further down
    // switches to an exponent.
    QTest::newRow("real tiny") << "0.000001"
                               << "real"
                               << "0.000001";
    // Upper edge of fixed notation: from 1e21 on the text has an exponent with an explicit plus
    // sign. The row just below 1e21 is still written out in full.
    QTest::newRow("real huge") << "1e21"
                               << "real"
                               << "1e+21";
    QTest::newRow("real 1e300") << "1e300"
                                << "real"
                                << "1e+300";
    QTest::newRow("real below 1e-6") << "1.5e-7"
                                     << "real"
                                     << "1.5e-7";
    QTest::newRow("real negative") << "-0.25"
                                   << "real"
                                   << "-0.25";
    QTest::newRow("real many digits") << "123.456789012345"
                                      << "real"
                                      << "123.456789012345";
    QTest::newRow("real just below 1e21") << "999999999999999900000.0"
                                          << "real"
                                          << "999999999999999900000.0";
    QTest::newRow("int64 max") << "9223372036854775807"
                               << "integer"
                               << "9223372036854775807";
    // The number is 2^64 - 1, which does not fit a qint64. As a double it rounds to 2^64, whose
    // shortest round-trip digits are 18446744073709552, padded with zeros to full length. The
    // exact input digits are therefore lost, but the value does not wrap to -1.
    QTest::newRow("beyond int64 kept as real") << "18446744073709551615"
                                               << "real"
                                               << "18446744073709552000.0";
    QTest::newRow("text") << "\"Küche\""
                          << "text"
                          << "Küche";
    // A JSON string stays text even if it reads like a number, so the text "21.0" and the real
    // 21.0 give the same toText() and differ only in kind.
    QTest::newRow("text looking like a number") << "\"21.0\""
                                                << "text"
                                                << "21.0";
    // The cell holds two quote characters, so it is not empty and the test passes it on as a
    // present, empty string. It has to count as a value, unlike the null and absent rows below.
    QTest::newRow("empty text") << "\"\""
                                << "text"
                                << "";
    QTest::newRow("null") << "null"
                          << "none"
                          << "";
    QTest::newRow("absent") << ""
                            << "none"
                            << "";
}

void TestModelRecords::variableKinds() {
    QFETCH(QString, value);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    const QByteArray utf8 = value.toUtf8();
    // An empty cell has to become a null pointer here. Passed on as "" it would reach json::parse,
    // which throws on empty input.
    const Variable variable = Variable::fromJson(variableJson(value.isEmpty() ? nullptr : utf8.constData()));
    const QString actualKind = variable.isInteger() ? QStringLiteral("integer")
                               : variable.isReal()  ? QStringLiteral("real")
                               : variable.isText()  ? QStringLiteral("text")
                                                    : QStringLiteral("none");
    QCOMPARE(actualKind, kind);
    QCOMPARE(variable.toText(), text);
    // The extra parentheses keep the comma inside the braces from being taken as a separator
    // between macro arguments.
    QCOMPARE(variable.description, (Parameter{1200, 0}));
    QCOMPARE(variable.hasValue(), kind != QLatin1String("none"));
}

// Each row is valid JSON with one thing wrong for a Variable, so the exception has to come from
// the record and not from the JSON parser. The shared fragments ts and desc supply the members
// that are right in that row.
void TestModelRecords::variableMalformed_data() {
    QTest::addColumn<QString>("object");
    const QString ts = QStringLiteral(R"("timeStamp":"2024-03-01T10:00:00")");
    const QString desc = QStringLiteral(R"("description":"[1,0]")");
    QTest::newRow("value boolean") << QStringLiteral(R"({"value":true,%1,%2})").arg(desc, ts);
    QTest::newRow("value array") << QStringLiteral(R"({"value":[1],%1,%2})").arg(desc, ts);
    QTest::newRow("value object") << QStringLiteral(R"({"value":{},%1,%2})").arg(desc, ts);
    QTest::newRow("description missing") << QStringLiteral(R"({"value":1,%1})").arg(ts);
    QTest::newRow("description null") << QStringLiteral(R"({"value":1,"description":null,%1})").arg(ts);
    QTest::newRow("description number") << QStringLiteral(R"({"value":1,"description":5,%1})").arg(ts);
    QTest::newRow("description malformed")
        << QStringLiteral(R"({"value":1,"description":"[1;0]",%1})").arg(ts);
    QTest::newRow("timeStamp missing") << QStringLiteral(R"({"value":1,%1})").arg(desc);
    QTest::newRow("timeStamp number") << QStringLiteral(R"({"value":1,%1,"timeStamp":0})").arg(desc);
    QTest::newRow("timeStamp no date") << QStringLiteral(R"({"value":1,%1,"timeStamp":"now"})").arg(desc);
    // From here to the unit row the value is left out. That is allowed on its own, so only the
    // wrongly typed optional member can cause the failure.
    QTest::newRow("name number") << QStringLiteral(R"({"name":1,%1,%2})").arg(desc, ts);
    QTest::newRow("definition object") << QStringLiteral(R"({"definition":{},%1,%2})").arg(desc, ts);
    QTest::newRow("typ boolean") << QStringLiteral(R"({"typ":false,%1,%2})").arg(desc, ts);
    QTest::newRow("unit array") << QStringLiteral(R"({"unit":[],%1,%2})").arg(desc, ts);
    QTest::newRow("not an object") << QStringLiteral("[1,0]");
}

void TestModelRecords::variableMalformed() {
    QFETCH(QString, object);
    QVERIFY_THROWS_EXCEPTION(MalformedDataError, Variable::fromJson(json::parse(object.toStdString())));

    // The optional members are fine when they are strings or null.
    const json fine = json::parse(
        R"({"name":"n","definition":null,"typ":"int","unit":"","description":"[1,0]","timeStamp":"2024-03-01"})");
    QVERIFY(!Variable::fromJson(fine).hasValue());
}

void TestModelRecords::variableSetters() {
    Variable variable(qint64(21), Parameter{1, 0});
    QCOMPARE(variable.toText(), QStringLiteral("21"));
    variable.setReal(21);
    QCOMPARE(variable.toText(), QStringLiteral("21.0")); // differs from "21", so a change to 21 is sent
    QCOMPARE(variable.numberValue(), 21.0);
    // Text made of decimal digits can be read by toDecimalInteger() but has no numberValue(). A
    // real is the other way round: 21.0 has a numberValue(), while 141.0 gives no decimal integer
    // even though it has no fraction.
    variable.setText(QStringLiteral("7"));
    QCOMPARE(variable.toDecimalInteger(), 7);
    QCOMPARE(variable.numberValue(), std::nullopt);
    variable.setReal(141.0);
    QCOMPARE(variable.toDecimalInteger(), std::nullopt);
    variable.clearValue();
    QVERIFY(!variable.hasValue());
    QCOMPARE(variable.toDecimalInteger(), std::nullopt);
}

// Values that stand for a choice or a count compare as numbers: a real 1.0 is 1.
void TestModelRecords::wholeNumberOfEveryKind_data() {
    QTest::addColumn<Variable>("variable");
    // The sentinel means that a real result of -1 could not be told apart from no result, which is
    // why the negative row uses -2.
    QTest::addColumn<qint64>("whole"); // -1 for none
    QTest::newRow("integer") << Variable(qint64(3), Parameter{}) << qint64(3);
    QTest::newRow("real without fraction") << Variable(1.0, Parameter{}) << qint64(1);
    QTest::newRow("negative real") << Variable(-2.0, Parameter{}) << qint64(-2);
    QTest::newRow("real with fraction") << Variable(1.5, Parameter{}) << qint64(-1);
    // Text is not converted here, even if it holds a digit. That separates wholeNumber() from
    // toDecimalInteger(), which does read text.
    QTest::newRow("text") << Variable(QStringLiteral("1"), Parameter{}) << qint64(-1);
    QTest::newRow("no value") << Variable() << qint64(-1);
    // 1e300 is a finite double without a fraction, but far beyond the qint64 limit of about
    // 9.2e18. The range has to be checked before the cast, because converting such a double to an
    // integer is undefined behaviour in C++.
    QTest::newRow("too large for a double") << Variable(1e300, Parameter{}) << qint64(-1);
}

void TestModelRecords::wholeNumberOfEveryKind() {
    QFETCH(Variable, variable);
    QFETCH(qint64, whole);
    QCOMPARE(variable.wholeNumber().value_or(-1), whole);
}

void TestModelRecords::userFromRow_data() {
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("token"); // "<none>" for absent
    QTest::addColumn<int>("save");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("guids");

    // A QVariant built from a meta type alone is null but still typed, which is how an SQL NULL
    // looks in a row. It differs from a missing key, yet both have to lead to the same defaults.
    const QVariant sqlNullText(QMetaType::fromType<QString>());
    const QVariant sqlNullInt(QMetaType::fromType<int>());
    QTest::newRow("complete") << QVariantMap{{"id", 3},
                                             {"email", "a@b.de"},
                                             {"password", "geheim"},
                                             {"saveUsernameAndPassword", 0},
                                             {"token", "t0k"},
                                             {"firebaseToken", "fb"},
                                             {"mode", 1},
                                             {"pushNotificationOnGuids", "12;34"}}
                              << "a@b.de"
                              << "t0k" << 0 << 1 << QStringList{"12", "34"};
    // Empty pieces are dropped when the list is split, so ";12;;34;" gives two entries and not
    // five. The columns left out of this row take the defaults, 1 for saving and 0 for the mode.
    QTest::newRow("separators around and between")
        << QVariantMap{{"email", "a@b.de"}, {"pushNotificationOnGuids", ";12;;34;"}} << "a@b.de"
        << "<none>" << 1 << 0 << QStringList{"12", "34"};
    QTest::newRow("SQL NULLs") << QVariantMap{{"email", "x@y.de"},
                                              {"token", sqlNullText},
                                              {"saveUsernameAndPassword", sqlNullInt},
                                              {"mode", sqlNullInt},
                                              {"pushNotificationOnGuids", sqlNullText}}
                               << "x@y.de"
                               << "<none>" << 1 << 0 << QStringList{};
    // Numeric columns may arrive as text and are converted. The empty token stays a present, empty
    // string, whereas the NULL token in the row above becomes absent.
    QTest::newRow("numbers stored as text")
        << QVariantMap{{"email", "x@y.de"}, {"saveUsernameAndPassword", "0"}, {"mode", "1"}, {"token", ""}}
        << "x@y.de"
        << "" << 0 << 1 << QStringList{};
    // A failed conversion must not end up as 0, since that would silently turn
    // saveUsernameAndPassword off. The default of 1 has to survive.
    QTest::newRow("unreadable numbers keep defaults")
        << QVariantMap{{"email", "x@y.de"}, {"saveUsernameAndPassword", "ja"}, {"mode", "experte"}}
        << "x@y.de"
        << "<none>" << 1 << 0 << QStringList{};
    QTest::newRow("empty row") << QVariantMap{} << QString() << "<none>" << 1 << 0 << QStringList{};
}

void TestModelRecords::userFromRow() {
    QFETCH(QVariantMap, row);
    QFETCH(QString, email);
    QFETCH(QString, token);
    QFETCH(int, save);
    QFETCH(int, mode);
    QFETCH(QStringList, guids);

    const User user = User::fromJson(row);
    QCOMPARE(user.email, email);
    QCOMPARE(user.token.value_or(QStringLiteral("<none>")), token);
    QCOMPARE(user.saveUsernameAndPassword, save);
    QCOMPARE(user.mode, mode);
    QCOMPARE(user.pushNotificationOnGuids, guids);
    // The ventilation units are not part of the row, so they are empty whatever the row holds.
    QVERIFY(user.ventilationUnits.isEmpty());
}

void TestModelRecords::userToRow() {
    User user;
    user.email = QStringLiteral("a@b.de");
    user.password = QStringLiteral("pw");
    user.token = QStringLiteral("tok");
    user.mode = 1;
    // The empty entry in the middle is there on purpose: toMap() has to skip it and write "12;34",
    // so reading the row back yields two entries instead of three.
    user.pushNotificationOnGuids = {QStringLiteral("12"), QString(), QStringLiteral("34")};
    const QVariantMap row = user.toMap();
    QCOMPARE(row.size(), 7);
    // QVariantMap returns its keys in sorted order, so the column list is sorted before the
    // comparison. The check after it uses the unsorted list and thereby fixes the column order as
    // well.
    QStringList columns = User::storedColumns();
    columns.sort();
    QCOMPARE(QStringList(row.keys()), columns);
    QCOMPARE(User::storedColumns(), (QStringList{"email", "password", "saveUsernameAndPassword", "token",
                                                 "firebaseToken", "mode", "pushNotificationOnGuids"}));
    QCOMPARE(row.value("pushNotificationOnGuids").toString(), QStringLiteral("12;34"));
    QCOMPARE(row.value("saveUsernameAndPassword").toInt(), 1);
    QCOMPARE(row.value("mode").toInt(), 1);
    QCOMPARE(row.value("token").toString(), QStringLiteral("tok"));
    // An absent token is stored as a typed NULL, not as an empty text.
    QVERIFY(row.value("firebaseToken").isNull());
    QCOMPARE(row.value("firebaseToken").metaType(), QMetaType::fromType<QString>());

    // The round trip shows that toMap() and fromJson() use the same column names and separator. A
    // change to one of them has to be matched in the other.
    const User back = User::fromJson(row);
    QCOMPARE(back.email, user.email);
    QCOMPARE(back.password, user.password);
    QCOMPARE(back.token, user.token);
    QCOMPARE(back.firebaseToken, std::nullopt);
    QCOMPARE(back.pushNotificationOnGuids, (QStringList{"12", "34"}));

    User empty;
    QCOMPARE(empty.toMap().value("pushNotificationOnGuids").toString(), QString());
    QVERIFY(empty.toMap().value("email").isNull());
}

void TestModelRecords::freshUser() {
    const User user;
    QCOMPARE(user.saveUsernameAndPassword, 1);
    QCOMPARE(user.mode, 0);
    QVERIFY(user.pushNotificationOnGuids.isEmpty());
    QVERIFY(user.ventilationUnits.isEmpty());
    QVERIFY(!user.token);
}

void TestModelRecords::switchPointFromJson_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("start"); // -1 absent

    QTest::newRow("450 -> 07:30") << R"({"start":450,"value":2,"active":true})" << true << QTime(7, 30)
                                  << 450;
    // The time of day is start modulo 1440 minutes: 1500 - 1440 = 60, which is 01:00. The start
    // field itself keeps the 1500 as received.
    QTest::newRow("1500 wraps to 01:00")
        << R"({"start":1500,"value":1,"active":true})" << true << QTime(1, 0) << 1500;
    // The remainder must not stay negative, which C++ would give for -30 % 1440. Adding a day
    // yields 1410 minutes, that is 23:30.
    QTest::newRow("negative wraps back")
        << R"({"start":-30,"value":1,"active":true})" << true << QTime(23, 30) << -30;
    // 2147483647 is 1491308 full days of 1440 minutes plus 127 minutes, hence 02:07. The largest
    // int must not overflow on the way.
    QTest::newRow("int max") << R"({"start":2147483647,"value":1,"active":true})" << true << QTime(2, 7)
                             << 2147483647;
    // Without a start the time is midnight, but start stays empty, so the record still differs
    // from one that really starts at 0.
    QTest::newRow("start absent") << R"({"value":1})" << true << QTime(0, 0) << -1;
    QTest::newRow("start real") << R"({"start":450.0,"value":2,"active":true})" << false << QTime() << 0;
    // 4294967296 is 2^32, and cutting it down to 32 bits would give 0, a plausible midnight. It
    // has to be refused before narrowing.
    QTest::newRow("start beyond int")
        << R"({"start":4294967296,"value":2,"active":true})" << false << QTime() << 0;
    QTest::newRow("value text") << R"({"start":450,"value":"2","active":true})" << false << QTime() << 0;
    QTest::newRow("active number") << R"({"start":450,"value":2,"active":1})" << false << QTime() << 0;
    QTest::newRow("not an object") << "[450]" << false << QTime() << 0;
}

void TestModelRecords::switchPointFromJson() {
    QFETCH(QString, object);
    QFETCH(bool, valid);
    QFETCH(QTime, time);
    QFETCH(int, start);
    const json parsed = json::parse(object.toStdString());
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(MalformedDataError, SwitchPoint::fromJson(0, parsed));
        return;
    }
    const SwitchPoint point = SwitchPoint::fromJson(4, parsed);
    QCOMPARE(point.index, 4);
    QCOMPARE(point.time, time);
    QCOMPARE(point.start.value_or(-1), start);
}

void TestModelRecords::switchPointConstructors() {
    const SwitchPoint fresh =
        SwitchPoint::initSwitchPoint(2, 1, QDateTime(QDate(2024, 3, 1), QTime(14, 37, 12)));
    QCOMPARE(fresh.index, 2);
    // 14 * 60 + 37 = 877 minutes; the 12 seconds do not count towards start.
    QCOMPARE(fresh.start, 877);
    QCOMPARE(fresh.value, 1);
    QCOMPARE(fresh.active, false);
    QCOMPARE(fresh.time.hour(), 14);
    QCOMPARE(fresh.time.minute(), 37);

    const SwitchPoint cleared = SwitchPoint::resetSwitchPoint(3);
    QCOMPARE(cleared.index, 3);
    QCOMPARE(cleared.time, QTime(0, 0));
    QCOMPARE(cleared.start, 0);
    QCOMPARE(cleared.value, 0);
    QCOMPARE(cleared.active, false);

    SwitchPoint point = SwitchPoint::fromJson(0, json::parse(R"({"start":1500,"value":1,"active":true})"));
    // setTime() has to replace both the time and the start, here 6 * 60 + 45 = 405. Otherwise the
    // old 1500 would remain next to the new time.
    point.setTime(6, 45);
    QCOMPARE(point.time, QTime(6, 45));
    QCOMPARE(point.start, 405);
    QCOMPARE(point.value, 1);
}

void TestModelRecords::weekdayFromJson() {
    const json day = json::parse(R"({"0":{"start":360,"value":2,"active":true},
                                     "1":{"start":480,"value":1,"active":true},
                                     "3":{"start":600,"value":3,"active":false}})");
    const Weekday weekday = Weekday::fromJson(5, day);
    QCOMPARE(weekday.index, 5);
    QVERIFY(!weekday.isSelected);
    QCOMPARE(weekday.switchPoints.size(), 2); // reading stops at the missing "2"
    QCOMPARE(weekday.switchPoints[1].index, 1);
    QCOMPARE(weekday.switchPoints[1].time, QTime(8, 0));

    QVERIFY(Weekday::fromJson(0, json::object()).switchPoints.isEmpty());
    // An empty object is a day without switch points, but an empty array is the wrong type. An
    // entry that is not an object makes the whole day fail instead of being skipped.
    QVERIFY_THROWS_EXCEPTION(MalformedDataError, Weekday::fromJson(0, json::array()));
    QVERIFY_THROWS_EXCEPTION(MalformedDataError, Weekday::fromJson(0, json::parse(R"({"0":5})")));
}

void TestModelRecords::weekdayInitSwitchPoint() {
    Weekday weekday = Weekday::fromJson(
        1, json::parse(
               R"({"0":{"start":360,"value":2,"active":true},"1":{"start":480,"value":1,"active":true}})"));
    const QDateTime now(QDate(2024, 3, 1), QTime(14, 37));
    QVERIFY(weekday.initSwitchPoint(1, 0, now));
    QCOMPARE(weekday.switchPoints[1].start, 877);
    QCOMPARE(weekday.switchPoints[1].value, 0);
    QCOMPARE(weekday.switchPoints[1].active, false);
    QCOMPARE(weekday.switchPoints[0].start, 360); // the other entry is untouched
    // Index 2 equals the size of the list, so it is the first one out of range. The call returns
    // false and neither appends an entry nor changes one.
    QVERIFY(!weekday.initSwitchPoint(2, 0, now));
    QVERIFY(!weekday.initSwitchPoint(-1, 0, now));
    QCOMPARE(weekday.switchPoints.size(), 2);
}

void TestModelRecords::openCommandReply_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("status"); // -1 absent
    QTest::addColumn<QString>("token");

    QTest::newRow("complete")
        << R"({"status":1,"statusMessage":"","timeStamp":"2024-03-01T10:00:00","token":"abc"})" << true << 1
        << "abc";
    QTest::newRow("members absent") << "{}" << true << -1 << "<none>";
    // A null member counts as absent, so no exception is expected. A member with a value of the
    // wrong type is an error, as the rows below show.
    QTest::newRow("members null") << R"({"status":null,"token":null,"timeStamp":null})" << true << -1
                                  << "<none>";
    QTest::newRow("status text") << R"({"status":"0","token":"abc"})" << false << 0 << "";
    QTest::newRow("status real") << R"({"status":0.0,"token":"abc"})" << false << 0 << "";
    // Cut down to 32 bits this would read as status 0, so the range is checked instead of letting
    // a wrong status through.
    QTest::newRow("status beyond int") << R"({"status":4294967296})" << false << 0 << "";
    QTest::newRow("token number") << R"({"status":1,"token":5})" << false << 0 << "";
    QTest::newRow("timeStamp number") << R"({"status":1,"timeStamp":5})" << false << 0 << "";
    QTest::newRow("array") << "[]" << false << 0 << "";
}

void TestModelRecords::openCommandReply() {
    QFETCH(QString, reply);
    QFETCH(bool, valid);
    QFETCH(int, status);
    QFETCH(QString, token);
    const json parsed = json::parse(reply.toStdString());
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(MalformedDataError, OpenCommand::fromJson(parsed));
        return;
    }
    // The value comes from the caller and not from the reply, which is how the command remembers
    // what it was sent with.
    const OpenCommand command = OpenCommand::fromJson(parsed, QStringLiteral("Küche"));
    QCOMPARE(command.status.value_or(-1), status);
    QCOMPARE(command.token.value_or(QStringLiteral("<none>")), token);
    QCOMPARE(command.value, QStringLiteral("Küche"));
}

void TestModelRecords::openCommandStatusPoll() {
    OpenCommand command =
        OpenCommand::fromJson(json::parse(R"({"status":1,"token":"abc"})"), QStringLiteral("Bad"));
    command.applyStatusReply(json::parse(R"({"status":4,"statusMessage":"not authorized!"})"));
    QCOMPARE(command.status, 4);
    QCOMPARE(command.statusMessage, QStringLiteral("not authorized!"));
    QCOMPARE(command.token, QStringLiteral("abc"));
    // A poll reply replaces status and statusMessage as a pair, so members missing from it clear
    // the old ones. Token and value belong to the command and outlast the polls.
    command.applyStatusReply(json::object());
    QVERIFY(!command.status);
    QVERIFY(!command.statusMessage);
    QCOMPARE(command.value, QStringLiteral("Bad"));

    command.status = 2;
    // The status 0 in this reply is valid and only the message is wrong. To leave the 2 in place,
    // applyStatusReply() has to read both members before it assigns either.
    QVERIFY_THROWS_EXCEPTION(MalformedDataError,
                             command.applyStatusReply(json::parse(R"({"status":0,"statusMessage":7})")));
    QCOMPARE(command.status, 2); // a broken reply changes nothing
}

// Supplies main() with a QCoreApplication, so the tests run without a display. The .moc include
// below is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestModelRecords)
#include "tst_model_records.moc"
