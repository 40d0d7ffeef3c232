/*
 * Keeps one row per unit for the change in progress and derives from the rows whether the change
 * is still running. beginChange() empties the list, addUnit() hands out a shared row, and update()
 * writes to that row and tells the views. A change to the list or to a listed row ends in
 * updateRunning(), the one place that sets m_running and emits runningChanged and changeApplied.
 */
#include "change_notifier/command_progress_model.h"

#include <algorithm>

CommandProgressModel::CommandProgressModel(QObject *parent)
    : QAbstractListModel(parent) {}

void CommandProgressModel::beginChange() {
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
    emit countChanged();
    // Without rows nothing runs, so a change cut short here emits runningChanged; changeApplied
    // stays silent because allApplied() is false for an empty list.
    updateRunning();
}

CommandProgressModel::Row CommandProgressModel::addUnit(qint64 guid, const QString &name) {
    auto row = std::make_shared<Entry>();
    row->guid = guid;
    row->name = name;
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size()));
    m_rows.append(row);
    endInsertRows();
    emit countChanged();
    updateRunning();
    return row;
}

void CommandProgressModel::update(const Row &row, State state, int pollCount, const QString &message) {
    if (!row)
        return;
    // Written before the lookup, so the holder of a row from an earlier change still reads its own
    // latest state, though no view is told.
    row->state = state;
    row->pollCount = pollCount;
    row->message = message;
    const qsizetype position = m_rows.indexOf(row);
    if (position < 0)
        return; // a row of an earlier change
    const QModelIndex changed = index(int(position));
    emit dataChanged(changed, changed);
    updateRunning();
}

bool CommandProgressModel::running() const {
    return m_running;
}

bool CommandProgressModel::allApplied() const {
    // all_of is true for an empty list, hence the separate test.
    return !m_rows.isEmpty() && std::all_of(m_rows.cbegin(), m_rows.cend(),
                                            [](const Row &row) { return row->state == State::Applied; });
}

void CommandProgressModel::updateRunning() {
    const bool running =
        std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &row) { return !isOutcome(row->state); });
    if (running == m_running)
        return;
    // Stored before the signals go out, so a slot that asks running() gets the new value.
    m_running = running;
    emit runningChanged();
    // With two units, Applied and Failed emits only runningChanged; Applied twice emits
    // changeApplied as well.
    if (!running && allApplied())
        emit changeApplied();
}

bool CommandProgressModel::isOutcome(State state) {
    switch (state) {
    case State::WaitingToSend:
    case State::Sent:
    case State::Processing:
        return false;
    // A state added to the enum counts as an outcome unless it is listed above.
    default:
        return true;
    }
}

QString CommandProgressModel::stateText(State state) {
    switch (state) {
    case State::WaitingToSend:
        return QStringLiteral("Wird gesendet");
    case State::Sent:
        return QStringLiteral("Gesendet");
    case State::Processing:
        return QStringLiteral("Wird verarbeitet");
    case State::Applied:
        return QStringLiteral("Übernommen");
    case State::Dropped:
        return QStringLiteral("Verworfen");
    case State::Failed:
        return QStringLiteral("Fehlgeschlagen");
    case State::NotApplied:
        return QStringLiteral("Nicht übernommen");
    }
    return QString();
}

int CommandProgressModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CommandProgressModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const Entry &entry = *m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return entry.name;
    case GuidRole:
        return entry.guid;
    case StateRole:
        return int(entry.state);
    case StateTextRole:
        return stateText(entry.state);
    case PollCountRole:
        return entry.pollCount;
    case MessageRole:
        return entry.message;
    case FinishedRole:
        return isOutcome(entry.state);
    default:
        return {};
    }
}

QHash<int, QByteArray> CommandProgressModel::roleNames() const {
    return {{GuidRole, "guid"},           {NameRole, "name"},           {StateRole, "state"},
            {StateTextRole, "stateText"}, {PollCountRole, "pollCount"}, {MessageRole, "message"},
            {FinishedRole, "finished"}};
}
