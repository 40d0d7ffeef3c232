/*
 * Feeds the filter planner page with one row per unit and carries out what the user does there. A
 * state change runs through stateChanged() to refreshEntries(), which fills the row model from the
 * state's units, prunes the selection and then lets the page read its counts and texts again. The
 * presenter holds the picked guids in one set, which the model reads through a pointer to answer
 * its selected role. Both confirm methods meet in askFilterChange(), whose dialog starts the
 * coroutine runFilterChange(). The calendar export is built from the same rows.
 */
#include "filter_planner_presenter.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/command_progress_model.h"
#include "change_notifier/commands_part.h"
#include "generated/intl/l10n.h"
#include "navigation/logging.h"
#include "navigation/vel_show_dialog.h"
#include "platform/task_guard.h"

#include <QDir>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

// --- rows -------------------------------------------------------------------------------------

FilterPlannerModel::FilterPlannerModel(QObject *parent)
    : QAbstractListModel(parent) {}

int FilterPlannerModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FilterPlannerModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const filterplanner::Entry &entry = m_entries.at(index.row());
    switch (role) {
    case GuidRole:
        return entry.guid;
    case NameRole:
        return entry.name;
    // The three texts are worked out from the entry on each read, so the model stores only
    // entries.
    case RemainingTextRole:
        return filterplanner::remainingText(entry);
    case FilterLifeTextRole:
        return filterplanner::filterLifeText(entry);
    case DueDateTextRole:
        return filterplanner::dueDateText(entry);
    case DueSoonRole:
        return entry.dueSoon;
    case KnownRole:
        return entry.known();
    case SelectedRole:
        // Without a set from setSelected() every row reads as not selected.
        return m_selected && m_selected->contains(entry.guid);
    default:
        return {};
    }
}

QHash<int, QByteArray> FilterPlannerModel::roleNames() const {
    return {{GuidRole, "guid"},
            {NameRole, "name"},
            {RemainingTextRole, "remainingText"},
            {FilterLifeTextRole, "filterLifeText"},
            {DueDateTextRole, "dueDateText"},
            {DueSoonRole, "dueSoon"},
            {KnownRole, "known"},
            {SelectedRole, "selected"}};
}

void FilterPlannerModel::setEntries(QList<filterplanner::Entry> entries) {
    // The four-iterator std::equal also compares the lengths, so an added or removed unit counts
    // as a difference. Guids 1, 2 becoming 2, 1 reset the model; 1, 2 staying 1, 2 with a new due
    // date does not.
    const bool sameUnits = std::equal(entries.begin(), entries.end(), m_entries.begin(), m_entries.end(),
                                      [](const auto &a, const auto &b) { return a.guid == b.guid; });
    if (!sameUnits) {
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
        return;
    }
    // Both lists have the same length and guid order here, so one index addresses the same unit in
    // both.
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i) == m_entries.at(i))
            continue;
        m_entries[i] = entries.at(i);
        // No role list is given, which tells views that every role may have changed: several texts
        // depend on one entry.
        emit dataChanged(index(i), index(i));
    }
}

// The shared set must be changed before this call, because views read the selected role again in
// answer to the signal. A guid without a row does nothing.
void FilterPlannerModel::selectionChanged(qint64 guid) {
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).guid == guid)
            emit dataChanged(index(i), index(i), {SelectedRole});
    }
}

// --- presenter --------------------------------------------------------------------------------

FilterPlannerPresenter::FilterPlannerPresenter(QObject *parent)
    : StatePresenter(parent)
    , m_rows(new FilterPlannerModel(this)) {
    // The model gets the set before follow(), so it can answer the selected role from the first
    // rows on.
    m_rows->setSelected(&m_selected);
    follow();
}

FilterPlannerPresenter::~FilterPlannerPresenter() = default;

void FilterPlannerPresenter::stateChanged() {
    // The rows come first: the count, the due-soon count and the summary are all read from them
    // once changed() is emitted.
    refreshEntries();
    emit changed();
}

void FilterPlannerPresenter::refreshEntries() {
    const StateCore *state = coreOrNull();
    if (!m_rows)
        return;
    if (!state) {
        m_rows->setEntries({});
        return;
    }
    // The model is filled before the selection is pruned, since the loop below reads the new
    // entries back from it.
    m_rows->setEntries(filterplanner::entries(state->units(), state->now().date()));
    // A unit that left the list, or whose due date is no longer known, leaves the selection.
    QSet<qint64> keep;
    for (const filterplanner::Entry &entry : m_rows->entries()) {
        if (entry.known() && m_selected.contains(entry.guid))
            keep.insert(entry.guid);
    }
    // With 1, 2 and 3 picked, unit 2 gone and unit 3 without a known due date, keep is {1} and the
    // signal goes out. An unchanged set stays silent.
    if (keep != m_selected) {
        m_selected = keep;
        emit selectionChanged();
    }
}

int FilterPlannerPresenter::dueSoonCount() const {
    const QList<filterplanner::Entry> &entries = m_rows->entries();
    return int(std::count_if(entries.begin(), entries.end(), [](const auto &e) { return e.dueSoon; }));
}

bool FilterPlannerPresenter::loading() const {
    return coreOrNull() && coreOrNull()->isLoading();
}

bool FilterPlannerPresenter::showsProgress() const {
    // Loading alone is not enough, as another operation may cause it; m_changeRunning ties the
    // display to this page's own change. It also waits until the progress list has a row.
    return m_changeRunning && loading() && provider() &&
           provider()->commands()->commandProgress()->rowCount() > 0;
}

QString FilterPlannerPresenter::summary() const {
    const int due = dueSoonCount();
    // One unit with nothing due gives "1 Gerät, kein Filterwechsel ..."; five units with two due
    // give "5 Geräte, davon 2 mit Filterwechsel ...". The 14 days are fixed text, while the number
    // comes from dueSoon.
    const QString units = count() == 1 ? QStringLiteral("1 Gerät") : QStringLiteral("%1 Geräte").arg(count());
    if (due == 0)
        return units + QStringLiteral(", kein Filterwechsel in den nächsten 14 Tagen");
    return units + QStringLiteral(", davon %1 mit Filterwechsel in den nächsten 14 Tagen").arg(due);
}

QString FilterPlannerPresenter::confirmSelectedText() const {
    return QStringLiteral("Filterwechsel bestätigen (%1)").arg(selectedCount());
}

QStringList FilterPlannerPresenter::headTexts() const {
    // The catalogue's labels of the values end in a colon; a column head goes without.
    const auto head = [](const char *key) {
        QString label = S::text(QLatin1String(key));
        // Only the first colon is removed; a label without one is returned unchanged.
        if (const qsizetype colon = label.indexOf(QLatin1Char(':')); colon >= 0)
            label.remove(colon, 1);
        return label;
    };
    return {QStringLiteral("Gerät"), head("remainingFilterLife"), head("filterLife"),
            QStringLiteral("Fällig am")};
}

QUrl FilterPlannerPresenter::exportFolder() const {
    // The documents folder, or the home folder where there is none (the dialog would start
    // in a folder the file cannot be written to).
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(QDir(documents).exists() ? documents : QDir::homePath());
}

QUrl FilterPlannerPresenter::exportFileUrl() const {
    return QUrl::fromLocalFile(QDir(exportFolder().toLocalFile()).filePath(exportFileName()));
}

void FilterPlannerPresenter::toggleSelected(qint64 guid) {
    const auto &entries = m_rows->entries();
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [guid](const auto &e) { return e.guid == guid; });
    if (entry == entries.end() || !entry->known())
        return;
    // QSet::remove() reports whether the guid was there, so a picked row is unpicked and only an
    // unpicked one is inserted.
    if (!m_selected.remove(guid))
        m_selected.insert(guid);
    m_rows->selectionChanged(guid);
    emit selectionChanged();
}

void FilterPlannerPresenter::clearSelection() {
    // The set is emptied before the rows are notified, so views that read again already find them
    // unselected. The old guids are kept to know which rows to notify.
    const QSet<qint64> old = std::exchange(m_selected, {});
    for (const qint64 guid : old)
        m_rows->selectionChanged(guid);
    if (!old.isEmpty())
        emit selectionChanged();
}

void FilterPlannerPresenter::confirmFilterChange(qint64 guid) {
    askFilterChange({guid});
}

void FilterPlannerPresenter::confirmSelected() {
    // In the planner's order, as the progress lists them.
    QList<qint64> guids;
    for (const filterplanner::Entry &entry : m_rows->entries()) {
        if (m_selected.contains(entry.guid))
            guids << entry.guid;
    }
    askFilterChange(guids);
}

void FilterPlannerPresenter::askFilterChange(QList<qint64> guids) {
    if (!provider() || loading())
        return;
    // The request is matched against the current rows, which drops units without a known due date
    // and puts names and guids in row order. Asked for 7 and 9 with 9 unknown, the dialog names
    // one unit and only 7 is changed.
    QList<qint64> chosen;
    QStringList names;
    for (const filterplanner::Entry &entry : m_rows->entries()) {
        if (guids.contains(entry.guid) && entry.known()) {
            chosen << entry.guid;
            names << entry.name;
        }
    }
    if (chosen.isEmpty())
        return;
    // The answer may come after the page has closed, so the callback checks this pointer first. It
    // holds its own copy of the chosen guids: picking other rows meanwhile does not alter what was
    // confirmed.
    const QPointer<FilterPlannerPresenter> self(this);
    const QString unitsLine = (names.size() == 1 ? QStringLiteral("Gerät: ") : QStringLiteral("Geräte: ")) +
                              names.join(QStringLiteral(", "));
    coreOrNull()->dialogs().askOkCancel(
        QStringLiteral("Filterstand zurücksetzen"),
        QStringLiteral("Möchten Sie den Filterstand wirklich zurücksetzen?\n\n") + unitsLine, [self, chosen] {
            if (self)
                startGuarded(self->runFilterChange(chosen), "filter planner: filter change");
        });
}

// The list is taken by value because the coroutine keeps using it after the caller has returned.
QCoro::Task<void> FilterPlannerPresenter::runFilterChange(QList<qint64> guids) {
    const QPointer<FilterPlannerPresenter> self(this);
    const QPointer<ChangeProvider> state(provider());
    if (!state)
        co_return;
    // Set and announced before the wait, so that showsProgress() can turn true while the change
    // runs.
    m_changeRunning = true;
    emit changed();
    co_await state->commands()->changeFilterOf(guids);
    // The presenter may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!self)
        co_return;
    m_changeRunning = false;
    // This clears the whole selection, also after a change confirmed for a single row.
    clearSelection();
    emit changed();
}

QByteArray FilterPlannerPresenter::calendarData() const {
    const QDateTime stamp = coreOrNull() ? coreOrNull()->now() : QDateTime::currentDateTimeUtc();
    return icalendar::calendar(filterplanner::calendarEvents(m_rows->entries()), stamp);
}

bool FilterPlannerPresenter::exportCalendar(const QUrl &file) {
    // The dialog may hand over a plain path as a URL without scheme.
    const QString path = file.isLocalFile()        ? file.toLocalFile()
                         : file.scheme().isEmpty() ? file.path()
                                                   : QString();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing calendar as it was.
    QSaveFile out(path);
    QString error;
    if (path.isEmpty())
        error = QStringLiteral("Es wurde keine Datei auf diesem Rechner gewählt.");
    else if (!out.open(QIODevice::WriteOnly))
        error = out.errorString();
    else if (out.write(calendarData()) < 0 || !out.commit())
        error = out.errorString();
    if (error.isEmpty()) {
        qCDebug(lcUi) << "calendar exported to" << path;
        return true;
    }
    // The dialog is started without waiting for it, so false is returned while it may still be
    // open. Without a state object there is no dialog and the return value alone reports the
    // failure.
    if (coreOrNull())
        startGuarded(
            coreOrNull()->showOkDialog(QStringLiteral("Export fehlgeschlagen"),
                                       QStringLiteral("Die Kalenderdatei konnte nicht gespeichert werden: ") +
                                           QDir::toNativeSeparators(path) + QStringLiteral("\n") + error),
            "filter planner: export failure");
    return false;
}
