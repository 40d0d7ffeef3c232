#include "change_notifier/failure_dialogs.h"

#include "exceptions/exceptions.h"
#include "platform/net_failure.h"

namespace {

const QString unknownFailureText =
    QStringLiteral("Vorgang wurde aufgrund eines unbekannten Fehlers abgebrochen.");

FailureDialog unexpectedFailure() {
    return {QStringLiteral("Unbekannter Fehler"), unknownFailureText, LastPushedWidget::exception, true};
}

} // namespace

FailureDialog describeFailure(std::exception_ptr failure, bool generalWrapper) {
    try {
        std::rethrow_exception(failure);
    } catch (const CustomException &e) {
        return {QStringLiteral("Fehler"), e.message(), std::nullopt};
    } catch (const ServerException &e) {
        if (generalWrapper)
            return {QStringLiteral("Server Fehler"), e.message(), std::nullopt};
    } catch (const SocketException &e) {
        if (e.meansUnitNotOnline(generalWrapper))
            return {QStringLiteral("Gerät nicht online"),
                    QStringLiteral(
                        "Zum Gerät konnte keine Verbindung aufgebaut werden, da dieses nicht online ist."),
                    LastPushedWidget::socketexception};
        return {QStringLiteral("Keine Internetverbindung"),
                QStringLiteral("Bitte überprüfen Sie Ihre Internetverbindung und versuchen Sie es erneut."),
                LastPushedWidget::socketexceptionnointernet};
    } catch (const HttpStatusException &e) {
        return {QStringLiteral("Fehler"), QStringLiteral("Anfrage war nicht erfolgreich. ") + e.message(),
                LastPushedWidget::httpstatusexception};
    } catch (const CertificateException &e) {
        return {QStringLiteral("Unsichere Verbindung"), e.message(), LastPushedWidget::exception};
    } catch (const PushServiceException &e) {
        if (generalWrapper) {
            if (e.code() == QLatin1String("apns-token-not-set"))
                return {QStringLiteral("Push-Benachrichtigungen deaktiviert"),
                        QStringLiteral(
                            "Der App ist derzeit nicht erlaubt, Push-Benachrichtigungen zu senden. Die "
                            "Berechtigung muss in den Systemeinstellungen explizit erteilt werden."),
                        std::nullopt};
            return {QStringLiteral("Unbekannter Firebase-Fehler"), unknownFailureText, std::nullopt};
        }
    } catch (...) {
    }
    return unexpectedFailure();
}
