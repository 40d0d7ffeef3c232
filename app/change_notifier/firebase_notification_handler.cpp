#include "change_notifier/firebase_notification_handler.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"
#include "foundation/routes.h"
#include "model/malformed_data_error.h"
#include "model/number_text.h"
#include "navigation/navigator.h"
#include "platform/task_guard.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <limits>

Q_LOGGING_CATEGORY(lcNotification, "vel.notification", QtInfoMsg)

using nlohmann::json;

namespace {

const QString deviceKey = QStringLiteral("Device");
const QString nameKey = QStringLiteral("Name");
const QString valueKey = QStringLiteral("Value");

// "Guid" of the JSON text under "Device": a whole number, or a text of one. Anything else
// fails the notification with the request wrapper's generic failure.
qint64 guidOfDevice(const QString &device) {
    const QByteArray utf8 = device.toUtf8();
    const json parsed = notificationJsonWithinLimits(utf8)
                            ? json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false)
                            : json(json::value_t::discarded);
    if (parsed.is_object() && parsed.contains("Guid")) {
        const json &guid = parsed["Guid"];
        const bool fits =
            !guid.is_number_unsigned() || guid.get<quint64>() <= quint64(std::numeric_limits<qint64>::max());
        if (guid.is_number_integer() && fits)
            return guid.get<qint64>();
        if (guid.is_string()) {
            if (const auto number = vel::parseDecimalInteger(QString::fromStdString(guid.get<std::string>())))
                return *number;
        }
    }
    throw MalformedDataError(QStringLiteral("notification: \"Device\" names no whole-number \"Guid\""));
}

QString route(const char *name) {
    return QString::fromLatin1(name);
}

} // namespace

const QStringList &FirebaseNotificationHandler::deviceErrorNames() {
    static const QStringList names{QStringLiteral("FehlerCode"), QStringLiteral("FehlerCodeLT"),
                                   QStringLiteral("FehlerCodeVel30")};
    return names;
}

QCoro::Task<>
FirebaseNotificationHandler::firebaseMessagingBackgroundHandler(ChangeProvider &provider,
                                                                std::optional<RemoteMessage> message) {
    pushClient().initializeApp();
    qCDebug(lcNotification) << "_firebaseMessagingBackgroundHandler";
    if (message)
        co_await handleClickNotifictionIOS(provider, std::move(message->data));
}

QCoro::Task<> FirebaseNotificationHandler::handleClickNotifictionIOS(ChangeProvider &provider,
                                                                     NotificationData data) {
    StateCore &core = provider.core();
    if (core.navigator().depth() == 0)
        co_return; // no page has been built yet
    UnitsPart &units = *provider.units();
    co_await core.internetRequestLoading([&core, &units, data]() -> QCoro::Task<> {
        if (!core.currentUser())
            co_return;
        // The test is for null, not for empty: an empty text counts as present and goes on to the
        // checks below.
        for (const QString &key : {deviceKey, nameKey, valueKey}) {
            if (data.value(key).isNull())
                co_return;
        }
        // Signing out during the reload changes this number; the handler then stops before it
        // touches units or pages.
        const quint64 session = core.session();
        core.setStatusIsLoading(QStringLiteral("Benachrichtigung wird verarbeitet..."));
        co_await units.getAllVentilationUnitsPairedWithCurrentUser();
        if (core.session() != session)
            co_return;

        // Looked up after the reload, so the conditions checked below are the current ones and not
        // those of the time the message was sent.
        const StateCore::UnitPtr unit = core.unitByGuid(guidOfDevice(data.value(deviceKey)));
        if (unit) {
            // A single unit opens: a multi-selection left over must not redirect an edit.
            units.clearUnitsForModification();
            core.setCurrentVentilationUnit(unit);
            Navigator &navigator = core.navigator();
            // With one unit the values page stands alone; from two on the home page lies beneath
            // it, so going back leads to the list.
            if (core.units().size() < 2) {
                navigator.pushAndRemoveAll(route(routes::currentValuesPage));
            } else {
                navigator.pushAndRemoveAll(route(routes::homePage));
                navigator.push(route(routes::currentValuesPage));
            }
            const QString name = data.value(nameKey);
            // A missing filter message counts as not due, as does a value other than 1.
            const bool filterDue = unit->filterMessage && unit->filterMessage->numberValue() == 1.0;
            // A filter notification whose filter is no longer due also fails the next test, since
            // its name is no device error name, and the values page stays on top.
            if (name == QLatin1String("FilterMeldungGeraet") && filterDue)
                navigator.push(route(routes::filterMessagePage));
            else if (deviceErrorNames().contains(name) && data.value(valueKey) != QLatin1String("0") &&
                     unit->deviceError)
                navigator.push(route(routes::deviceErrorPage));
        }
        core.setStatusIsReady();
    });
}

// --- the inbox ----------------------------------------------------------------------------

NotificationInbox::NotificationInbox(ChangeProvider &provider, QObject *parent)
    : QObject(parent)
    , m_provider(provider) {
    // Readiness depends on the top page, the user and the loading status; a change of one of them
    // may be the last that was missing, so each signal leads to a new attempt.
    StateCore &core = provider.core();
    connect(&core.navigator(), &Navigator::stackChanged, this, &NotificationInbox::deliverWhenReady);
    connect(&core, &StateCore::sessionChanged, this, &NotificationInbox::deliverWhenReady);
    connect(&core, &StateCore::statusChanged, this, &NotificationInbox::deliverWhenReady);
}

void NotificationInbox::enqueue(NotificationData data) {
    m_pending.append(std::move(data));
    deliverWhenReady();
}

int NotificationInbox::enqueueArguments(const QStringList &arguments) {
    const QList<NotificationData> notifications = notificationsFromArguments(arguments);
    for (const NotificationData &data : notifications)
        enqueue(data);
    return static_cast<int>(notifications.size());
}

void NotificationInbox::firstPageExists() {
    m_started = true;
    deliverWhenReady();
}

bool NotificationInbox::readyForDelivery() const {
    const StateCore &core = m_provider.core();
    // An empty page stack has no top entry, so the null test must come before its name is read.
    const NavEntry *top = core.navigator().top();
    if (!m_started || !top || !core.currentUser() || core.isLoading())
        return false;
    // The waiting pages are still signing in (or out) and open the next page themselves.
    const QString name = top->name();
    return name != route(routes::velWaitingPage) && name != route(routes::velWaitingLogoutPage);
}

void NotificationInbox::deliverWhenReady() {
    if (m_draining || m_pending.isEmpty() || !readyForDelivery())
        return;
    // Set before the coroutine starts: the handler itself changes pages and status, and those
    // signals come back here while it runs. The flag turns them away, so no second drain overtakes
    // the first.
    m_draining = true;
    startGuarded(drain(), "NotificationInbox");
}

QCoro::Task<> NotificationInbox::drain() {
    // The inbox can be destroyed while the handler is awaited; members are touched after that only
    // if this pointer is still set.
    QPointer<NotificationInbox> self = this;
    // Readiness is tested again for each notification. If it is lost midway, the rest stay queued
    // until a signal starts a new drain.
    while (self && !m_pending.isEmpty() && readyForDelivery()) {
        // Taken off the queue before the wait, so a notification is handed over once, however the
        // handler ends.
        const NotificationData data = m_pending.takeFirst();
        co_await FirebaseNotificationHandler::handleClickNotifictionIOS(m_provider, data);
        if (self)
            emit delivered();
    }
    if (self)
        m_draining = false;
}
