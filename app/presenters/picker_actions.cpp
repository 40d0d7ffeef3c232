#include "picker_actions.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/commands_part.h"
#include "change_notifier/programs_part.h"
#include "page_rules/settings_rows.h"
#include "page_rules/time_switch_texts.h"

PickerActions::PickerActions(QObject *parent)
    : StatePresenter(parent) {}

bool PickerActions::applyPicked(const QString &target, bool moved, int value, bool startIsStored) {
    const std::optional<QString> text = settings_page::valueToApply(moved, startIsStored, value);
    return text && applyText(target, *text);
}

bool PickerActions::applyText(const QString &target, const QString &text) {
    ChangeProvider *state = provider();
    if (!state)
        return false;
    if (target == switchPointValueTarget()) {
        state->programs()->applySwitchPointValue(text);
        return true;
    }
    return state->commands()->applySetting(target, text);
}

void PickerActions::applyTime(int hour, int minute) {
    if (ChangeProvider *state = provider())
        state->programs()->applySwitchPointTime(hour, minute);
}

QString PickerActions::timeText(int hour, int minute) {
    return time_switch::timeRowText(hour, minute);
}
