/*
 * Turns notification options on the command line into maps of texts, and holds the push client in
 * use. Each option value is checked for size and depth before the JSON parser sees it, then its
 * members are flattened to text. A refused value still adds an empty map to the list, so callers
 * must expect empty entries.
 */
#include "platform/push_client.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcPush, "vel.push", QtInfoMsg)

using nlohmann::json;

namespace {

// The desktop: notifications arrive as activation data, there is no service to join.
class ActivationPushClient : public PushClient {
public:
    void initializeApp() override {
        qCDebug(lcPush) << "push service: notifications arrive as activation data";
    }
};

ActivationPushClient &desktopClient() {
    static ActivationPushClient client;
    return client;
}

// Not owned: whoever installs a client must keep it alive until another call to setPushClient()
// replaces it.
PushClient *installedClient = nullptr;

} // namespace

PushClient &pushClient() {
    return installedClient ? *installedClient : desktopClient();
}

PushClient *setPushClient(PushClient *client) {
    PushClient *previous = installedClient;
    installedClient = client;
    return previous;
}

// Scans the bytes once without recursion and does not check that the JSON is well formed; that is
// left to the parser.
bool notificationJsonWithinLimits(const QByteArray &utf8) {
    if (utf8.size() > maximumNotificationBytes)
        return false;
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    for (const char c : utf8) {
        // Brackets inside a text do not count. The character after a backslash is skipped, so the
        // escaped quote in "a\"[" does not end the text and the bracket stays part of it.
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[') {
            // Sixteen open brackets pass, the seventeenth is refused.
            if (++depth > maximumNotificationDepth)
                return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

NotificationData parseNotificationData(const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    if (!notificationJsonWithinLimits(utf8)) {
        qCWarning(lcPush) << "notification data of" << utf8.size()
                          << "bytes is too large or too deeply nested; ignored";
        return {};
    }
    // The last argument turns exceptions off: malformed input gives a discarded value, which is no
    // object either, so the one check below catches both cases.
    const json parsed = json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (!parsed.is_object()) {
        qCWarning(lcPush) << "notification data is no JSON object; ignored";
        return {};
    }
    NotificationData data;
    for (const auto &[key, value] : parsed.items()) {
        if (value.is_null())
            continue;
        // Texts are taken without dump(), which would put quotes around them; the number 257
        // becomes "257".
        data.insert(QString::fromStdString(key),
                    QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump()));
    }
    return data;
}

QList<NotificationData> notificationsFromArguments(const QStringList &arguments) {
    const QString option = QString::fromLatin1(notificationOption);
    QList<NotificationData> notifications;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == option) {
            if (i + 1 >= arguments.size()) {
                qCWarning(lcPush) << "option" << option << "without value; ignored";
                break;
            }
            // Steps over the value, so it is not examined as an option itself.
            notifications.append(parseNotificationData(arguments[++i]));
        } else if (argument.startsWith(option + QLatin1Char('='))) {
            // The option has 14 characters, so for --notification={} the text from position 15 on
            // is {}.
            notifications.append(parseNotificationData(argument.mid(option.size() + 1)));
        }
    }
    return notifications;
}
