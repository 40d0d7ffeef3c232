#pragma once

#include "page_rules/filter_planner.h"
#include "state_presenter.h"

#include <QAbstractListModel>
#include <QSet>
#include <QStringList>
#include <QUrl>

namespace QCoro {
template <typename T> class Task;
}

// The planner's rows as a list model: one unit each, in the planner's order, with the
// page's own selection.
class FilterPlannerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        GuidRole = Qt::UserRole + 1,
        NameRole,
        RemainingTextRole,
        FilterLifeTextRole,
        DueDateTextRole,
        DueSoonRole,
        KnownRole,
        SelectedRole,
    };

    explicit FilterPlannerModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // New entries: values of the same units in the same order change in place; another
    // order resets the model.
    void setEntries(QList<filterplanner::Entry> entries);
    const QList<filterplanner::Entry> &entries() const { return m_entries; }
    void setSelected(const QSet<qint64> *selected) { m_selected = selected; }
    void selectionChanged(qint64 guid);

private:
    QList<filterplanner::Entry> m_entries;
    const QSet<qint64> *m_selected = nullptr;
};

// The filter planner page: when each unit's filter is due, the calendar export and the
// filter change confirmed for one unit or for the units picked on the page.
class FilterPlannerPresenter : public StatePresenter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FilterPlannerModel *rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int dueSoonCount READ dueSoonCount NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    // The caption of the button that confirms the filter change of the picked rows.
    Q_PROPERTY(QString confirmSelectedText READ confirmSelectedText NOTIFY selectionChanged)
    // The column heads: unit, remaining filter life, filter life, due date.
    Q_PROPERTY(QStringList headTexts READ headTexts CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // This page's filter change runs: its progress shows unit by unit.
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QUrl exportFolder READ exportFolder CONSTANT)
    // The file the save dialog offers: the calendar's name in the export folder.
    Q_PROPERTY(QUrl exportFileUrl READ exportFileUrl CONSTANT)

public:
    explicit FilterPlannerPresenter(QObject *parent = nullptr);
    ~FilterPlannerPresenter() override;

    FilterPlannerModel *rows() const { return m_rows; }
    int count() const { return int(m_rows->entries().size()); }
    int dueSoonCount() const;
    int selectedCount() const { return int(m_selected.size()); }
    QString confirmSelectedText() const;
    QStringList headTexts() const;
    bool loading() const;
    bool showsProgress() const;
    QString summary() const;
    QUrl exportFolder() const;
    QString exportFileName() const { return QStringLiteral("Filterwechsel.ics"); }
    QUrl exportFileUrl() const;

    // Rows with a due date can be picked for a filter change confirmed together.
    Q_INVOKABLE void toggleSelected(qint64 guid);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE bool isSelected(qint64 guid) const { return m_selected.contains(guid); }
    // "Filterwechsel bestätigen" of a row, and of the picked rows: the confirmation, then
    // the settings family's filter change for exactly these units.
    Q_INVOKABLE void confirmFilterChange(qint64 guid);
    Q_INVOKABLE void confirmSelected();
    void askFilterChange(QList<qint64> guids);

    // The calendar of the rows shown now.
    QByteArray calendarData() const;
    // Writes it to the file chosen in the save dialog; a failure is shown in a dialog.
    Q_INVOKABLE bool exportCalendar(const QUrl &file);

signals:
    void selectionChanged();

protected:
    void stateChanged() override;

private:
    void refreshEntries();
    QCoro::Task<void> runFilterChange(QList<qint64> guids);

    FilterPlannerModel *m_rows;
    QSet<qint64> m_selected;
    bool m_changeRunning = false;
};
