// Feeds arbitrary bytes to what reads notification data: the JSON of a --notification
// option, and the hand-over message a later start sends the running app, which then
// reads the notifications among the arguments it carries. Nothing may crash, hang or
// exhaust memory; a message that reads back must be the one that is written again.

#include "hand_over_message.h"
#include "platform/push_client.h"

#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

// The readers warn about every refused input; the log would cost most of the time.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    QLoggingCategory::setFilterRules(QStringLiteral("vel.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const NotificationData parsed = parseNotificationData(QString::fromUtf8(bytes));
    (void)parsed;

    QStringList arguments;
    if (readHandOver(bytes, arguments) == HandOverRead::complete) {
        const QList<NotificationData> notifications = notificationsFromArguments(arguments);
        (void)notifications;
        QStringList again;
        if (readHandOver(encodeHandOver(arguments), again) != HandOverRead::complete || again != arguments)
            std::abort();
    }
    return 0;
}
