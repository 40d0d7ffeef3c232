// The current values page in the real app against the simulator's demo world: a unit of
// each type for a standard and an expert user, the 1000-pixel rule for the fan gauges,
// the banners opening their pages, the refresh period with F5 and the page closing, the
// time program rows and a unit that needs a firmware update; pictures of each.

#include "unit_pages_ui.h"

#include "change_notifier/programs_part.h"
#include "current_values_presenter.h"

#include <QApplication>
#include <QPointer>

using namespace uitest;

namespace {

// Counts only requests whose whole path equals the unit's snapshot address, from the start of the
// simulator's record. A caller that wants the reloads of one step must clear the record first, or
// the load made by opening the page counts too.
int snapshotsOf(const velsim::Simulator &sim, int guid) {
    int count = 0;
    for (const velsim::RecordedRequest &request : sim.requests()) {
        if (request.path == "/api/Snapshot/" + QByteArray::number(guid))
            ++count;
    }
    return count;
}

} // namespace

class TestUiCurrentValues : public QObject {
    Q_OBJECT

    TestApp m_app;
    // Bound to a member of m_app, so m_app must stay declared before it: members are initialized
    // in the order of their declaration.
    velsim::Simulator &m_sim = m_app.sim;

    AppWindow &window() { return m_app.window(); }

    // Opens the unit's page from the home page, as a card tap does.
    CurrentValuesPresenter *open(int guid, int mode, QSize size = QSize(1280, 720)) {
        AppWindow &w = window();
        w.window().resize(size);
        m_app.signIn(QStringLiteral("demo@vel.example"), mode, QStringLiteral("/HomePage"));
        w.state().units()->openVentilationUnit(guid, QStringLiteral("/CurrentValuesPage"));
        if (!w.waitForPage(QStringLiteral("/CurrentValuesPage")))
            qWarning("the current values page did not open");
        CurrentValuesPresenter *values = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            values = newestOwned<CurrentValuesPresenter>(w);
            return values && (findVisible(w, QStringLiteral("lastUpdateRow")) ||
                              findVisible(w, QStringLiteral("updateNecessaryMessage")));
        });
        if (!shown)
            qWarning("the current values page did not show its rows");
        if (!settleWithGauges(w)) // the gauges' animations and the pictures
            qWarning("the current values page did not settle");
        return values;
    }

private slots:
    void initTestCase() { QVERIFY(m_app.start()); }
    void cleanupTestCase() { m_app.stop(); }

    void unitOfEachType_data() {
        QTest::addColumn<int>("guid");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("rows");
        const QStringList standard{"row_operationMode", "row_ventilationLevel", "row_remainingFilterLife"};
        QTest::newRow("Vel50, standard") << 10101 << "vel50" << 0 << standard;
        QTest::newRow("Vel50, expert")
            << 10101 << "vel50" << 1 << QStringList{"row_operationMode", "row_ventilationLevel",
                                                    "row_filterLife",    "row_remainingFilterLife",
                                                    "row_bypass",        "row_timeProgram",
                                                    "row_airDamper"};
        QTest::newRow("Vel30, standard") << 10103 << "vel30" << 0 << standard;
        QTest::newRow("Vel30, expert") << 10103 << "vel30" << 1
                                       << QStringList{"row_operationMode", "row_ventilationLevel",
                                                      "row_filterLife", "row_remainingFilterLife"};
        QTest::newRow("Vel20, standard") << 10104 << "vel20" << 0 << standard;
        QTest::newRow("Vel20, expert") << 10104 << "vel20" << 1
                                       << QStringList{"row_operationMode", "row_ventilationLevel",
                                                      "row_filterLife", "row_remainingFilterLife"};
        QTest::newRow("VelOra, standard") << 10105 << "velora" << 0 << standard;
        QTest::newRow("VelOra, expert")
            << 10105 << "velora" << 1
            << QStringList{"row_operationMode",       "row_ventilationLevel", "row_filterLife",
                           "row_remainingFilterLife", "row_bypass",           "row_airDamper"};
    }
    void unitOfEachType() {
        QFETCH(int, guid);
        QFETCH(QString, type);
        QFETCH(int, mode);
        QFETCH(QStringList, rows);
        AppWindow &w = window();
        CurrentValuesPresenter *values = open(guid, mode);
        QVERIFY(values);
        QStringList shown;
        for (const QString &row : QStringList{"row_operationMode", "row_ventilationLevel", "row_filterLife",
                                              "row_remainingFilterLife", "row_bypass", "row_pauseRemaining",
                                              "row_intensiveRemaining", "row_timeProgram", "row_airDamper"}) {
            if (findVisible(w, row))
                shown << row;
        }
        QCOMPARE(shown, rows);
        QVERIFY(showsText(w, QStringLiteral("Betriebsart:")));
        QVERIFY(showsText(w, QStringLiteral("Temperaturen:")));
        QCOMPARE(findVisible(w, QStringLiteral("fanGauge_supplyAir")) != nullptr, mode == 1);
        QCOMPARE(w.visibleTexts().filter(QStringLiteral(" rpm")).size(), mode == 1 ? 2 : 0);
        // The title is the unit's name; the identity and the last update are shown.
        QCOMPARE(values->title(), w.state().core().currentVentilationUnit()->nameLueftung->toText());
        QVERIFY(showsTextContaining(w, QStringLiteral("Zuletzt aktualisiert am")));
        // The chart: a column per measuring point, the value axis labelled in whole degrees.
        QQuickItem *chart = findVisible(w, QStringLiteral("temperatureChart"));
        QVERIFY(chart);
        QCOMPARE(chart->property("labels").toStringList(), values->temperatureLabels());
        QVariant axisLabels;
        QVERIFY(QMetaObject::invokeMethod(chart, "axisLabels", Q_RETURN_ARG(QVariant, axisLabels)));
        QStringList expectedLabels;
        for (const QVariant &tick : values->axisTicks())
            expectedLabels << tick.toMap().value(QStringLiteral("label")).toString();
        QVERIFY(expectedLabels.contains(QStringLiteral("0°C")));
        QCOMPARE(axisLabels.toStringList(), expectedLabels);
        w.saveScreen(QStringLiteral("values_%1_%2_1280").arg(type, mode == 1 ? "expert" : "standard"));
        if (mode == 1) {
            QVERIFY(w.resizeTo(QSize(1920, 1080)));
            w.saveScreen(QStringLiteral("values_%1_expert_1920").arg(type));
        }
    }

    // Experts see the fan gauges in the gauge row of a window wider than 1000 pixels and
    // in their own row under the chart otherwise, exactly 1000 included.
    void fanGaugesByWindowWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("ownRow");
        // At 800 the axis would cut "Lufteintritt Gerät"; the labels turn instead.
        QTest::addColumn<bool>("labelsTurned");
        QTest::newRow("1280") << 1280 << false << false;
        QTest::newRow("1000") << 1000 << true << false;
        QTest::newRow("900") << 900 << true << false;
        QTest::newRow("800") << 800 << true << true; // the smallest window, 800×600
    }
    void fanGaugesByWindowWidth() {
        QFETCH(int, width);
        QFETCH(bool, ownRow);
        QFETCH(bool, labelsTurned);
        AppWindow &w = window();
        open(10101, 1, QSize(width, width == 800 ? 600 : 720));
        QQuickItem *fanRow = findNewest(w, QStringLiteral("fanRow"));
        QVERIFY(fanRow);
        QTRY_COMPARE(fanRow->isVisible(), ownRow);
        QVERIFY(findVisible(w, QStringLiteral("fanGauge_supplyAir")));
        QQuickItem *chart = findNewest(w, QStringLiteral("temperatureChart"));
        QVERIFY(chart);
        QTRY_COMPARE(chart->property("labelsTurned").toBool(), labelsTurned);
        if (width <= 900) {
            QQuickItem *scroller = findNewest(w, QStringLiteral("currentValuesScroller"));
            scroller->setProperty("contentY", 560);
            QVERIFY(settleWithGauges(w));
            w.saveScreen(QStringLiteral("values_vel50_expert_%1_scrolled").arg(width));
            scroller->setProperty("contentY",
                                  scroller->property("contentHeight").toReal() - scroller->height());
            QVERIFY(settleWithGauges(w));
            w.saveScreen(QStringLiteral("values_vel50_expert_%1_bottom").arg(width));
        }
    }

    void bannersOpenTheirPages_data() {
        QTest::addColumn<int>("guid");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("content"); // a text of the page opened
        QTest::newRow("filter message") << 10104 << "banner_filterMessage"
                                        << "/FilterMessagePage"
                                        << "Filterkauf";
        QTest::newRow("device error") << 10105 << "banner_deviceError"
                                      << "/DeviceErrorPage"
                                      << "Fehler 6.1";
        QTest::newRow("data not up to date") << 10106 << "banner_dataNotUpToDate"
                                             << "/DataNotUpToDatePage"
                                             << "Mögliche Fehlerursachen";
    }
    void bannersOpenTheirPages() {
        QFETCH(int, guid);
        QFETCH(QString, banner);
        QFETCH(QString, route);
        QFETCH(QString, content);
        AppWindow &w = window();
        open(guid, 0);
        QQuickItem *item = findVisible(w, banner);
        QVERIFY(item);
        w.saveScreen(QStringLiteral("values_%1").arg(banner));
        click(w, item);
        QTRY_COMPARE(w.navigator().routes().last(), route);
        QVERIFY(w.waitForPage(route));
        QTRY_VERIFY2(showsText(w, content), qPrintable(content));
    }

    // The period is the unit's update rate rounded (2.5 minutes: 3); F5 reloads at once;
    // closing the page ends the refresh.
    void refreshPeriodF5AndClosing() {
        AppWindow &w = window();
        QPointer<CurrentValuesPresenter> values = open(10108, 0);
        QVERIFY(values);
        QCOMPARE(values->refreshPeriodMinutes(), 3);
        QVERIFY(values->refreshRunning());

        // The unit renamed meanwhile: the page shows what each reload read.
        m_sim.clearRequests();
        QVERIFY(m_sim.setUnitParameter(10108, QStringLiteral("NameLueftung"), "Dachboden"));
        QTest::keyClick(&w.window(), Qt::Key_F5);
        QTRY_COMPARE(snapshotsOf(m_sim, 10108), 1);
        QTRY_VERIFY(!w.state().isLoading());
        QTRY_VERIFY(showsText(w, QStringLiteral("Dachboden")));
        // The last-update row does the same.
        QVERIFY(m_sim.setUnitParameter(10108, QStringLiteral("NameLueftung"), "Dachgeschoß"));
        scrollIntoView(findVisible(w, QStringLiteral("currentValuesScroller")),
                       findVisible(w, QStringLiteral("lastUpdateRow")));
        click(w, findVisible(w, QStringLiteral("lastUpdateRow")));
        QTRY_COMPARE(snapshotsOf(m_sim, 10108), 2);
        QTRY_VERIFY(showsText(w, QStringLiteral("Dachgeschoß")));
        QVERIFY(!showsText(w, QStringLiteral("Dachboden")));

        w.navigator().maybePop();
        QTRY_VERIFY(values.isNull());
    }

    void timeProgramRowOpensTheWeekdayPageForDisplay() {
        AppWindow &w = window();
        open(10101, 1);
        click(w, findVisible(w, QStringLiteral("row_timeProgram")));
        QTRY_COMPARE(w.navigator().routes().last(), QStringLiteral("TimeSwitchWeekdayPage"));
        QCOMPARE(w.navigator().top()->argument().toMap().value(QStringLiteral("editable")), QVariant(false));
        QCOMPARE(w.state().programs()->isVentilationTimeProgram(), std::optional<bool>(true));
        QVERIFY(w.waitForPage(QStringLiteral("TimeSwitchWeekdayPage")));
        QTRY_VERIFY(showsText(w, QStringLiteral("Anzeige Schaltuhr")));
        QVERIFY(showsText(w, QStringLiteral("Montag")));
    }

    void unitNeedingAFirmwareUpdate() {
        AppWindow &w = window();
        CurrentValuesPresenter *values = open(10102, 1);
        QVERIFY(values->updateNecessary());
        QVERIFY(showsTextContaining(
            w, QStringLiteral("Es ist ein Firmware Update auf der Steuerung/Bedienteil")));
        QVERIFY(showsText(w, QStringLiteral("Vel-RT / V1.26 / VRT10102")));
        // The heading of the normal rows must be missing, so the message takes their place and is
        // not merely added to them.
        QVERIFY(!showsText(w, QStringLiteral("Betriebsart:")));
        QQuickItem *settings = findVisible(w, QStringLiteral("settingsButton"));
        QVERIFY(settings);
        QVERIFY(settings->isEnabled()); // a Vel50 on V1.26 is read completely
        w.saveScreen(QStringLiteral("values_update_necessary"));
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUiCurrentValues)
#include "tst_ui_current_values.moc"
