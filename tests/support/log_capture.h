#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// Collects the debug log of the vel.* categories while it lives, so tests can check what
// is written there (and what never is: passwords, tokens, authorization headers).
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("vel.*.debug=true"));
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }

    static QStringList &lines() {
        static QStringList collected;
        return collected;
    }
    // Lines of one category, in order.
    static QStringList of(const char *category) {
        QStringList result;
        for (const QString &line : lines())
            if (line.startsWith(QLatin1String(category) + QLatin1String(": ")))
                result << line.mid(int(qstrlen(category)) + 2);
        return result;
    }
    static bool anyContains(const QString &text) {
        for (const QString &line : lines())
            if (line.contains(text))
                return true;
        return false;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext &context, const QString &message) {
        lines() << QString::fromLatin1(context.category ? context.category : "default") +
                       QLatin1String(": ") + message;
    }
    QtMessageHandler m_previous = nullptr;
};
