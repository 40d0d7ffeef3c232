#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// The app runs once per user. A second start that carries notification data hands its
// arguments to the running app over a local socket and ends; the running app receives
// them as arguments() and raises its window.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    explicit InstanceChannel(QString name = defaultName(), QObject *parent = nullptr);
    ~InstanceChannel() override;

    // The channel of the current user.
    static QString defaultName();

    // Hands the arguments to a running app; true when one took them.
    bool handOver(const QStringList &arguments, int timeoutMs = 1000) const;
    // Starts listening for later starts; false when that is impossible (the app then just
    // runs on its own).
    bool listen();

signals:
    void argumentsReceived(const QStringList &arguments);

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
