#include "change_notifier/commands_part.h"

#include "controller/device_replies.h"
#include "controller/error_handling.h"
#include "controller/ventilation_unit_controller.h"
#include "exceptions/exceptions.h"
#include "platform/delay.h"

namespace {

constexpr int maximumPolls = 40;
constexpr std::chrono::milliseconds pollInterval{500};

} // namespace

CommandsPart::CommandsPart(StateCore &core, UnitsPart &units, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_units(units) {
    connect(&core, &StateCore::changed, this, &CommandsPart::changed);
}

QCoro::Task<OpenCommand> CommandsPart::setCommandIntValue(int paraId, int subId, qint64 value, qint64 guid,
                                                          std::optional<QString> unitName) {
    const HttpReply reply = co_await m_core.deviceClient().setIntCommand(
        m_core.accessToken(), QString::number(guid), paraId, subId, value);
    co_return interpretCommandReply(reply, std::move(unitName));
}

QCoro::Task<OpenCommand> CommandsPart::setCommandDoubleValue(int paraId, int subId, double value, qint64 guid,
                                                             std::optional<QString> unitName) {
    const HttpReply reply = co_await m_core.deviceClient().setDoubleCommand(
        m_core.accessToken(), QString::number(guid), paraId, subId, value);
    co_return interpretCommandReply(reply, std::move(unitName));
}

QCoro::Task<OpenCommand> CommandsPart::setCommandStringValue(int paraId, int subId, QString value,
                                                             qint64 guid, std::optional<QString> unitName) {
    const HttpReply reply = co_await m_core.deviceClient().setStringCommand(
        m_core.accessToken(), QString::number(guid), paraId, subId, std::move(value));
    co_return interpretCommandReply(reply, std::move(unitName));
}

QCoro::Task<OpenCommand> CommandsPart::getCommandStatus(OpenCommand command) {
    const HttpReply reply = co_await m_core.deviceClient().getStatusCommand(
        m_core.accessToken(), command.token.value_or(QString()));
    interpretCommandStatusReply(command, reply);
    co_return command;
}

QCoro::Task<bool> CommandsPart::handleCommandResult(OpenCommand command, int pollCount) {
    for (int polls = pollCount;;) {
        const int n = polls + 1;
        if (command.status == 0)
            co_return true;
        // The time-out comes first, whatever the last state was.
        if (n > maximumPolls) {
            qCDebug(lcState) << "Command wurde abgebrochen, da er zu lange dauerte.";
            throw CustomException(
                QStringLiteral("Befehl wurde abgebrochen, da er zu lange dauerte. Möglicherweise ist "
                               "das Lüftungsgerät ") +
                command.value.value_or(QString()) +
                QStringLiteral(" nicht online. Bitte versuchen Sie es nach einer Zeit erneut."));
        }
        switch (command.status.value_or(-1)) {
        case 1:
            m_core.setStatusIsLoading(QStringLiteral("Daten werden gesendet..."));
            break;
        case 2:
            m_core.setStatusIsLoading(QStringLiteral("Warten bis das Gerät die Daten verarbeitet hat..."));
            break;
        case 3:
            throw CustomException(ErrorHandling::handleCommandDropped(command));
        case 4: {
            QString text = ErrorHandling::handleCommandError(command.statusMessage);
            if (command.value)
                text += QStringLiteral("\nBetroffenes Gerät: ") + *command.value;
            throw ServerException(text);
        }
        default:
            co_return false;
        }
        co_await delay(pollInterval);
        command = co_await getCommandStatus(std::move(command));
        polls = n;
    }
}
