#include "instance_channel.h"

#include "hand_over_message.h"

#include "platform/app_paths.h"
#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

#include <memory>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcInstance, "vel.instance", QtInfoMsg)

namespace {
#ifndef Q_OS_WIN
const QString socketFileName = QStringLiteral("vel-ventaro.socket");

// $XDG_RUNTIME_DIR as the desktop promises it: a folder of this user that nobody else
// can enter.
bool isPrivateFolderOfThisUser(const QString &path) {
    struct stat info {};
    if (path.isEmpty() || !QDir::isAbsolutePath(path) ||
        ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}
#endif

#ifdef Q_OS_WIN
// The user SID of a process token, or nullptr.
std::unique_ptr<char[]> tokenUser(HANDLE process) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::unique_ptr<char[]> buffer(size ? new char[size] : nullptr);
    const bool ok = buffer && ::GetTokenInformation(token, TokenUser, buffer.get(), size, &size);
    ::CloseHandle(token);
    return ok ? std::move(buffer) : nullptr;
}
#endif
} // namespace

InstanceChannel::InstanceChannel(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name)) {}

InstanceChannel::~InstanceChannel() {
    close();
}

QString InstanceChannel::defaultName() {
#ifdef Q_OS_WIN
    // A named pipe: the name is global, the security descriptor of QLocalServer's
    // UserAccessOption admits this user only, and handOver() asks who runs the server.
    return QStringLiteral("vel-ventaro-") + qEnvironmentVariable("USERNAME");
#else
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolderOfThisUser(runtime))
        return QDir(runtime).filePath(socketFileName);
    // No runtime folder: one of our own, in the app's data directory.
    const QString data = appDataLocation();
    if (data.isEmpty())
        return QString();
    const QString folder = QDir(data).filePath(QStringLiteral("channel"));
    if (!makePrivateDirectory(folder, true) || !isPrivateFolderOfThisUser(folder)) {
        qCWarning(lcInstance).noquote() << "no private folder for the channel:" << folder;
        return QString();
    }
    return QDir(folder).filePath(socketFileName);
#endif
}

bool InstanceChannel::socketFileOwnedByThisUser(const QString &path) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid();
#endif
}

bool InstanceChannel::peerIsThisUser(const QLocalSocket &socket) {
#ifdef Q_OS_WIN
    ULONG serverProcessId = 0;
    if (!::GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(socket.socketDescriptor()), &serverProcessId))
        return false;
    HANDLE server = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, serverProcessId);
    if (!server)
        return false;
    const std::unique_ptr<char[]> theirs = tokenUser(server);
    ::CloseHandle(server);
    const std::unique_ptr<char[]> ours = tokenUser(::GetCurrentProcess());
    return theirs && ours &&
           ::EqualSid(reinterpret_cast<TOKEN_USER *>(theirs.get())->User.Sid,
                      reinterpret_cast<TOKEN_USER *>(ours.get())->User.Sid);
#elif defined(Q_OS_LINUX)
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(static_cast<int>(socket.socketDescriptor()), &uid, &gid) != 0)
        return false;
    return uid == ::geteuid();
#endif
}

bool InstanceChannel::handOver(const QStringList &arguments, int timeoutMs) const {
    if (m_name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Whoever runs the server reads the notification: it must be this user.
    if (!socketFileOwnedByThisUser(socket.fullServerName()) || !peerIsThisUser(socket)) {
        qCWarning(lcInstance).noquote()
            << "channel" << socket.fullServerName() << "belongs to another user; nothing handed over";
        socket.abort();
        return false;
    }
    socket.write(encodeHandOver(arguments));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

bool InstanceChannel::listen() {
    if (m_name.isEmpty())
        return false;
    close();
    // Listening would put a new socket in place of the running app's (Qt renames its
    // socket onto the name): a channel somebody answers on stays theirs.
    {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(200)) {
            probe.abort();
            qCInfo(lcInstance) << "another start listens for later starts; this one does not";
            return false;
        }
    }
#ifndef Q_OS_WIN
    // Nobody answers: the file, if any, was left by an app that ended without closing it.
    const QString path = QDir::isAbsolutePath(m_name) ? m_name : QDir(QDir::tempPath()).filePath(m_name);
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        if (!socketFileOwnedByThisUser(path)) {
            qCWarning(lcInstance).noquote() << "channel" << path << "belongs to another user; not listening";
            return false;
        }
        QLocalServer::removeServer(m_name);
    }
#endif
    m_server = new QLocalServer(this);
    // Only this user may hand notifications to the app.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        qCWarning(lcInstance) << "cannot listen for later starts:" << m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A hand-over comes from this user's own starts only.
            if (!peerIsThisUser(*socket)) {
                socket->abort();
                continue;
            }
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                QStringList arguments;
                switch (readHandOver(*buffer, arguments)) {
                case HandOverRead::incomplete:
                    return; // wait for the rest
                case HandOverRead::invalid:
                    socket->abort();
                    return;
                case HandOverRead::complete:
                    buffer->clear();
                    emit argumentsReceived(arguments);
                    return;
                }
            });
        }
    });
    return true;
}

void InstanceChannel::close() {
    if (!m_server)
        return;
    // Closing removes the socket file, so that no stale channel is left behind.
    m_server->close();
    delete m_server;
    m_server = nullptr;
}
