// The heat-recovery row of the current values page: the supply-air temperature ratio of
// a unit, shown only when the three temperatures are there, the bypass is known to be
// inactive and the extract air is warm enough against the entering air.

#include "generated/intl/l10n.h"
#include "model/unit_types.h"
#include "page_rules/heat_recovery.h"
#include "page_rules/unit_page_texts.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace heatrecovery;

namespace {

// This and the next two helpers give the same kind of reading as a real, a whole number and a
// text, because the rule has to cope with each form.
Variable real(double value) {
    return Variable(value, Parameter{2000, 1});
}
Variable integer(qint64 value) {
    return Variable(value, Parameter{2000, 2});
}
Variable text(const QString &value) {
    return Variable(value, Parameter{2000, 3});
}

using Change = std::function<void(VentilationUnit &)>;

// A Vel50 with an inactive bypass: entering 15.1, supply 19.9, extract 22.4 (66 %).
std::shared_ptr<VentilationUnit> vel50() {
    auto unit = makeVentilationUnit(VentilationUnitKind::Vel50);
    unit->isSupported = true;
    unit->hasBypass = true;
    unit->temperatureAirInletDevice = real(15.1);
    unit->temperatureSupplyAir = real(19.9);
    unit->temperatureExhaustAir = real(22.4);
    // The bypass state is a field of Vel50 and not of the base class. The static_cast checks
    // nothing at run time, so it is valid only for a unit made with the kind Vel50.
    static_cast<Vel50 &>(*unit).bypassState = integer(0);
    return unit;
}

} // namespace

// Every row starts from a unit that yields 66 % and changes what it wants to test. The result is
// then checked twice: as the number from efficiencyPercent() and as the row that
// unitpages::valueRows() builds, so that the rule and the page cannot drift apart.
class TestHeatRecovery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { S::load(Locale(QStringLiteral("de"))); }

    void ratioRule_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("expected"); // -1: no row

        const int vel50Kind = int(VentilationUnitKind::Vel50);
        // The state is captured by value because the change runs later, in ratioRule(), when the
        // argument is long gone.
        const auto setBypass = [](Variable state) {
            return Change([state](VentilationUnit &u) { static_cast<Vel50 &>(u).bypassState = state; });
        };
        // The ratio is supply minus entering air over extract minus entering air: 19.9 - 15.1 over
        // 22.4 - 15.1.
        QTest::newRow("reals, bypass inactive: 4.8 / 7.3 = 65.8 %") << Change() << vel50Kind << 66;
        QTest::newRow("bypass active") << setBypass(integer(1)) << vel50Kind << -1;
        QTest::newRow("bypass state as text \"1\"") << setBypass(text("1")) << vel50Kind << -1;
        // A text is read as the number it contains, so "0" means inactive just as the whole number
        // does.
        QTest::newRow("bypass state as text \"0\"") << setBypass(text("0")) << vel50Kind << 66;
        // Here the variable exists but holds nothing, unlike the reset field two rows below. Both
        // leave the state unknown, and unknown hides the row.
        QTest::newRow("bypass state without a value")
            << setBypass(Variable(std::monostate{}, Parameter{2501, 0})) << vel50Kind << -1;
        // Only 0 means inactive; testing for "not 1" would let this state through.
        QTest::newRow("bypass state 2: not known") << setBypass(integer(2)) << vel50Kind << -1;
        QTest::newRow("bypass state missing on a type that carries it")
            << Change([](VentilationUnit &u) { static_cast<Vel50 &>(u).bypassState.reset(); }) << vel50Kind
            << -1;
        // ratioRule() sets hasBypass on a Vel30, and this change takes it back. Without a bypass
        // no state is needed.
        QTest::newRow("Vel30 without a bypass counts as inactive")
            << Change([](VentilationUnit &u) { u.hasBypass = false; }) << int(VentilationUnitKind::Vel30)
            << 66;
        QTest::newRow("Vel30 whose equipment names a bypass it does not report")
            << Change() << int(VentilationUnitKind::Vel30) << -1;

        // 20 - 15 is exactly 5, and the limit is inclusive; 3 / 5 gives 60 %. These values have
        // exact binary forms, so no rounding error blurs the limit.
        QTest::newRow("difference of exactly 5 K is enough") << Change([](VentilationUnit &u) {
            u.temperatureAirInletDevice = real(15.0);
            u.temperatureSupplyAir = real(18.0);
            u.temperatureExhaustAir = real(20.0);
        }) << vel50Kind << 60;
        // 20.0 - 15.1 = 4.9, just below the limit.
        QTest::newRow("difference of 4.9 K is too small")
            << Change([](VentilationUnit &u) { u.temperatureExhaustAir = real(20.0); }) << vel50Kind << -1;
        // The difference is 22 - 28 = -6. Taking its absolute value would pass the 5 K limit and
        // show -3 / -6 = 50 %, so the sign has to count.
        QTest::newRow("extract air colder than the entering air (summer)") << Change([](VentilationUnit &u) {
            u.temperatureAirInletDevice = real(28.0);
            u.temperatureSupplyAir = real(25.0);
            u.temperatureExhaustAir = real(22.0);
        }) << vel50Kind << -1;

        QTest::newRow("entering air missing")
            << Change([](VentilationUnit &u) { u.temperatureAirInletDevice.reset(); }) << vel50Kind << -1;
        QTest::newRow("supply air missing")
            << Change([](VentilationUnit &u) { u.temperatureSupplyAir.reset(); }) << vel50Kind << -1;
        // The optional stays set and only its content is cleared, so testing the optional for
        // presence is not enough.
        QTest::newRow("extract air without a value")
            << Change([](VentilationUnit &u) { u.temperatureExhaustAir->clearValue(); }) << vel50Kind << -1;
        QTest::newRow("a temperature that is no number")
            << Change([](VentilationUnit &u) { u.temperatureSupplyAir = text("n/a"); }) << vel50Kind << -1;

        // The division must be done in floating point: 5 / 8 in whole numbers is 0. The half in
        // 62.5 rounds up.
        QTest::newRow("whole numbers: 5 / 8 = 62.5 % rounds up") << Change([](VentilationUnit &u) {
            u.temperatureAirInletDevice = integer(10);
            u.temperatureSupplyAir = integer(15);
            u.temperatureExhaustAir = integer(18);
        }) << vel50Kind << 63;
        // A leading blank and a decimal comma must both be understood for the usual 66 to come
        // out.
        QTest::newRow("texts with point and comma") << Change([](VentilationUnit &u) {
            u.temperatureAirInletDevice = text(" 15.1");
            u.temperatureSupplyAir = text("19,9");
            u.temperatureExhaustAir = text("22.4");
        }) << vel50Kind << 66;

        // 14.9 / 7.3 would be about 204 %.
        QTest::newRow("supply warmer than extract (post-heater) clamps to 100 %")
            << Change([](VentilationUnit &u) { u.temperatureSupplyAir = real(30.0); }) << vel50Kind << 100;
        // -3.1 / 7.3 would be about -42 %. The clamped 0 is a real result and keeps the row
        // visible, unlike a missing one.
        QTest::newRow("supply colder than entering (defrost) clamps to 0 %")
            << Change([](VentilationUnit &u) { u.temperatureSupplyAir = real(12.0); }) << vel50Kind << 0;
        // -0.04 / 10 is -0.4 %. The sign must be gone after rounding, since the page's text is
        // compared with "0 %".
        QTest::newRow("-0.4 % rounds to 0 %, not -0") << Change([](VentilationUnit &u) {
            u.temperatureAirInletDevice = real(10.0);
            u.temperatureSupplyAir = real(9.96);
            u.temperatureExhaustAir = real(20.0);
        }) << vel50Kind << 0;
        // Infinity passes the 5 K limit, and 4.8 divided by it is 0, so without a check for finite
        // values the page would show 0 %.
        QTest::newRow("an infinite temperature is no value") << Change([](VentilationUnit &u) {
            u.temperatureExhaustAir = real(std::numeric_limits<double>::infinity());
        }) << vel50Kind << -1;
    }
    void ratioRule() {
        QFETCH(Change, change);
        QFETCH(int, kind);
        QFETCH(int, expected);
        auto unit = vel50();
        // Another kind needs an object of its own type, so the temperatures are copied over. It
        // gets hasBypass but no bypass state; the rows using this path do not touch Vel50's field.
        if (VentilationUnitKind(kind) != VentilationUnitKind::Vel50) {
            auto other = makeVentilationUnit(VentilationUnitKind(kind));
            other->hasBypass = true;
            other->temperatureAirInletDevice = unit->temperatureAirInletDevice;
            other->temperatureSupplyAir = unit->temperatureSupplyAir;
            other->temperatureExhaustAir = unit->temperatureExhaustAir;
            unit = other;
        }
        if (change)
            change(*unit);
        const std::optional<int> percent = efficiencyPercent(*unit);
        // A missing result becomes the table's -1, which no clamped percentage can be, so it stays
        // distinct from a real 0.
        QCOMPARE(percent.value_or(-1), expected);

        // The current values page shows the row exactly then, for standard and expert users.
        for (const bool expert : {false, true}) {
            const QList<unitpages::ValueRow> rows = unitpages::valueRows(*unit, expert);
            const auto row = std::find_if(rows.begin(), rows.end(), [](const unitpages::ValueRow &r) {
                return r.id == "heatRecovery";
            });
            // The row exists exactly when there is a percentage, and 0 counts as one.
            QCOMPARE(row != rows.end(), expected >= 0);
            if (row != rows.end()) {
                QCOMPARE(row->label, QStringLiteral("Wärmerückgewinnung:"));
                QCOMPARE(row->value, QString::number(expected) + QStringLiteral(" %"));
                // The tooltip has to name both conditions that can hide the row: the 5 K
                // difference and the bypass.
                QVERIFY(row->tooltip.contains(QStringLiteral("5 K")));
                QVERIFY(row->tooltip.contains(QStringLiteral("Bypass")));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestHeatRecovery)
#include "tst_heat_recovery.moc"
