#pragma once

#include "platform/push_client.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

class ChangeProvider;

// Turns a push notification about a unit (a filter message or a device error) into
// navigation: reloads the user's units, opens the unit's current values ("/HomePage"
// beneath when the user has several units) and, when the unit still shows that
// condition after the reload, the filter message page or the device error page on top.
// No state of its own.
class FirebaseNotificationHandler {
public:
    // The entry point for a message delivered while the app is in the background: sets up
    // the push client, then hands the message's data to handleClickNotifictionIOS.
    static QCoro::Task<> firebaseMessagingBackgroundHandler(ChangeProvider &provider,
                                                            std::optional<RemoteMessage> message);

    // Does nothing before the page stack has a page, or when nobody is signed in or one of
    // "Device", "Name", "Value" is none. Otherwise runs through the request wrapper (which
    // shows failures): "Benachrichtigung wird verarbeitet...", reload of the user's units,
    // the unit named by "Guid" in the JSON text under "Device" (a whole number, or a text
    // of one), and the pages. A unit the user no longer has opens nothing.
    static QCoro::Task<> handleClickNotifictionIOS(ChangeProvider &provider, NotificationData data);

    // The "Name" values of a device error notification.
    static const QStringList &deviceErrorNames();
};

// Notifications that reached the app before it could show them: those on its command line
// at start-up, and any handed in later. Start-up creates one inbox with the state object,
// queues the command line's notifications, and calls firstPageExists() once the first page
// is on the page stack. From then on each queued notification goes to the handler as soon
// as a user is signed in and the page stack shows a page other than the waiting pages (so
// the start page, once the silent sign-in has opened it), one after another.
class NotificationInbox : public QObject {
    Q_OBJECT

public:
    explicit NotificationInbox(ChangeProvider &provider, QObject *parent = nullptr);

    void enqueue(NotificationData data);
    // Queues every --notification of the arguments (without the program path); gives how
    // many there were.
    int enqueueArguments(const QStringList &arguments);
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

    // The start-up hook: the first page exists.
    void firstPageExists();

signals:
    // A notification was handed to the handler and the handler finished with it.
    void delivered();

private:
    bool readyForDelivery() const;
    void deliverWhenReady();
    QCoro::Task<> drain();

    ChangeProvider &m_provider;
    QList<NotificationData> m_pending;
    bool m_started = false;
    bool m_draining = false;
};
