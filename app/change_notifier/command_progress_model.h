#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <memory>

// The change in progress, unit by unit: one row per unit that a change (a setting, a
// program edit, a restart) is sent to, with where its command stands. A multi-unit
// change shows every unit's progress side by side; the rows stay after the change has
// ended, so a page can show which units took it, until the next change starts.
class CommandProgressModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // Some unit's command has not reached its outcome yet.
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    enum class State {
        WaitingToSend, // the command is on its way to the cloud
        Sent,          // the cloud passes it on to the unit (status 1)
        Processing,    // the unit is applying it (status 2)
        Applied,       // status 0; the local copy shows the new value
        Dropped,       // status 3: the cloud could not reach the unit
        Failed,        // status 4, the time-out, or a failed request; `message` says why
        NotApplied,    // the cloud reported another state, or none
    };
    Q_ENUM(State)

    enum Role {
        GuidRole = Qt::UserRole + 1,
        NameRole,
        StateRole,     // State as a number
        StateTextRole, // short German text of the state
        PollCountRole, // status polls made so far
        MessageRole,   // the failure text of Dropped and Failed
        FinishedRole,  // the state is an outcome
    };

    struct Entry {
        qint64 guid = 0;
        QString name;
        State state = State::WaitingToSend;
        int pollCount = 0;
        QString message;
    };
    // A row as the follow-up of one command holds it; it stays valid after the model
    // moved on to the next change (updates of an old change are then ignored).
    using Row = std::shared_ptr<Entry>;

    explicit CommandProgressModel(QObject *parent = nullptr);

    // Starts a new change: the rows of the last one go.
    void beginChange();
    // A row for a unit the change goes to, in state WaitingToSend.
    Row addUnit(qint64 guid, const QString &name);
    void update(const Row &row, State state, int pollCount, const QString &message = {});
    void clear() { beginChange(); }

    bool running() const;
    // The change reached every unit it went to (there was one, and each row is Applied):
    // the pages confirm it briefly when changeApplied comes.
    bool allApplied() const;
    const QList<Row> &rows() const { return m_rows; }
    static QString stateText(State state);
    static bool isOutcome(State state);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void runningChanged();
    // The change has just ended and reached every unit it went to (see allApplied).
    void changeApplied();

private:
    QList<Row> m_rows;
    bool m_running = false;
    void updateRunning();
};
