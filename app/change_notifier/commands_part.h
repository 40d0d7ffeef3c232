#pragma once

#include "change_notifier/command_progress_model.h"
#include "change_notifier/settings_family.h"
#include "change_notifier/state_part.h"
#include "model/open_command.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class UnitsPart;

// The settings family's four operations of one setting, named after its stem.
// getters: get<Stem>ByGuid(guid) and get<Stem>CurrentVentilationUnit();
// setters: setCommand<Stem>ToVentilationUnit(guid, text) sends, set<Stem>ToVentilationUnit(guid,
// text) is the local copy. All of them are the same four functions with the row of the stem.
#define VEL_SETTING_GETTERS(Stem)                                                                            \
    QString get##Stem##ByGuid(qint64 guid) const {                                                           \
        return settingByGuid(Setting::Stem, guid);                                                           \
    }                                                                                                        \
    QString get##Stem##CurrentVentilationUnit() const {                                                      \
        return settingCurrentVentilationUnit(Setting::Stem);                                                 \
    }
#define VEL_SETTING_SETTERS(Stem)                                                                            \
    QCoro::Task<OpenCommand> setCommand##Stem##ToVentilationUnit(qint64 guid, QString text) {                \
        return setCommandSetting(Setting::Stem, guid, std::move(text));                                      \
    }                                                                                                        \
    void set##Stem##ToVentilationUnit(qint64 guid, QString text) {                                           \
        setSetting(Setting::Stem, guid, std::move(text));                                                    \
    }
#define VEL_SETTING(Stem) VEL_SETTING_GETTERS(Stem) VEL_SETTING_SETTERS(Stem)

// Changes to units: every change becomes a command that is sent through the cloud and
// followed until the unit applied it; only then does the local copy of the unit take the
// new value. A change goes to the selected unit, or, when units are selected for
// modification on the home page, to all of them at once. The settings family feeds it.
class CommandsPart : public StatePart {
    Q_OBJECT
    // The change in progress, unit by unit.
    Q_PROPERTY(CommandProgressModel *commandProgress READ commandProgress CONSTANT)
    // While a change to the units selected for modification runs, the pages show its
    // progress unit by unit under the loading text.
    Q_PROPERTY(bool showsCommandProgress READ showsCommandProgress NOTIFY showsCommandProgressChanged)
    // The selected unit's value of every setting with getters, as text, by stem
    // ({"OperationMode": "1", "TargetRoomTemperature": "21.0", ...}).
    Q_PROPERTY(QVariantMap currentSettings READ currentSettings NOTIFY changed)

public:
    using UnitPtr = StateCore::UnitPtr;
    // The four operations a change is made of (a settings row hands them in).
    using LocalSetter = std::function<void(qint64 guid, QString text)>;
    using CommandSender = std::function<QCoro::Task<OpenCommand>(qint64 guid, QString text)>;
    using CurrentGetter = std::function<QString()>;
    using GuidGetter = std::function<QString(qint64 guid)>;
    struct ChangeOperations {
        LocalSetter setLocal;
        CommandSender send;
        CurrentGetter current;
        GuidGetter byGuid;
    };

    CommandsPart(StateCore &core, UnitsPart &units, QObject *parent = nullptr);
    ~CommandsPart() override;

    CommandProgressModel *commandProgress() const { return m_progress.get(); }
    bool showsCommandProgress() const;

    // --- command senders: one command for one parameter of one unit ------------------------
    // The unit name goes into the command for messages only.
    QCoro::Task<OpenCommand> setCommandIntValue(int paraId, int subId, qint64 value, qint64 guid,
                                                std::optional<QString> unitName);
    QCoro::Task<OpenCommand> setCommandDoubleValue(int paraId, int subId, double value, qint64 guid,
                                                   std::optional<QString> unitName);
    QCoro::Task<OpenCommand> setCommandStringValue(int paraId, int subId, QString value, qint64 guid,
                                                   std::optional<QString> unitName);

    // Polls the command's state once; gives the command with the reply's status and message.
    QCoro::Task<OpenCommand> getCommandStatus(OpenCommand command);

    // Follows a command until it leaves the states 1 and 2, polling 500 ms apart, at most
    // 40 times: true when it ended applied (0), false for any other state without a
    // message. Dropped (3), failed (4) and the time-out throw their failures.
    QCoro::Task<bool> handleCommandResult(OpenCommand command, int pollCount = 0);

    // --- applying a change -------------------------------------------------------------------
    // Applies the new value to the selected unit or to every unit selected for
    // modification, inside the request wrapper: failures end in a dialog (never thrown),
    // the status is ready again afterwards. A unit that already has the value is left out
    // (one unit alone: nothing at all happens); several units' commands run side by side,
    // and the units whose command did not end applied are named in one dialog.
    QCoro::Task<> applyChanges(LocalSetter setLocal, CommandSender send, CurrentGetter current,
                               GuidGetter byGuid, QString newValue);
    QCoro::Task<> applyChanges(ChangeOperations operations, QString newValue);
    // One unit's share of a change: sends, follows, and on success writes the local copy.
    // Gives the command in its final state.
    QCoro::Task<OpenCommand> handleChanges(CommandSender send, LocalSetter setLocal, qint64 guid,
                                           QString newValue);

    // --- restart ---------------------------------------------------------------------------------
    // Sends the restart: the last snapshot's restart counter + 1 (the control panel's
    // counter for a unit behind a panel).
    QCoro::Task<OpenCommand> setCommandResetDevice(qint64 guid);
    // The restart confirmed on the settings page, inside the request wrapper: closes the
    // confirmation dialog, restarts the selected unit (or every unit selected for
    // modification), and reloads each restarted unit 5 s after it took the command.
    QCoro::Task<> restartVentilationUnits();

    // --- the settings family -----------------------------------------------------------------
    // The four operations of a row. Unit g is the first unit of the user's list with
    // that guid; the getters give "" for a unit that is not there.
    QString settingByGuid(Setting setting, qint64 guid) const;
    QString settingCurrentVentilationUnit(Setting setting) const;
    QCoro::Task<OpenCommand> setCommandSetting(Setting setting, qint64 guid, QString text);
    void setSetting(Setting setting, qint64 guid, QString text);
    ChangeOperations operationsOf(Setting setting);
    // applyChanges with the row's four operations.
    QCoro::Task<> changeSetting(Setting setting, QString newValue);
    // The filter reset: always sent (to every unit selected for modification too).
    QCoro::Task<> changeFilter();
    // The filter reset of the chosen units (the filter planner): the multi-unit path with
    // its per-unit progress and failure summary, sent to these units only, whatever the
    // home page has selected. Nothing happens for an empty list.
    QCoro::Task<> changeFilterOf(QList<qint64> guids);

    VEL_SETTING(OperationMode)
    VEL_SETTING(VentilationLevel)
    QString getNameByGuid(qint64 guid) const { return settingByGuid(Setting::Name, guid); }
    QString getNameCurrentVenilationUnit() const { return settingCurrentVentilationUnit(Setting::Name); }
    VEL_SETTING_SETTERS(Name)
    // The model name, always of the selected unit; there is no local copy.
    QCoro::Task<OpenCommand> setCommandUnitNameToVentilationUnit(QString text);
    VEL_SETTING(AirLevelShiftLS1)
    VEL_SETTING(AirLevelShiftLS2)
    VEL_SETTING(HumidityLimitLS2)
    VEL_SETTING(HumidityLimitLS3)
    VEL_SETTING(VocValueLS1)
    VEL_SETTING(VocValueLS2)
    VEL_SETTING(VocValueLS3)
    VEL_SETTING(TargetRoomTemperature)
    QString getContinuousVentilationLevelLS3ByGuid(qint64 guid) const {
        return settingByGuid(Setting::ContinuousVentilationLevelLS3, guid);
    }
    QString getContinuousVentilationLevelLS3() const {
        return settingCurrentVentilationUnit(Setting::ContinuousVentilationLevelLS3);
    }
    VEL_SETTING_SETTERS(ContinuousVentilationLevelLS3)
    VEL_SETTING_GETTERS(IsVentilationLevelLS3Active)
    QCoro::Task<OpenCommand> setCommandIsVentilationLevelLS3Active(qint64 guid, QString text) {
        return setCommandSetting(Setting::IsVentilationLevelLS3Active, guid, std::move(text));
    }
    void setIsVentilationLevelLS3Active(qint64 guid, QString text) {
        setSetting(Setting::IsVentilationLevelLS3Active, guid, std::move(text));
    }
    VEL_SETTING(LueftungPause)
    VEL_SETTING(SensorSensitivity)
    VEL_SETTING(FilterLife)
    VEL_SETTING_SETTERS(FilterChange)
    VEL_SETTING(BypassSwitchingTemperature)
    VEL_SETTING(ServiceContact)
    VEL_SETTING(ServiceContactPhone)
    VEL_SETTING(ServiceContactEmail)

    // --- shared with the program edits -----------------------------------------------------
    // Unit g; CustomException when it is no longer in the user's list.
    UnitPtr requireUnit(qint64 guid) const;
    // The unit's display name as commands carry it for their messages.
    static std::optional<QString> displayNameOf(const UnitPtr &unit);

    // --- for the pages -----------------------------------------------------------------------
    QVariantMap currentSettings() const;
    // A settings row's "Übernehmen": applies the value to the setting of that stem
    // ("OperationMode", "TargetRoomTemperature", ...). False for a stem without getters
    // or an unknown one (nothing is started).
    Q_INVOKABLE bool applySetting(const QString &stem, const QString &valueText);
    // The selected unit's value of the setting, as text ("" for an unknown stem).
    Q_INVOKABLE QString settingValueText(const QString &stem) const;
    // The filter change confirmed on the settings page.
    Q_INVOKABLE void startFilterChange();
    // The software restart confirmed on the settings page (closes the confirmation dialog).
    Q_INVOKABLE void startRestart();

signals:
    // With every notification and status change, and with each step of the progress.
    void showsCommandProgressChanged();

private:
    using Row = CommandProgressModel::Row;
    // The session a command was sent in and that session's token: a command is followed
    // with the token it was sent with, and once its session has ended nothing of it
    // reaches the pages any more (no loading text, no progress, no local copy, no dialog).
    struct CommandSession {
        QString token;
        quint64 number = 0;
    };
    CommandSession commandSession() const;
    bool isCurrent(const CommandSession &session) const;
    // Runs a change; a failure that ends it after its session has ended is only logged.
    QCoro::Task<> runInSession(std::function<QCoro::Task<>()> change);

    // guids empty: the selected unit alone.
    QCoro::Task<> applyChangesNow(ChangeOperations operations, QString newValue, QList<qint64> guids);
    ChangeOperations filterChangeOperations();
    QCoro::Task<> restartNow();
    QCoro::Task<OpenCommand> restartUnit(qint64 guid, bool makeSelected);
    // Follows the command and reports each step to the unit's progress row (may be null).
    QCoro::Task<OpenCommand> follow(OpenCommand command, int pollCount, Row row, CommandSession session);
    QCoro::Task<OpenCommand> pollCommandStatus(OpenCommand command, QString token);
    QCoro::Task<> showFailureSummary(std::vector<OpenCommand> commands);
    Row addProgressRow(qint64 guid);
    void reportFailure(const Row &row, std::exception_ptr failure);
    QCoro::Task<OpenCommand> sendSettingCommand(SettingCommand command, qint64 guid,
                                                std::optional<QString> unitName);
    void resetForNewSession() override;

    UnitsPart &m_units;
    std::unique_ptr<CommandProgressModel> m_progress;
};
