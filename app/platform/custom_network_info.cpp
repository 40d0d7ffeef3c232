/*
 * Finds the IPv4 address, mask and broadcast address for LAN discovery. getWifiNetworkInfo()
 * returns a fixed broadcast address at once; otherwise Windows runs ipconfig and lets
 * fromIpconfigRun() choose between parsed output, interface list and nothing, while other systems
 * read the interface list directly. Both ways go through withBroadcast(), which computes the
 * broadcast address only when address and mask are known.
 */
#include "platform/custom_network_info.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QStringList>

#ifdef Q_OS_WIN
#include <QCoroProcess>
#include <QProcess>
#include <QStringDecoder>

#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcNetworkInfo, "vel.network", QtInfoMsg)

namespace {

std::optional<QString> firstMatch(const QStringList &lines, const QRegularExpression &pattern) {
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch())
            return match.captured(2);
    }
    return std::nullopt;
}

WifiNetworkInfo withBroadcast(std::optional<QString> ip, std::optional<QString> subnet) {
    WifiNetworkInfo info{std::move(ip), std::move(subnet), std::nullopt};
    if (info.ip && info.subnet)
        info.broadcast = CustomNetworkInfo::calcBroadcast(*info.ip, *info.subnet);
    return info;
}

#ifdef Q_OS_WIN
// ipconfig.exe of the system directory: a program of that name elsewhere on the search
// path (or in the working directory) is never run.
QString ipconfigProgram() {
    wchar_t directory[MAX_PATH];
    const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    // On success the length excludes the terminating null; a buffer that is too small gives the
    // needed size instead, so MAX_PATH or more means there is no usable path.
    if (length == 0 || length >= MAX_PATH)
        return QString();
    return QString::fromWCharArray(directory, static_cast<qsizetype>(length)) +
           QStringLiteral("\\ipconfig.exe");
}

QCoro::Task<WifiNetworkInfo> readIpconfig() {
    const QString program = ipconfigProgram();
    if (program.isEmpty())
        co_return CustomNetworkInfo::fromIpconfigRun(-1, QString(), &CustomNetworkInfo::fromInterfaceList);
    QProcess process;
    process.setProgram(program);
    // No console window flashes up while it runs.
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments *arguments) { arguments->flags |= CREATE_NO_WINDOW; });
    auto coProcess = qCoro(process);
    const bool started = co_await coProcess.start(QIODevice::ReadOnly);
    const bool finished = started && co_await coProcess.waitForFinished(std::chrono::seconds(20));
    // A failed start, a timeout after 20 seconds and a crash all become -1, which
    // fromIpconfigRun() treats as a failed run, so none of them falls back to the interface list.
    const int exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    QStringDecoder systemCodePage(QStringDecoder::System);
    const QString output = systemCodePage.decode(process.readAllStandardOutput());
    co_return CustomNetworkInfo::fromIpconfigRun(exitCode, output, &CustomNetworkInfo::fromInterfaceList);
}
#endif

} // namespace

QString CustomNetworkInfo::calcBroadcast(const QString &ip, const QString &mask) {
    const QHostAddress address(ip);
    const QHostAddress netmask(mask);
    // Text that is no address has an unknown protocol, so this refuses malformed input as well as
    // IPv6.
    if (address.protocol() != QAbstractSocket::IPv4Protocol ||
        netmask.protocol() != QAbstractSocket::IPv4Protocol)
        return QString();
    return QHostAddress(address.toIPv4Address() | ~netmask.toIPv4Address()).toString();
}

WifiNetworkInfo CustomNetworkInfo::parseIpconfigOutput(const QString &output) {
    static const QRegularExpression ipPattern(
        QStringLiteral(R"((IPv4-Adresse|IPv4 Address).*?:\s*([0-9]+\.[0-9]+\.[0-9]+\.[0-9]+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression maskPattern(
        QStringLiteral(R"((Subnetzmaske|Subnet Mask).*?:\s*([0-9]+\.[0-9]+\.[0-9]+\.[0-9]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // The two-character line end is tried first, so it counts as one break and not two.
    const QStringList lines = output.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    return withBroadcast(firstMatch(lines, ipPattern), firstMatch(lines, maskPattern));
}

WifiNetworkInfo CustomNetworkInfo::fromIpconfigRun(int exitCode, const QString &output,
                                                   const std::function<WifiNetworkInfo()> &interfaceList) {
    if (exitCode != 0) {
        qCDebug(lcNetworkInfo) << "ipconfig failed with exit code" << exitCode;
        return {};
    }
    const WifiNetworkInfo parsed = parseIpconfigOutput(output);
    // Finding just one of the two is not enough: the parsed part is dropped and the interface list
    // supplies both values from one entry.
    if (parsed.ip && parsed.subnet)
        return parsed;
    qCDebug(lcNetworkInfo) << "ipconfig output without known labels; reading the interface list";
    return interfaceList();
}

WifiNetworkInfo CustomNetworkInfo::fromInterfaceList() {
    for (const QNetworkInterface &networkInterface : QNetworkInterface::allInterfaces()) {
        const auto flags = networkInterface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : networkInterface.addressEntries()) {
            // IPv6 entries are passed over; an interface without a usable entry leaves the search
            // to the next one.
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.netmask().isNull())
                continue;
            return withBroadcast(entry.ip().toString(), entry.netmask().toString());
        }
    }
    return {};
}

QCoro::Task<WifiNetworkInfo> CustomNetworkInfo::getWifiNetworkInfo(QString fixedBroadcast) {
    // Address and mask stay unset here, so a caller can count only on the broadcast field.
    if (!fixedBroadcast.isEmpty())
        co_return WifiNetworkInfo{std::nullopt, std::nullopt, fixedBroadcast};
#ifdef Q_OS_WIN
    WifiNetworkInfo info = co_await readIpconfig();
    co_return info;
#else
    co_return fromInterfaceList();
#endif
}
