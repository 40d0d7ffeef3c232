// The heat-recovery row of the current values page in the real app against the
// simulator's demo world: present with the ratio for units whose three temperatures and
// bypass allow it, absent (not "0 %") otherwise, and gone once the unit reports its
// bypass active; pictures at 1280×720 and 1920×1080.

#include "unit_pages_ui.h"

#include "current_values_presenter.h"

using namespace uitest;

class TestUiHeatRecovery : public QObject {
    Q_OBJECT

    TestApp m_app;
    velsim::Simulator &m_sim = m_app.sim;

    AppWindow &window() { return m_app.window(); }

    CurrentValuesPresenter *open(qint64 guid, int mode) {
        AppWindow &w = window();
        m_app.signIn(QStringLiteral("demo@vel.example"), mode, QStringLiteral("/HomePage"));
        w.state().units()->openVentilationUnit(guid, QStringLiteral("/CurrentValuesPage"));
        if (!w.waitForPage(QStringLiteral("/CurrentValuesPage")))
            qWarning("the current values page did not open");
        CurrentValuesPresenter *values = nullptr;
        if (!QTest::qWaitFor([&] {
                values = newestOwned<CurrentValuesPresenter>(w);
                return values && findVisible(w, QStringLiteral("lastUpdateRow"));
            }))
            qWarning("the current values page did not show its rows");
        return values;
    }
    QString rowValue() {
        QQuickItem *row = findVisible(window(), QStringLiteral("row_heatRecovery"));
        return row ? row->property("valueText").toString() : QString();
    }

private slots:
    void initTestCase() {
        // The demo world with its temperatures held still (no swinging values, the bypass
        // state as set), so that the ratios are known.
        QVERIFY(m_app.start({.worldSettings = {{"liveData", false}}}));
    }
    void cleanupTestCase() { m_app.stop(); }

    void rowByUnit_data() {
        QTest::addColumn<qint64>("guid");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("value"); // empty: no row
        // Entering 15.1, supply 19.9, extract 22.4 °C, bypass inactive: 4.8 / 7.3.
        QTest::newRow("Vel50 Wohnzimmer, standard user") << qint64(10101) << 0 << "66 %";
        QTest::newRow("Vel50 Wohnzimmer, expert") << qint64(10101) << 1 << "66 %";
        // A Vel30 without bypass: 3.2 / 7.4.
        QTest::newRow("Vel30 Küche") << qint64(10103) << 0 << "43 %";
        // Extract air only 3.6 K above the entering air.
        QTest::newRow("Vel20 Schlafzimmer, small difference") << qint64(10104) << 1 << "";
        // Extract air colder than the entering air.
        QTest::newRow("Vel50 Keller") << qint64(10106) << 1 << "";
    }
    void rowByUnit() {
        QFETCH(qint64, guid);
        QFETCH(int, mode);
        QFETCH(QString, value);
        QVERIFY(open(guid, mode));
        QCOMPARE(rowValue(), value);
        QCOMPARE(showsText(window(), QStringLiteral("Wärmerückgewinnung:")), !value.isEmpty());
        QVERIFY(!showsText(window(), QStringLiteral("0 %")));
    }

    // The tooltip says how the value is computed; an active bypass takes the row away.
    void tooltipAndBypass() {
        AppWindow &w = window();
        CurrentValuesPresenter *values = open(10101, 1);
        QVERIFY(values);
        QQuickItem *row = findVisible(w, QStringLiteral("row_heatRecovery"));
        QVERIFY(row);
        const QString tooltip = row->property("tooltipText").toString();
        QVERIFY(tooltip.contains(
            QStringLiteral("(Zuluft − Lufteintritt Gerät) ÷ (Abluft − Lufteintritt Gerät)")));
        QVERIFY(tooltip.contains(QStringLiteral("Bypass inaktiv")));
        QVERIFY(settleWithGauges(w)); // the gauges' animations
        w.saveScreen(QStringLiteral("values_heat_recovery_1280"));
        QVERIFY(w.resizeTo(QSize(1920, 1080)));
        w.saveScreen(QStringLiteral("values_heat_recovery_1920"));
        w.window().resize(1280, 720);

        QString error;
        QVERIFY2(m_sim.setUnitParameter(10101, QStringLiteral("BypassZustand"), 1, &error),
                 qPrintable(error));
        values->refreshNow();
        QTRY_VERIFY_WITH_TIMEOUT(!w.state().core().isLoading() &&
                                     findVisible(w, QStringLiteral("row_bypass")) &&
                                     findVisible(w, QStringLiteral("row_bypass"))->property("valueText") ==
                                         QStringLiteral("Aktiv"),
                                 10000);
        QCOMPARE(findVisible(w, QStringLiteral("row_heatRecovery")), nullptr);
        QVERIFY(!showsText(w, QStringLiteral("Wärmerückgewinnung:")));
        QVERIFY2(m_sim.setUnitParameter(10101, QStringLiteral("BypassZustand"), 0, &error),
                 qPrintable(error));
    }
};

QTEST_MAIN(TestUiHeatRecovery)
#include "tst_ui_heat_recovery.moc"
