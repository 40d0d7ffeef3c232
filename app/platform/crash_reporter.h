#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Records unexpected failures so that they can be looked at after the fact: kept in
// memory (for tests and diagnostics) and appended to a local log file, one JSON object
// per line.
//
// It records exactly what it is given. Callers must never pass access tokens,
// passwords, authorization headers or other secrets in any of the texts.
struct CrashRecord {
    QDateTime time;
    QString exception;       // text form of the failure
    QString reason;          // e.g. "a non-fatal error"
    QStringList information; // free information texts (usually two)
    bool fatal = false;
};

class CrashReporter {
public:
    // The reason under which handled but unexpected failures are recorded.
    static QString nonFatalReason() { return QStringLiteral("a non-fatal error"); }
    // The reason of failures reported by the UI toolkit through the message handler.
    static QString toolkitErrorReason() { return QStringLiteral("a toolkit error"); }

    // Records the failure in memory and in the log file. Safe to call from any thread.
    void recordError(const QString &exceptionText, const QString &reason, const QStringList &information,
                     bool fatal = false);

    QList<CrashRecord> records() const;
    void clearRecords();

    // The log file. Default: $VEL_CRASH_LOG when set, else "crash_reports.log" in the
    // app's local data directory. An empty path keeps records in memory only.
    QString logFilePath() const;
    void setLogFilePath(const QString &path);

    // Largest size of the log file before it is rotated to "<path>.1".
    static constexpr qint64 maxLogFileBytes = 1024 * 1024;
    // Records kept in memory; older ones are dropped first.
    static constexpr int maxRecordsInMemory = 500;

    // Whether a toolkit message is an error worth recording: warnings and worse, except
    // the app's own "vel.*" debug-log categories.
    static bool isToolkitError(QtMsgType type, const char *category);

    // Routes toolkit (Qt, QML) warnings and errors to the reporter, after handing them
    // to the previously installed handler. Installing twice has no further effect.
    static void installMessageHandler();

private:
    void appendToFile(const CrashRecord &record);

    mutable QMutex m_mutex;
    QList<CrashRecord> m_records;
    QString m_logFilePath;
    bool m_logFilePathSet = false;
};

// The one reporter of the process.
CrashReporter &crashReporter();
