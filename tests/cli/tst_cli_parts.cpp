// The command-line tool's own logic: finding a unit by its argument; the filter plan it prints.
#include "model/unit_types.h"
#include "page_rules/filter_planner.h"
#include "unit_lookup.h"

#include <QTest>

namespace {

// Makes a Vel50 in memory. The remaining days are a general value, so that a test can pass an
// integer, a fraction or a text; what is left out keeps the state makeVentilationUnit() gave it.
StateCore::UnitPtr unit(qint64 guid, const QString &name,
                        std::optional<Variable::Value> remaining = std::nullopt,
                        std::optional<qint64> life = std::nullopt) {
    auto made = makeVentilationUnit(VentilationUnitKind::Vel50);
    made->guid = guid;
    made->nameLueftung = Variable(name, Parameter{});
    // The unit counts as online and supported, so an unknown due date in the plan comes from the
    // value alone and not from the unit's state.
    made->isOnline = true;
    made->isSupported = true;
    if (remaining)
        made->remainingTermFilter = Variable(*remaining, Parameter{});
    if (life)
        made->filterLife = Variable(*life, Parameter{});
    return made;
}

} // namespace

// Calls the lookup and the planner directly on units made in memory, with no process and no
// simulator.
class TstCliParts : public QObject {
    Q_OBJECT

private slots:
    void findUnit_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<qint64>("found"); // 0: none
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("notListed");
        QTest::newRow("guid") << "12" << qint64(12) << QStringList{} << QStringList{};
        // The argument 11 fits unit 11 by guid and unit 15 by name; the guid is tried first.
        QTest::newRow("guid wins over a name made of digits")
            << "11" << qint64(11) << QStringList{} << QStringList{};
        QTest::newRow("name, case ignored") << "  KELLER " << qint64(13) << QStringList{} << QStringList{};
        QTest::newRow("umlaut, case ignored") << "GÄSTE" << qint64(14) << QStringList{} << QStringList{};
        QTest::newRow("same name twice")
            << "bad" << qint64(0) << QStringList{"Bad (11)", "bad (12)"} << QStringList{"Keller"};
        // A part of a name only leads to a suggestion. Even a single match, as here, is not taken
        // as the unit.
        QTest::newRow("part of names") << "ä" << qint64(0) << QStringList{"Gäste (14)"} << QStringList{"Bad"};
        QTest::newRow("nothing like it")
            << "Garage" << qint64(0) << QStringList{"Bad (11)", "bad (12)", "Keller (13)", "Gäste (14)"}
            << QStringList{};
        QTest::newRow("unknown guid") << "99" << qint64(0) << QStringList{"Bad (11)"} << QStringList{};
    }

    void findUnit() {
        QFETCH(QString, argument);
        QFETCH(qint64, found);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, notListed);
        const StateCore::UnitList units{unit(11, QStringLiteral("Bad")), unit(12, QStringLiteral("bad")),
                                        unit(13, QStringLiteral("Keller")), unit(14, QStringLiteral("Gäste")),
                                        unit(15, QStringLiteral("11"))};
        // The leading colons are needed: inside this class the plain name means the test function.
        const UnitLookup lookup = ::findUnit(argument, units);
        if (found) {
            // Checked first because the next line dereferences the pointer.
            QVERIFY(lookup.unit);
            QCOMPARE(*lookup.unit->guid, found);
            QVERIFY(lookup.error.isEmpty());
            return;
        }
        QVERIFY(!lookup.unit);
        for (const QString &candidate : listed)
            QVERIFY2(lookup.error.contains(candidate), qPrintable(lookup.error));
        for (const QString &other : notListed)
            QVERIFY2(!lookup.error.contains(other), qPrintable(lookup.error));
    }

    // With no units there are no candidates to list, so the message says that instead.
    void findUnitInAnEmptyList() {
        const UnitLookup lookup = ::findUnit(QStringLiteral("Bad"), {});
        QVERIFY(!lookup.unit);
        QVERIFY(lookup.error.contains(QStringLiteral("keine Geräte")));
    }

    void filterPlanOfTheCommandLineSortsByDueDateUnknownLast() {
        // A fixed date keeps the expected dates constant. 2027 is no leap year, so three days
        // after 27 February is 2 March.
        const QDate today(2027, 2, 27);
        // The days cover zero, an integer, a fraction type, a missing value and a text that is no
        // number. Two units share 200 days, so that the order by name is tested as well.
        const StateCore::UnitList units{
            unit(1, QStringLiteral("ohne Angabe")),
            unit(2, QStringLiteral("spät"), qint64(200), 12),
            unit(3, QStringLiteral("fällig"), qint64(0), 6),
            unit(4, QStringLiteral("bald"), 3.0, 3),
            unit(5, QStringLiteral("auch spät"), qint64(200)),
            unit(6, QStringLiteral("unlesbar"), QStringLiteral("x")),
        };
        const QList<filterplanner::Entry> plan = filterplanner::entries(units, today);
        QStringList order;
        for (const filterplanner::Entry &row : plan)
            order << row.name;
        // Same day: by name; unknown (none, no number) last, by name.
        QCOMPARE(order, (QStringList{"fällig", "bald", "auch spät", "spät", "ohne Angabe", "unlesbar"}));
        // Zero days left means due today and must not be mistaken for an unknown value.
        QCOMPARE(plan[0].dueDate, today);
        QCOMPARE(plan[1].dueDate, QDate(2027, 3, 2)); // across the end of February
        QCOMPARE(plan[1].remainingDays, 3);
        // Both units are due on the same day: auch spät sorts first and has no filter life, spät
        // follows with its 12 months. A missing life does not make the due date unknown.
        QCOMPARE(plan[2].filterLifeMonths, std::nullopt);
        QCOMPARE(plan[3].filterLifeMonths, 12);
        QCOMPARE(plan[4].dueDate, std::nullopt);
        QCOMPARE(plan[5].remainingDays, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TstCliParts)
#include "tst_cli_parts.moc"
