#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// The app runs once per user. A second start that carries notification data hands its
// arguments to the running app over a local socket and ends; the running app receives
// them as arguments() and raises its window.
//
// The channel is this user's alone: its socket lives in a folder only this user can
// write ($XDG_RUNTIME_DIR, else a 0700 folder in the app's data directory; on Windows a
// pipe whose security descriptor admits this user only), a hand-over goes only to a
// server this user runs, and a start that cannot listen leaves a running app's channel
// alone.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    explicit InstanceChannel(QString name = defaultName(), QObject *parent = nullptr);
    ~InstanceChannel() override;

    // The channel of the current user: on Unix the full path of its socket. Creates the
    // folder when it is the app's own. Empty when no private place exists.
    static QString defaultName();

    // Hands the arguments to a running app; true when one took them. A server that does
    // not belong to this user gets nothing.
    bool handOver(const QStringList &arguments, int timeoutMs = 1000) const;
    // Starts listening for later starts; false when that is impossible (the app then just
    // runs on its own). A channel another app of this user listens on is left to it.
    bool listen();
    // Stops listening and removes the socket file (also done when the object ends).
    void close();

    // True when the socket file at `path` is a socket owned by this user. (Unix; true
    // elsewhere, where the pipe's own security descriptor decides.)
    static bool socketFileOwnedByThisUser(const QString &path);
    // True when the process at the other end of the connected socket runs as this user.
    static bool peerIsThisUser(const QLocalSocket &socket);

signals:
    void argumentsReceived(const QStringList &arguments);

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
