// set: one setting of the settings family, on one unit or several at once.
#include "change_notifier/command_progress_model.h"
#include "change_notifier/commands_part.h"
#include "change_notifier/settings_family.h"
#include "subcommands.h"
#include "unit_selection.h"

namespace {

const SettingDefinition &requireSetting(const QString &stem) {
    QStringList stems;
    for (const SettingDefinition &row : settingDefinitions()) {
        const QString rowStem = QString::fromLatin1(row.stem);
        if (rowStem.compare(stem, Qt::CaseInsensitive) == 0)
            return row;
        stems << rowStem;
    }
    throw CliError{exitUsage, QStringLiteral("Unbekannte Einstellung \"%1\". Möglich sind: %2.")
                                  .arg(stem, stems.join(QStringLiteral(", ")))};
}

} // namespace

QCoro::Task<int> runSet(CliCall call) {
    CliSession &session = *call.session;
    QStringList arguments = call.arguments;
    const QString value = arguments.takeLast();
    const SettingDefinition &row = requireSetting(arguments.takeLast());
    const int selected = selectUnitsForChange(call, arguments);
    // The model name goes to the one open unit only (it has no local copy to follow).
    if (row.rule == SettingRule::CommandOnly && selected > 1)
        throw CliError{
            exitUsage,
            QStringLiteral("%1 kann nur für ein Gerät gesetzt werden.").arg(QLatin1String(row.stem))};

    CommandsPart &commands = session.commands();
    // The filter reset is always sent, as on the settings page; every other row goes
    // through the family's change, which leaves out units that have the value already.
    if (row.setting == Setting::FilterChange)
        co_await commands.changeFilter();
    else
        co_await commands.changeSetting(row.setting, value);
    session.failIfDialogsShown();
    if (commands.commandProgress()->rows().isEmpty())
        session.err() << QStringLiteral("Keine Änderung: der Wert ist bereits eingestellt.") << Qt::endl;
    co_return exitDone;
}

QCoro::Task<int> runRestart(CliCall call) {
    CliSession &session = *call.session;
    if (!call.yes)
        throw CliError{exitUsage, QStringLiteral("Ein Neustart unterbricht die Lüftung kurz. Bitte mit --yes "
                                                 "bestätigen.")};
    selectUnitsForChange(call, call.arguments);
    co_await session.commands().restartVentilationUnits();
    session.failIfDialogsShown();
    co_return exitDone;
}
