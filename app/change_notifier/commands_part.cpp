/*
 * Sends a change to one or several ventilation units as cloud commands and follows each command to
 * its outcome. applyChanges() and restartVentilationUnits() run inside the core's loading request
 * and runInSession(); below them handleChanges() and restartUnit() add a progress row per unit,
 * send the command and let follow() poll its status. A unit's local data changes only after status
 * 0. The session can end during a co_await, so the session noted at the start is compared again
 * before rows, loading text or unit data are written.
 */
#include "change_notifier/commands_part.h"

#include "change_notifier/failure_dialogs.h"
#include "change_notifier/units_part.h"
#include "controller/device_replies.h"
#include "controller/error_handling.h"
#include "controller/ventilation_unit_controller.h"
#include "exceptions/exceptions.h"
#include "navigation/navigator.h"
#include "platform/await_all.h"
#include "platform/delay.h"
#include "platform/task_guard.h"

namespace {

// Together with the interval this bounds a command: 40 polls, each after a 500 ms wait, make at
// least 20 seconds before the time-out.
constexpr int maximumPolls = 40;
constexpr std::chrono::milliseconds pollInterval{500};
// A restarted unit needs a moment before its snapshot is worth reading again.
constexpr std::chrono::milliseconds restartWait{5000};

const QString transferText = QStringLiteral("Änderungen werden zum Server übertragen...");
const QString noUnitSelectedText = QStringLiteral("Es ist kein Lüftungsgerät ausgewählt.");
const QString unitGoneText =
    QStringLiteral("Das Lüftungsgerät ist nicht mehr in Ihrer Geräteliste. Bitte laden Sie die Geräte neu.");

QString timeoutText(const OpenCommand &command) {
    return QStringLiteral("Befehl wurde abgebrochen, da er zu lange dauerte. Möglicherweise ist das "
                          "Lüftungsgerät ") +
           command.value.value_or(QString()) +
           QStringLiteral(" nicht online. Bitte versuchen Sie es nach einer Zeit erneut.");
}

// The unit's name is added only when the command carries one, so the text has no empty last line.
QString commandErrorText(const OpenCommand &command) {
    QString text = ErrorHandling::handleCommandError(command.statusMessage);
    if (command.value)
        text += QStringLiteral("\nBetroffenes Gerät: ") + *command.value;
    return text;
}

} // namespace

// showsCommandProgress() is computed from the loading status, the targets and the row count and
// stores nothing, so a signal from each source has to be passed on for bindings to read it again.
// The model has no QObject parent because the unique_ptr deletes it.
CommandsPart::CommandsPart(StateCore &core, UnitsPart &units, QObject *parent)
    : StatePart(core, parent)
    , m_units(units)
    , m_progress(std::make_unique<CommandProgressModel>()) {
    connect(&core, &StateCore::changed, this, &CommandsPart::showsCommandProgressChanged);
    connect(&core, &StateCore::statusChanged, this, &CommandsPart::showsCommandProgressChanged);
    // The progress list grows between the state object's notifications.
    connect(m_progress.get(), &CommandProgressModel::countChanged, this,
            &CommandsPart::showsCommandProgressChanged);
}

CommandsPart::~CommandsPart() = default;

bool CommandsPart::showsCommandProgress() const {
    return m_core.isLoading() && !m_units.modificationTargets().isEmpty() && m_progress->rowCount() > 0;
}

// Follow-ups of the old session may still be waiting; their isCurrent() checks keep them from
// writing to the emptied list.
void CommandsPart::resetForNewSession() {
    m_progress->clear();
}

// Gives nullopt, not a made-up name, so that the caller picks the fallback; addProgressRow() shows
// the guid.
std::optional<QString> CommandsPart::displayNameOf(const UnitPtr &unit) {
    if (!unit || !unit->nameLueftung)
        return std::nullopt;
    return unit->nameLueftung->toText();
}

// For senders, which cannot build a command without the unit. Called inside a coroutine, the
// exception surfaces where the task is awaited, and handleChanges() or restartUnit() records it in
// the row.
CommandsPart::UnitPtr CommandsPart::requireUnit(qint64 guid) const {
    UnitPtr unit = m_core.unitByGuid(guid);
    if (!unit)
        throw CustomException(unitGoneText);
    return unit;
}

// --- command senders ---------------------------------------------------------------------------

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

// The type held by the value picks the request: a qint64 21 goes out as an integer command, a
// double 21.5 as a double command. What is neither must be a QString, since std::get throws for
// another type.
QCoro::Task<OpenCommand> CommandsPart::sendSettingCommand(SettingCommand command, qint64 guid,
                                                          std::optional<QString> unitName) {
    const Parameter address = command.address;
    if (const auto *integer = std::get_if<qint64>(&command.value))
        co_return co_await setCommandIntValue(address.paraId, address.subId, *integer, guid,
                                              std::move(unitName));
    if (const auto *real = std::get_if<double>(&command.value))
        co_return co_await setCommandDoubleValue(address.paraId, address.subId, *real, guid,
                                                 std::move(unitName));
    co_return co_await setCommandStringValue(address.paraId, address.subId, std::get<QString>(command.value),
                                             guid, std::move(unitName));
}

// Polls once with the token of the moment, unlike follow(), which stays with the token its command
// was started with.
QCoro::Task<OpenCommand> CommandsPart::getCommandStatus(OpenCommand command) {
    return pollCommandStatus(std::move(command), m_core.accessToken());
}

QCoro::Task<OpenCommand> CommandsPart::pollCommandStatus(OpenCommand command, QString token) {
    const HttpReply reply =
        co_await m_core.deviceClient().getStatusCommand(token, command.token.value_or(QString()));
    interpretCommandStatusReply(command, reply);
    co_return command;
}

// Taken before a command is sent, so that later polls use the sender's token even if another user
// has signed in since. An empty token is allowed here; follow() fetches one when it first needs
// it.
CommandsPart::CommandSession CommandsPart::commandSession() const {
    const User *user = m_core.currentUser();
    return CommandSession{user && user->token ? *user->token : QString(), m_core.session()};
}

bool CommandsPart::isCurrent(const CommandSession &session) const {
    return m_core.session() == session.number;
}

// Runs a change and drops its failure if the session ended meanwhile: an error from a command of
// the previous user is only logged, while the same error in an unchanged session reaches the
// caller. The function object is a by-value parameter, so it lives in the coroutine frame as long
// as the task it started.
QCoro::Task<> CommandsPart::runInSession(std::function<QCoro::Task<>()> change) {
    const quint64 session = m_core.session();
    std::exception_ptr failure;
    try {
        co_await change();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // Compared only after the change has ended, since the session may switch during a wait inside
    // it.
    if (m_core.session() != session) {
        qCDebug(lcState).noquote() << "change of an ended session failed:" << describeException(failure);
        co_return;
    }
    std::rethrow_exception(failure);
}

// --- following a command -------------------------------------------------------------------------

QCoro::Task<bool> CommandsPart::handleCommandResult(OpenCommand command, int pollCount) {
    const OpenCommand last = co_await follow(std::move(command), pollCount, nullptr, commandSession());
    co_return last.status == 0;
}

// Loops over report, wait and poll until the command has an outcome. Status 0 and unknown states
// return the command, 3, 4 and the time-out throw. Success is not reported to the row here,
// because the caller first has to update the local copy.
QCoro::Task<OpenCommand> CommandsPart::follow(OpenCommand command, int pollCount, Row row,
                                              CommandSession session) {
    using State = CommandProgressModel::State;
    // The references point to parameters kept in the coroutine frame, so they stay valid across
    // the waits below.
    const auto report = [this, &row, &session](State state, int polls, const QString &message = {}) {
        if (isCurrent(session))
            m_progress->update(row, state, polls, message);
    };
    const auto showText = [this, &session](const QString &text) {
        if (isCurrent(session))
            m_core.setStatusIsLoading(text);
    };
    for (int polls = pollCount;;) {
        const int n = polls + 1;
        // Tested ahead of the time-out, so a 0 from the fortieth poll still counts as success.
        if (command.status == 0)
            co_return command;
        // The time-out comes first, whatever the last state was.
        if (n > maximumPolls) {
            qCDebug(lcState) << "Command wurde abgebrochen, da er zu lange dauerte.";
            const QString text = timeoutText(command);
            report(State::Failed, polls, text);
            throw CustomException(text);
        }
        // A missing status becomes -1 and so ends in the default branch as NotApplied.
        switch (command.status.value_or(-1)) {
        case 1:
            report(State::Sent, polls);
            showText(QStringLiteral("Daten werden gesendet..."));
            break;
        case 2:
            report(State::Processing, polls);
            showText(QStringLiteral("Warten bis das Gerät die Daten verarbeitet hat..."));
            break;
        case 3: {
            const QString text = ErrorHandling::handleCommandDropped(command);
            report(State::Dropped, polls, text);
            throw CustomException(text);
        }
        case 4: {
            const QString text = commandErrorText(command);
            report(State::Failed, polls, text);
            throw ServerException(text);
        }
        default:
            report(State::NotApplied, polls);
            co_return command;
        }
        co_await delay(pollInterval);
        // Only a command started without a token gets here. The session is checked first, so that
        // an ended one does not prompt the next user to sign in.
        if (session.token.isEmpty()) {
            if (!isCurrent(session))
                co_return command;                // nobody's command any more
            session.token = m_core.accessToken(); // asks to sign in again when there is none
        }
        command = co_await pollCommandStatus(std::move(command), session.token);
        polls = n;
    }
}

// The unit may have left the list already; the row then shows its guid as the name.
CommandsPart::Row CommandsPart::addProgressRow(qint64 guid) {
    return m_progress->addUnit(guid, displayNameOf(m_core.unitByGuid(guid)).value_or(QString::number(guid)));
}

// Covers failures outside follow()'s own reports, such as a failed request or a unit that is gone.
// Without this the row would stay in a waiting state and the model would keep running. A row with
// an outcome keeps its more exact text.
void CommandsPart::reportFailure(const Row &row, std::exception_ptr failure) {
    // Dropped, failed and timed-out commands have said why already.
    if (!row || CommandProgressModel::isOutcome(row->state))
        return;
    m_progress->update(row, CommandProgressModel::State::Failed, row->pollCount,
                       describeFailure(failure, true).text);
}

// --- applying a change -----------------------------------------------------------------------------

QCoro::Task<> CommandsPart::applyChanges(LocalSetter setLocal, CommandSender send, CurrentGetter current,
                                         GuidGetter byGuid, QString newValue) {
    return applyChanges(
        ChangeOperations{std::move(setLocal), std::move(send), std::move(current), std::move(byGuid)},
        std::move(newValue));
}

// The lambdas are not coroutines; they return the task of a member function that takes its
// arguments by value, so the operations and the guids live in that task's own frame.
QCoro::Task<> CommandsPart::applyChanges(ChangeOperations operations, QString newValue) {
    // The selection may change while the commands run; the change keeps the units it started with.
    co_await m_core.internetRequestLoading([this, operations, newValue]() {
        return runInSession([this, operations, newValue]() {
            return applyChangesNow(operations, newValue, m_units.modificationTargets());
        });
    });
}

// An empty guid list means the unit selected now, otherwise one command per guid goes out. Units
// that already show the new value are skipped: with "2" and "3" on two units and "3" as the new
// value, only the first gets a command and a row.
QCoro::Task<> CommandsPart::applyChangesNow(ChangeOperations operations, QString newValue,
                                            QList<qint64> guids) {
    // Comes before the early returns, so rows of the last change do not stay beside a change that
    // sends nothing.
    m_progress->beginChange();

    if (guids.isEmpty()) {
        const UnitPtr selected = m_core.currentVentilationUnit();
        if (!selected || !selected->guid)
            throw CustomException(noUnitSelectedText);
        if (operations.current() == newValue)
            co_return;
        m_core.setStatusIsLoading(transferText);
        co_await handleChanges(operations.send, operations.setLocal, *selected->guid, newValue);
        co_return;
    }

    m_core.setStatusIsLoading(transferText);
    const quint64 session = m_core.session();
    std::vector<QCoro::Task<OpenCommand>> changes;
    for (const qint64 guid : guids) {
        if (operations.byGuid(guid) == newValue)
            continue;
        // A QCoro task runs up to its first wait as soon as it is called, so rows are added in the
        // order of the guids and the commands run side by side instead of one after the other.
        changes.push_back(handleChanges(operations.send, operations.setLocal, guid, newValue));
    }
    const std::vector<OpenCommand> commands = co_await vel::awaitAll(std::move(changes));
    // The summary belongs to the user who started the change; after a session switch no dialog
    // appears.
    if (m_core.session() == session)
        co_await showFailureSummary(commands);
}

// Carries one unit through the change: row, command, follow-up, then the local copy. A failure is
// noted in the row and thrown on, so the caller still learns of it.
QCoro::Task<OpenCommand> CommandsPart::handleChanges(CommandSender send, LocalSetter setLocal, qint64 guid,
                                                     QString newValue) {
    // Read before the first co_await, so it is the session that started the change and not one
    // that began during the request.
    const CommandSession session = commandSession();
    const Row row = addProgressRow(guid);
    OpenCommand command;
    try {
        command = co_await send(guid, newValue);
        command = co_await follow(std::move(command), 0, row, session);
    } catch (...) {
        if (isCurrent(session))
            reportFailure(row, std::current_exception());
        throw;
    }
    // The local copy changes only once the unit applied the value, and never for a
    // user who signed out meanwhile.
    if (command.status == 0 && isCurrent(session)) {
        // The local value is set before the row turns Applied, because the last Applied row emits
        // changeApplied and listeners should then read the new value.
        setLocal(guid, newValue);
        m_progress->update(row, CommandProgressModel::State::Applied, row->pollCount);
    }
    co_return command;
}

QCoro::Task<> CommandsPart::showFailureSummary(std::vector<OpenCommand> commands) {
    QStringList names;
    for (const OpenCommand &command : commands) {
        // An empty optional differs from 0 as well, so a command without a status is listed as
        // failed.
        if (command.status != 0)
            names << command.value.value_or(QString());
    }
    if (names.isEmpty())
        co_return;
    co_await m_core.showOkDialog(QStringLiteral("Vorgang fehlgeschlagen"),
                                 QStringLiteral("Änderungen an folgenden Geräten war nicht erfolgreich: ") +
                                     names.join(QStringLiteral(", ")));
}

// --- restart -----------------------------------------------------------------------------------------

QCoro::Task<OpenCommand> CommandsPart::setCommandResetDevice(qint64 guid) {
    const UnitPtr unit = requireUnit(guid);
    co_return co_await sendSettingCommand(restartCommand(*unit), guid, displayNameOf(unit));
}

QCoro::Task<> CommandsPart::restartVentilationUnits() {
    co_await m_core.internetRequestLoading(
        [this]() { return runInSession([this]() { return restartNow(); }); });
}

// Chooses its targets as applyChangesNow() does, but compares no values: each target is restarted.
// Only the single-unit path reloads the unit as the selected one.
QCoro::Task<> CommandsPart::restartNow() {
    const QList<qint64> guids = m_units.modificationTargets();
    m_progress->beginChange();
    if (guids.isEmpty()) {
        m_core.navigator().closeTopDialog(); // the confirmation; a page below it stays
        m_core.setStatusIsLoading(QStringLiteral("Neustart Befehl wird zum Gerät übertragen..."));
        const UnitPtr selected = m_core.currentVentilationUnit();
        if (!selected || !selected->guid)
            throw CustomException(noUnitSelectedText);
        co_await restartUnit(*selected->guid, true);
        co_return;
    }

    m_core.setStatusIsLoading(transferText);
    m_core.navigator().closeTopDialog();
    const quint64 session = m_core.session();
    std::vector<QCoro::Task<OpenCommand>> restarts;
    // The restarts overlap, and so do their waits: three units take about one restartWait
    // together, not three.
    for (const qint64 guid : guids)
        restarts.push_back(restartUnit(guid, false));
    const std::vector<OpenCommand> commands = co_await vel::awaitAll(std::move(restarts));
    if (m_core.session() == session)
        co_await showFailureSummary(commands);
}

// Works as handleChanges() does up to status 0, then waits, loads the unit again and swaps it into
// the list. A command that was not applied returns before the wait, since there is nothing new to
// load.
QCoro::Task<OpenCommand> CommandsPart::restartUnit(qint64 guid, bool makeSelected) {
    const CommandSession commandOf = commandSession();
    const Row row = addProgressRow(guid);
    OpenCommand command;
    try {
        command = co_await setCommandResetDevice(guid);
        command = co_await follow(std::move(command), 0, row, commandOf);
    } catch (...) {
        if (isCurrent(commandOf))
            reportFailure(row, std::current_exception());
        throw;
    }
    if (command.status != 0 || !isCurrent(commandOf))
        co_return command;
    // Marked before the wait, so the page can confirm the restart while the unit is still starting
    // up.
    m_progress->update(row, CommandProgressModel::State::Applied, row->pollCount);

    co_await delay(restartWait);
    // A unit removed from the list meanwhile is not brought back.
    if (!isCurrent(commandOf) || !m_core.unitByGuid(guid))
        co_return command;
    const UnitPtr unit = co_await m_units.getVentilationUnitDetail(guid);
    if (!isCurrent(commandOf))
        co_return command;
    // The reloaded unit takes the old one's place in the list (and wherever it is shown),
    // so that the list never keeps the object from before the restart.
    m_core.replaceUnit(unit);
    if (makeSelected)
        m_core.setCurrentVentilationUnit(unit, false);
    m_core.notifyListeners();
    co_return command;
}

// --- the settings family -------------------------------------------------------------------------------

QString CommandsPart::settingByGuid(Setting setting, qint64 guid) const {
    const UnitPtr unit = m_core.unitByGuid(guid);
    return unit ? settingText(settingDefinition(setting), *unit, m_core.currentVentilationUnit().get())
                : QString();
}

QString CommandsPart::settingCurrentVentilationUnit(Setting setting) const {
    const UnitPtr &selected = m_core.currentVentilationUnit();
    return selected ? settingText(settingDefinition(setting), *selected, selected.get()) : QString();
}

// Builds the command from the unit as it is now and looks it up again by guid, since the list may
// have changed since the change began.
QCoro::Task<OpenCommand> CommandsPart::setCommandSetting(Setting setting, qint64 guid, QString text) {
    const UnitPtr unit = requireUnit(guid);
    const SettingCommand command =
        settingCommand(settingDefinition(setting), *unit, m_core.currentVentilationUnit().get(), text);
    co_return co_await sendSettingCommand(command, guid, displayNameOf(unit));
}

// The local half of a change, called by handleChanges() after status 0. A unit that has left the
// list in the meantime is skipped without an error.
void CommandsPart::setSetting(Setting setting, qint64 guid, QString text) {
    if (const UnitPtr unit = m_core.unitByGuid(guid))
        applySettingLocally(settingDefinition(setting), *unit, m_core.currentVentilationUnit().get(), text);
    m_core.notifyListeners();
}

QCoro::Task<OpenCommand> CommandsPart::setCommandUnitNameToVentilationUnit(QString text) {
    const UnitPtr selected = m_core.currentVentilationUnit();
    if (!selected || !selected->guid)
        throw CustomException(noUnitSelectedText);
    const SettingCommand command =
        settingCommand(settingDefinition(Setting::UnitName), *selected, selected.get(), text);
    co_return co_await sendSettingCommand(command, *selected->guid, displayNameOf(selected));
}

// Bundles the four callbacks applyChanges() needs for one setting. They capture this, so the part
// must outlive the change that runs them.
CommandsPart::ChangeOperations CommandsPart::operationsOf(Setting setting) {
    return {
        [this, setting](qint64 guid, QString text) { setSetting(setting, guid, std::move(text)); },
        [this, setting](qint64 guid, QString text) {
            return setCommandSetting(setting, guid, std::move(text));
        },
        [this, setting]() { return settingCurrentVentilationUnit(setting); },
        [this, setting](qint64 guid) { return settingByGuid(setting, guid); },
    };
}

QCoro::Task<> CommandsPart::changeSetting(Setting setting, QString newValue) {
    return applyChanges(operationsOf(setting), std::move(newValue));
}

// The new value is "0" and both getters say "1", so the equality test in applyChangesNow() skips
// no unit, even one whose filter was reset a moment ago.
CommandsPart::ChangeOperations CommandsPart::filterChangeOperations() {
    // Getters that never match the new value: the reset is always sent.
    ChangeOperations operations = operationsOf(Setting::FilterChange);
    operations.current = [] { return QStringLiteral("1"); };
    operations.byGuid = [](qint64) { return QStringLiteral("1"); };
    return operations;
}

QCoro::Task<> CommandsPart::changeFilter() {
    return applyChanges(filterChangeOperations(), QStringLiteral("0"));
}

QCoro::Task<> CommandsPart::changeFilterOf(QList<qint64> guids) {
    // Needed because applyChangesNow() reads an empty list as the selected unit, which would reset
    // a filter nobody asked for.
    if (guids.isEmpty())
        co_return;
    const ChangeOperations operations = filterChangeOperations();
    co_await m_core.internetRequestLoading([this, operations, guids]() {
        return runInSession(
            [this, operations, guids]() { return applyChangesNow(operations, QStringLiteral("0"), guids); });
    });
}

// --- for the pages -------------------------------------------------------------------------------------

QVariantMap CommandsPart::currentSettings() const {
    QVariantMap values;
    for (const SettingDefinition &row : settingDefinitions()) {
        if (row.hasGetters)
            values.insert(QLatin1String(row.stem), settingCurrentVentilationUnit(row.setting));
    }
    return values;
}

// True says only that the stem is known and the change was started. The outcome arrives later
// through the progress rows and the core's signals.
bool CommandsPart::applySetting(const QString &stem, const QString &valueText) {
    const SettingDefinition *row = settingDefinition(stem);
    if (!row || !row->hasGetters) {
        qCWarning(lcState) << "no setting row for" << stem;
        return false;
    }
    startGuarded(changeSetting(row->setting, valueText), "applySetting");
    return true;
}

// An unknown stem and a missing selection both give an empty text, so a page cannot tell them
// apart here.
QString CommandsPart::settingValueText(const QString &stem) const {
    const SettingDefinition *row = settingDefinition(stem);
    return row ? settingCurrentVentilationUnit(row->setting) : QString();
}

// Returns while the change is still running; the task guard takes over the task, as nothing here
// awaits it.
void CommandsPart::startFilterChange() {
    startGuarded(changeFilter(), "startFilterChange");
}

void CommandsPart::startRestart() {
    startGuarded(restartVentilationUnits(), "startRestart");
}
