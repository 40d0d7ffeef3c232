#pragma once

#include "page_rules/unit_page_texts.h"
#include "state_presenter.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The value rows of the current values page as a list model. A refresh that keeps the same
// rows only updates the values that changed, so the page never rebuilds its rows for it.
class NavEntry;

class CurrentValueRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { IdRole = Qt::UserRole + 1, LabelRole, TooltipRole, ValueRole, ActionRole };

    explicit CurrentValueRowsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<unitpages::ValueRow> rows);
    const QList<unitpages::ValueRow> &rows() const { return m_rows; }

private:
    QList<unitpages::ValueRow> m_rows;
};

// What the current values page shows of the open unit, and its refresh timer. The page
// creates one, tells it the window width and its stack entry, and starts the refresh when
// it opens; the timer stops when the page (and with it this object) goes. The refresh
// runs only while the page is the top page: under the settings and time switch pages a
// reload would replace the unit while the user edits it.
class CurrentValuesPresenter : public StatePresenter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(bool wideWindow READ wideWindow NOTIFY windowWidthChanged)
    Q_PROPERTY(QObject *navEntry READ navEntry WRITE setNavEntry NOTIFY refreshChanged)

    Q_PROPERTY(bool hasUnit READ hasUnit NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool updateNecessary READ updateNecessary NOTIFY changed)
    Q_PROPERTY(bool isSupported READ isSupported NOTIFY changed)
    Q_PROPERTY(bool expert READ expert NOTIFY changed)
    Q_PROPERTY(CurrentValueRowsModel *rows READ rows CONSTANT)

    Q_PROPERTY(bool sensorGap READ sensorGap NOTIFY changed)
    Q_PROPERTY(bool showVocGauge READ showVocGauge NOTIFY changed)
    Q_PROPERTY(double vocValue READ vocValue NOTIFY changed)
    Q_PROPERTY(QString vocText READ vocText NOTIFY changed)
    Q_PROPERTY(bool showHumidityGauge READ showHumidityGauge NOTIFY changed)
    Q_PROPERTY(double humidityValue READ humidityValue NOTIFY changed)
    Q_PROPERTY(QString humidityText READ humidityText NOTIFY changed)
    Q_PROPERTY(bool gaugesSpread READ gaugesSpread NOTIFY changed)
    Q_PROPERTY(bool fanGaugesInGaugeRow READ fanGaugesInGaugeRow NOTIFY changed)
    Q_PROPERTY(bool fanGaugesInOwnRow READ fanGaugesInOwnRow NOTIFY changed)
    Q_PROPERTY(double supplyFanSpeed READ supplyFanSpeed NOTIFY changed)
    Q_PROPERTY(double exhaustFanSpeed READ exhaustFanSpeed NOTIFY changed)

    Q_PROPERTY(QStringList temperatureLabels READ temperatureLabels NOTIFY changed)
    Q_PROPERTY(QVariantList temperatureValues READ temperatureValues NOTIFY changed)
    Q_PROPERTY(double axisMinimum READ axisMinimum NOTIFY changed)
    Q_PROPERTY(double axisMaximum READ axisMaximum NOTIFY changed)
    // [{ "value", "label" }] for the value axis.
    Q_PROPERTY(QVariantList axisTicks READ axisTicks NOTIFY changed)

    Q_PROPERTY(QStringList identityLines READ identityLines NOTIFY changed)
    Q_PROPERTY(QString lastUpdateTime READ lastUpdateTime NOTIFY changed)

    Q_PROPERTY(int refreshPeriodMinutes READ refreshPeriodMinutes NOTIFY refreshChanged)
    Q_PROPERTY(bool refreshRunning READ refreshRunning NOTIFY refreshChanged)

public:
    explicit CurrentValuesPresenter(QObject *parent = nullptr);
    ~CurrentValuesPresenter() override;

    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    bool wideWindow() const { return unitpages::isWideWindow(m_windowWidth); }
    QObject *navEntry() const;
    // The page's stack entry; without one the page counts as the top page.
    void setNavEntry(QObject *entry);

    bool hasUnit() const { return m_shown.hasUnit; }
    const QString &title() const { return m_shown.title; }
    bool updateNecessary() const { return m_shown.updateNecessary; }
    bool isSupported() const { return m_shown.isSupported; }
    bool expert() const { return m_shown.expert; }
    CurrentValueRowsModel *rows() const { return m_rows; }

    bool sensorGap() const { return m_shown.showVocGauge || m_shown.showHumidityGauge; }
    bool showVocGauge() const { return m_shown.showVocGauge; }
    double vocValue() const { return m_shown.vocValue; }
    QString vocText() const { return unitpages::circleGaugeText(m_shown.vocValue, QStringLiteral("ppm")); }
    bool showHumidityGauge() const { return m_shown.showHumidityGauge; }
    double humidityValue() const { return m_shown.humidityValue; }
    QString humidityText() const {
        return unitpages::circleGaugeText(m_shown.humidityValue, QStringLiteral("%"));
    }
    bool gaugesSpread() const { return m_shown.showVocGauge && m_shown.showHumidityGauge; }
    bool fanGaugesInGaugeRow() const;
    bool fanGaugesInOwnRow() const;
    double supplyFanSpeed() const { return m_shown.supplyFanSpeed; }
    double exhaustFanSpeed() const { return m_shown.exhaustFanSpeed; }

    QStringList temperatureLabels() const;
    QVariantList temperatureValues() const;
    double axisMinimum() const { return unitpages::temperatureAxisMinimum(m_shown.columns); }
    double axisMaximum() const { return unitpages::temperatureAxisMaximum(m_shown.columns); }
    QVariantList axisTicks() const;

    const QStringList &identityLines() const { return m_shown.identityLines; }
    const QString &lastUpdateTime() const { return m_shown.lastUpdateTime; }

    int refreshPeriodMinutes() const { return m_refreshPeriodMinutes; }
    bool refreshRunning() const { return m_refreshTimer.isActive(); }
    // The timer's interval: the period in minutes, shortened in tests by the delay scale.
    int refreshIntervalMs() const { return m_refreshTimer.interval(); }

    // Starts the periodic refresh with the open unit's period (fixed from now on); it
    // pauses while another page lies over this one and goes on when it is on top again.
    Q_INVOKABLE void startRefresh();
    Q_INVOKABLE void stopRefresh();
    // Reloads the open unit now (the last-update row, the reload button, F5). Skipped while
    // another operation shows its loading display.
    Q_INVOKABLE void refreshNow();
    // The settings button: the settings page for the open unit alone.
    Q_INVOKABLE void openSettings();
    // The time program rows: "ventilationProgram" or "damperProgram". The weekday page in
    // display mode, or the load error dialog when the program could not be loaded.
    Q_INVOKABLE void openTimeProgram(const QString &action);
    Q_INVOKABLE bool categoryLabelsCollide(const QVariantList &labelWidths, double plotWidth) const;
    // Gives the chart's bar set its columns' shading (light blue at the foot, red at the top).
    Q_INVOKABLE void shadeColumns(QObject *barSet) const;

signals:
    void windowWidthChanged();
    void refreshChanged();

protected:
    void stateChanged() override;

private:
    void tick();
    // Runs the timer exactly while the refresh is wanted and the page is on top.
    void followStack();
    bool isTopPage() const;

    CurrentValueRowsModel *m_rows;
    QTimer m_refreshTimer;
    bool m_refreshWanted = false;
    QPointer<NavEntry> m_entry;
    QMetaObject::Connection m_stackConnection;
    int m_refreshPeriodMinutes = 0;
    double m_windowWidth = 0;

    // What the page shows of the unit; replaced as a whole when it differs.
    struct Shown {
        bool hasUnit = false;
        QString title;
        bool updateNecessary = false;
        bool isSupported = false;
        bool expert = false;
        bool showVocGauge = false;
        double vocValue = 0;
        bool showHumidityGauge = false;
        double humidityValue = 0;
        double supplyFanSpeed = 0;
        double exhaustFanSpeed = 0;
        QList<unitpages::TemperatureColumn> columns;
        QStringList identityLines;
        QString lastUpdateTime;
        friend bool operator==(const Shown &, const Shown &) = default;
    };
    Shown m_shown;
};
