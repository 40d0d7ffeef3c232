#include "change_notifier/change_provider.h"

#include "exceptions/exceptions.h"
#include "platform/crash_reporter.h"
#include "platform/net_failure.h"
#include "platform/task_guard.h"
#include "ui/navigator.h"
#include "ui/vel_show_dialog.h"

Q_LOGGING_CATEGORY(lcState, "vel.state", QtInfoMsg)

namespace {

const QString unknownFailureText = QStringLiteral("Vorgang wurde aufgrund eines unbekannten Fehlers abgebrochen.");

} // namespace

ChangeProvider::ChangeProvider(ChangeProviderServices services, QObject *parent)
    : QObject(parent)
    , loginRegisterController(services.http, services.settings.baseUrl, services.customerId)
    , ventilationUnitController(services.http, services.settings.baseUrl, services.settings.lanHttpPort)
    , m_services(std::move(services))
{
    Q_ASSERT(m_services.navigator && m_services.dialogs);
}

ChangeProvider::~ChangeProvider() = default;

void ChangeProvider::notifyListeners()
{
    ++m_revision;
    emit changed();
}

void ChangeProvider::setStatusIsLoading(const QString &text)
{
    status = Status::IsLoading;
    m_loadingText = text;
    notifyListeners();
}

void ChangeProvider::setStatusIsReady()
{
    resetLoadingStatus(true);
}

void ChangeProvider::resetLoadingStatus(bool notify)
{
    status = Status::IsReady;
    m_loadingText.clear();
    if (notify)
        notifyListeners();
}

QString ChangeProvider::accessToken() const
{
    if (!currentUser || !currentUser->token)
        throw CustomException(QStringLiteral("Bitte melden Sie sich erneut an und versuchen Sie es nochmals."));
    return *currentUser->token;
}

// --- failures ------------------------------------------------------------------------------

ChangeProvider::ShownFailure ChangeProvider::describeFailure(std::exception_ptr failure, bool generalWrapper) const
{
    try {
        std::rethrow_exception(failure);
    } catch (const CustomException &e) {
        return {QStringLiteral("Fehler"), e.message(), std::nullopt};
    } catch (const ServerException &e) {
        if (generalWrapper)
            return {QStringLiteral("Server Fehler"), e.message(), std::nullopt};
    } catch (const SocketException &e) {
        // "Connection refused" means the unit is off only for user actions: the refresh
        // reaches the cloud, not the unit, so there it means the connection is missing.
        if (e.meansUnitNotOnline(generalWrapper))
            return {QStringLiteral("Gerät nicht online"),
                    QStringLiteral("Zum Gerät konnte keine Verbindung aufgebaut werden, da dieses nicht online ist."),
                    LastPushedWidget::socketexception};
        return {QStringLiteral("Keine Internetverbindung"),
                QStringLiteral("Bitte überprüfen Sie Ihre Internetverbindung und versuchen Sie es erneut."),
                LastPushedWidget::socketexceptionnointernet};
    } catch (const HttpStatusException &e) {
        return {QStringLiteral("Fehler"), QStringLiteral("Anfrage war nicht erfolgreich. ") + e.message(),
                LastPushedWidget::httpstatusexception};
    } catch (const PushServiceException &e) {
        if (generalWrapper) {
            if (e.code() == QLatin1String("apns-token-not-set"))
                return {QStringLiteral("Push-Benachrichtigungen deaktiviert"),
                        QStringLiteral("Der App ist derzeit nicht erlaubt, Push-Benachrichtigungen zu senden. Die "
                                       "Berechtigung muss in den Systemeinstellungen explizit erteilt werden."),
                        std::nullopt};
            return {QStringLiteral("Unbekannter Firebase-Fehler"), unknownFailureText, std::nullopt};
        }
    } catch (...) {
    }
    // Anything else is unexpected: keep a record of it before telling the user.
    const QString description = describeException(failure);
    qCDebug(lcState) << "unexpected failure:" << description;
    crashReporter().recordError(description, CrashReporter::nonFatalReason(),
                                {QStringLiteral("Show custom dialog: Unbekannter Fehler"), QString()});
    return {QStringLiteral("Unbekannter Fehler"), unknownFailureText, LastPushedWidget::exception};
}

QCoro::Task<> ChangeProvider::showOkDialog(QString title, QString text)
{
    QPointer<Navigator> navigator = m_services.navigator;
    co_await m_services.dialogs->showCustomOkDialog(std::move(title), std::move(text), [navigator] {
        if (navigator)
            navigator->pop();
    });
}

QCoro::Task<> ChangeProvider::internetRequestLoading(Action action, bool notify)
{
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            const ShownFailure shown = describeFailure(failure, true);
            co_await showOkDialog(shown.title, shown.text);
        } catch (...) {
            resetLoadingStatus(notify);
            throw;
        }
    }
    resetLoadingStatus(notify);
}

QCoro::Task<> ChangeProvider::showRefreshFailure(std::exception_ptr failure)
{
    const ShownFailure shown = describeFailure(failure, false);
    if (!shown.refreshKind) {
        // A CustomException: its dialog opens once per distinct message.
        if (shown.text == lastErrorMessage)
            co_return;
        lastErrorMessage = shown.text;
        co_await showOkDialog(shown.title, shown.text);
        lastErrorMessage.clear();
        co_return;
    }
    if (lastPushedWidget == shown.refreshKind)
        co_return;
    lastPushedWidget = shown.refreshKind;
    co_await showOkDialog(shown.title, shown.text);
    lastPushedWidget.reset();
}

// --- small accessors ------------------------------------------------------------------------

const ChangeProvider::UnitList &ChangeProvider::displayedVentilationUnits() const
{
    if (m_displayedIsUserList && currentUser)
        return currentUser->ventilationUnits;
    return m_displayedOwn;
}

ChangeProvider::UnitList &ChangeProvider::displayedList()
{
    if (m_displayedIsUserList && currentUser)
        return currentUser->ventilationUnits;
    return m_displayedOwn;
}

ChangeProvider::UnitPtr ChangeProvider::getVentilationUnitByGuid(qint64 guid) const
{
    if (!currentUser)
        return nullptr;
    for (const UnitPtr &unit : currentUser->ventilationUnits) {
        if (unit && unit->guid == guid)
            return unit;
    }
    return nullptr;
}

void ChangeProvider::setCurrentVentilationUnit(UnitPtr unit)
{
    currentVentilationUnit = std::move(unit);
    notifyListeners();
}
