/*
 * Keeps failure records in a bounded list in memory and appends each one to a log file as a line
 * of JSON. Failures come in through recordError(), called directly or by the Qt message handler
 * once installMessageHandler() has run. One mutex guards the list, the log path and the file
 * writing, so records land in the file in the order they have in memory. A per-thread flag keeps
 * messages raised during recording from being recorded themselves, while they still reach the
 * previous handler.
 */
#include "platform/crash_reporter.h"

#include "platform/app_paths.h"
#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstring>

namespace {

// Set while a record is written, so that warnings raised by the writing itself (for
// example a log file that cannot be opened) are not recorded again and again.
thread_local bool t_recording = false;

// Worked out anew at each use, so a changed environment variable takes effect with the next
// record. An empty result means that no file is written.
QString defaultLogFilePath() {
    const QByteArray fromEnvironment = qgetenv("VEL_CRASH_LOG");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    const QString dir = appDataLocation();
    if (dir.isEmpty())
        return {};
    return QDir(dir).filePath(QStringLiteral("crash_reports.log"));
}

std::string toJsonLine(const CrashRecord &record) {
    // The ordered variant keeps the keys in the order they are added. Line breaks inside a text
    // are escaped by the dump, so a record stays on one line.
    nlohmann::ordered_json line;
    line["time"] = record.time.toString(Qt::ISODateWithMs).toStdString();
    line["fatal"] = record.fatal;
    line["reason"] = record.reason.toStdString();
    line["exception"] = record.exception.toStdString();
    auto information = nlohmann::ordered_json::array();
    for (const QString &text : record.information)
        information.push_back(text.toStdString());
    line["information"] = std::move(information);
    // Invalid UTF-8 cannot come from QString, but replace rather than throw to be safe.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

QtMessageHandler g_previousHandler = nullptr;
std::atomic_bool g_handlerInstalled{false};

// The information list has two entries here in either case: the category and "file:line", the
// latter empty when Qt gives no source position.
void recordToolkitMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    QStringList information{QString::fromUtf8(context.category ? context.category : "default")};
    if (context.file)
        information << QStringLiteral("%1:%2").arg(QString::fromUtf8(context.file)).arg(context.line);
    else
        information << QString();
    crashReporter().recordError(message, CrashReporter::toolkitErrorReason(), information,
                                type == QtFatalMsg);
}

void toolkitMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    // Recorded before forwarding: a fatal message ends the process right after the handlers.
    if (!t_recording && CrashReporter::isToolkitError(type, context.category))
        recordToolkitMessage(type, context, message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

CrashReporter &crashReporter() {
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::recordError(const QString &exceptionText, const QString &reason,
                                const QStringList &information, bool fatal) {
    // The old value is put back at the end instead of false, so a nested call does not clear the
    // flag too early. The mutex is not recursive: a Qt warning from the file writing that got
    // recorded on this thread would block on it.
    const bool wasRecording = t_recording;
    t_recording = true;
    CrashRecord record{QDateTime::currentDateTime(), exceptionText, reason, information, fatal};
    {
        QMutexLocker lock(&m_mutex);
        m_records.append(record);
        // With a limit of 500, the 501st record pushes out the first.
        if (m_records.size() > maxRecordsInMemory)
            m_records.remove(0, m_records.size() - maxRecordsInMemory);
        appendToFile(record);
    }
    t_recording = wasRecording;
}

QList<CrashRecord> CrashReporter::records() const {
    QMutexLocker lock(&m_mutex);
    return m_records;
}

void CrashReporter::clearRecords() {
    QMutexLocker lock(&m_mutex);
    m_records.clear();
}

QString CrashReporter::logFilePath() const {
    QMutexLocker lock(&m_mutex);
    // The flag decides, not the text: an empty path that was set stays empty and does not bring
    // the default back.
    return m_logFilePathSet ? m_logFilePath : defaultLogFilePath();
}

void CrashReporter::setLogFilePath(const QString &path) {
    QMutexLocker lock(&m_mutex);
    m_logFilePath = path;
    m_logFilePathSet = true;
}

// Runs with m_mutex held by recordError(), so it reads the path fields directly; logFilePath()
// would lock a second time.
void CrashReporter::appendToFile(const CrashRecord &record) {
    const QString path = m_logFilePathSet ? m_logFilePath : defaultLogFilePath();
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    makePrivateDirectory(info.absolutePath());
    // Checked before the write, so the file can pass the limit by its last record. The old ".1"
    // goes first because QFile::rename() does not overwrite; one earlier file is kept.
    if (info.exists() && info.size() > maxLogFileBytes) {
        const QString rotated = path + QStringLiteral(".1");
        QFile::remove(rotated);
        QFile::rename(path, rotated);
    }
    makePrivateFile(path);
    QFile file(path);
    // Opened and closed for every record so that nothing is lost when the process ends
    // right afterwards (the task guard does exactly that).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const std::string line = toJsonLine(record);
    file.write(line.data(), static_cast<qint64>(line.size()));
    file.close();
}

bool CrashReporter::isToolkitError(QtMsgType type, const char *category) {
    // Compared by name because QtInfoMsg has the highest number in the enum, above QtFatalMsg. A
    // message without a category counts as an error.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    if (category && (std::strncmp(category, "vel.", 4) == 0 || std::strcmp(category, "vel") == 0))
        return false;
    return true;
}

void CrashReporter::installMessageHandler() {
    // A second installation would return toolkitMessageHandler itself as the previous handler, and
    // forwarding would then recurse without end.
    if (g_handlerInstalled.exchange(true))
        return;
    g_previousHandler = qInstallMessageHandler(toolkitMessageHandler);
}
