/*
 * Passes command-line arguments from one process to another over a local socket named after the
 * user. handOver() is the sending side: it blocks with timeouts and so needs no event loop, while
 * listen() sets up the receiving side, which works through signals and does need one. The
 * arguments travel as a single serialised QStringList and come out through argumentsReceived().
 */
#include "instance_channel.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInstance, "vel.instance", QtInfoMsg)

namespace {
// A hand-over is small: a few arguments. Anything larger is not ours.
constexpr qint64 maximumMessageBytes = 64 * 1024;
} // namespace

InstanceChannel::InstanceChannel(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name)) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::defaultName() {
    return QStringLiteral("vel-ventaro-") + qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}

bool InstanceChannel::handOver(const QStringList &arguments, int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message;
    // Both ends leave the stream version at its default, so a version set here must also be set on
    // the reading stream in listen().
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << arguments;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

bool InstanceChannel::listen() {
    m_server = new QLocalServer(this);
    // Only this user may hand notifications to the app.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A channel left behind by an app that ended without closing it.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            qCWarning(lcInstance) << "cannot listen for later starts:" << m_server->errorString();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->bytesAvailable() > maximumMessageBytes) {
                    socket->abort();
                    return;
                }
                QDataStream stream(socket);
                // On an incomplete list the transaction rolls back and the bytes stay in the
                // socket: if 25 of 40 bytes arrive first, the next readyRead decodes all 40 from
                // the start.
                stream.startTransaction();
                QStringList arguments;
                stream >> arguments;
                if (!stream.commitTransaction())
                    return; // wait for the rest
                emit argumentsReceived(arguments);
            });
        }
    });
    return true;
}
