#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The data of a push notification: texts by key ("Device", "Name", "Value"; other keys
// are ignored). A key that is missing, or whose value is a null QString, counts as none.
using NotificationData = QMap<QString, QString>;

// A message as the push service delivers it.
struct RemoteMessage {
    NotificationData data;
};

// The push-notification service client. The desktop has no push service: a notification
// reaches the app as activation data on its command line (notificationsFromArguments),
// and the client only keeps the part of the interface the handler uses.
class PushClient {
public:
    virtual ~PushClient() = default;
    // Sets up the app's connection to the push service with the default options.
    virtual void initializeApp() = 0;
};

// The client in use: until one is installed, the desktop's, which has nothing to set up.
PushClient &pushClient();
// Installs a client (not owned); nullptr restores the desktop's. Returns the previous one.
PushClient *setPushClient(PushClient *client);

// The command-line option that carries a notification's data: a JSON object of texts,
//   --notification '{"Device":"{\"Guid\":42}","Name":"FehlerCode","Value":"257"}'
// or --notification=<json>.
inline constexpr char notificationOption[] = "--notification";

// Notification data is a few short texts. Larger data, or JSON nested deeper than this,
// is not the push service's: it is refused before it is parsed, so that neither the parser
// nor writing a member back as text can exhaust the stack.
inline constexpr qsizetype maximumNotificationBytes = 16 * 1024;
inline constexpr int maximumNotificationDepth = 16;

// True when `utf8` has at most maximumNotificationBytes bytes and no list or object in it
// (texts aside) is nested deeper than maximumNotificationDepth.
bool notificationJsonWithinLimits(const QByteArray &utf8);

// Reads the option's value. Members that are texts are taken as they are, numbers and
// flags as their JSON text, objects and lists (a "Device" written without quotes) as their
// compact JSON text; null members count as none. A value that is no JSON object, or is
// over the limits above, gives
// empty data (the handler then does nothing) and a warning in the log.
NotificationData parseNotificationData(const QString &json);

// Every notification given on the command line (arguments without the program path), in
// order. An option without value is ignored with a warning: a notification never stops
// the app from starting.
QList<NotificationData> notificationsFromArguments(const QStringList &arguments);
