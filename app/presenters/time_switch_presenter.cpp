#include "time_switch_presenter.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/programs_part.h"
#include "change_notifier/units_part.h"
#include "foundation/routes.h"
#include "navigation/navigator.h"
#include "navigation/vel_show_dialog.h"
#include "page_dialog.h"
#include "page_rules/settings_rows.h"
#include "page_rules/time_switch_texts.h"

namespace {

const QString weekdayPage = QStringLiteral("TimeSwitchWeekdayPage");
const QString dayPage = QStringLiteral("TimeSwitchDisplayDetailPage");
const QString loadErrorDialog = QStringLiteral("VelTimeProgramLoadError");

} // namespace

void openTimeProgramPages(ChangeProvider &provider, bool ventilation, bool forEditing) {
    StateCore &core = provider.core();
    const StateCore::UnitPtr &unit = core.currentVentilationUnit();
    if (!unit)
        return;
    const std::optional<QList<Weekday>> &program = ventilation ? unit->timeProgram : unit->damperTimeProgram;
    if (!program) {
        core.navigator().pushDialog(loadErrorDialog, new PageDialog(unit->timeProgramLoadError),
                                    {.barrierDismissible = false, .backAllowed = false});
        return;
    }
    provider.programs()->setIsVentilationTimeProgram(ventilation);
    if (forEditing)
        core.navigator().push(QString::fromLatin1(routes::timeSwitchSettingCopyPage));
    else
        core.navigator().push(weekdayPage, false);
}

TimeSwitchPresenter::TimeSwitchPresenter(QObject *parent)
    : StatePresenter(parent) {}

void TimeSwitchPresenter::setEditable(bool editable) {
    if (m_editable == editable)
        return;
    m_editable = editable;
    emit changed();
}

namespace {

const VentilationUnit *selectedUnit(const ChangeProvider *provider) {
    return provider ? provider->core().currentVentilationUnit().get() : nullptr;
}

} // namespace

bool TimeSwitchPresenter::loading() const {
    return provider() && provider()->isLoading();
}

bool TimeSwitchPresenter::hasUnit() const {
    return selectedUnit(provider()) != nullptr;
}

bool TimeSwitchPresenter::hasProgram() const {
    return provider() && provider()->programs()->hasSelectedProgram();
}

bool TimeSwitchPresenter::programHasDays() const {
    const VentilationUnit *unit = selectedUnit(provider());
    if (!unit || !hasProgram())
        return false;
    const auto &program = ventilation() ? unit->timeProgram : unit->damperTimeProgram;
    return program && !program->isEmpty();
}

bool TimeSwitchPresenter::ventilation() const {
    return !provider() || provider()->programs()->isVentilationTimeProgramFlag();
}

QString TimeSwitchPresenter::weekdayPageTitle() const {
    return time_switch::weekdayPageTitle(m_editable);
}

QString TimeSwitchPresenter::dayTitle() const {
    return provider() ? time_switch::weekdayLabel(provider()->programs()->selectedWeekdayOrNone())
                      : QString();
}

QString TimeSwitchPresenter::switchPointTitle() const {
    if (!provider())
        return QString();
    const ProgramsPart &programs = *provider()->programs();
    return time_switch::switchPointPageTitle(programs.selectedWeekdayOrNone(),
                                             programs.selectedSwitchPointIndexOrNone());
}

QString TimeSwitchPresenter::destinationTitle() const {
    return provider()
               ? time_switch::destinationPageTitle(provider()->programs()->selectedWeekdaySourceOrNone())
               : QString();
}

QString TimeSwitchPresenter::valueLabel() const {
    return time_switch::valueRowLabel(ventilation());
}

QVariantList TimeSwitchPresenter::valueChoices() const {
    return settings_page::choicesToVariant(
        time_switch::valueChoices(ventilation(), time_switch::equipmentOf(selectedUnit(provider()))));
}

int TimeSwitchPresenter::valueChoiceIndex() const {
    if (!provider())
        return 0;
    return settings_page::choiceIndexFor(
        time_switch::valueChoices(ventilation(), time_switch::equipmentOf(selectedUnit(provider()))),
        provider()->programs()->getSelectedSwitchPointValueCurrentVentilationUnit());
}

QString TimeSwitchPresenter::valueText() const {
    if (!provider())
        return QString();
    return settings_page::choiceLabelFor(
        time_switch::valueDisplayList(ventilation()),
        provider()->programs()->getSelectedSwitchPointValueCurrentVentilationUnit());
}

bool TimeSwitchPresenter::valueStartIsStored() const {
    if (!provider())
        return false;
    const std::optional<SwitchPoint> point =
        provider()->programs()->getSelectedSwitchPointCurrentVentilationUnit();
    if (point && !point->active.value_or(false))
        return true;
    const QList<SelectionList> choices =
        time_switch::valueChoices(ventilation(), time_switch::equipmentOf(selectedUnit(provider())));
    const QString current = provider()->programs()->getSelectedSwitchPointValueCurrentVentilationUnit();
    return settings_page::startIsStored(current, choices);
}

int TimeSwitchPresenter::hour() const {
    return provider() ? provider()->programs()->getSelectedSwitchPointTimeHourCurrentVentilationUnit() : 0;
}

int TimeSwitchPresenter::minute() const {
    return provider() ? provider()->programs()->getSelectedSwitchPointTimeMinuteCurrentVentilationUnit() : 0;
}

QString TimeSwitchPresenter::timeText() const {
    return time_switch::timeRowText(hour(), minute());
}

bool TimeSwitchPresenter::hasDestinations() const {
    return provider() && !provider()->programs()->selectedWeekdayDestinations().isEmpty();
}

// --- actions ------------------------------------------------------------------------------------

void TimeSwitchPresenter::openTimeProgram(bool ventilation, bool forEditing) {
    if (provider())
        openTimeProgramPages(*provider(), ventilation, forEditing);
}

void TimeSwitchPresenter::openEditing() {
    if (coreOrNull())
        coreOrNull()->navigator().push(weekdayPage, true);
}

void TimeSwitchPresenter::openCopying() {
    if (coreOrNull())
        coreOrNull()->navigator().push(QString::fromLatin1(routes::timeSwitchCopySourcePage));
}

void TimeSwitchPresenter::openDay(int day) {
    if (!provider())
        return;
    provider()->programs()->setSelectedWeekday(day);
    coreOrNull()->navigator().push(dayPage, m_editable);
}

void TimeSwitchPresenter::dayPageShown() {
    if (provider() && provider()->programs()->selectedSwitchPointIndex())
        provider()->programs()->clearSelectedSwitchPointIndex();
}

void TimeSwitchPresenter::openSwitchPoint(int index) {
    const VentilationUnit *unit = selectedUnit(provider());
    if (!m_editable || !unit || !unit->guid)
        return;
    provider()->programs()->setSelectedSwitchPointIndex(*unit->guid, index);
    coreOrNull()->navigator().push(QString::fromLatin1(routes::timeSwitchSettingPage));
}

void TimeSwitchPresenter::chooseSource(int day) {
    if (!provider())
        return;
    provider()->programs()->setSelectedWeekdaySource(day);
    coreOrNull()->navigator().push(QString::fromLatin1(routes::timeSwitchCopyDestinationPage));
}

void TimeSwitchPresenter::toggleDestination(int day) {
    if (provider())
        provider()->programs()->setSelectedWeekdayDestination(day);
}

void TimeSwitchPresenter::copy() {
    if (hasDestinations())
        provider()->programs()->startCopyWeekday();
}

void TimeSwitchPresenter::askDeleteSwitchPoint() {
    if (!provider() || loading())
        return;
    const QPointer<ChangeProvider> state(provider());
    coreOrNull()->dialogs().showCustomOkCancelDialog(
        QStringLiteral("Schaltpunkt löschen"), QStringLiteral("Möchten Sie den Schaltpunkt löschen?"),
        [state] {
            // Closes the confirmation and the switch point page itself.
            if (state)
                state->programs()->startDeleteSwitchPoint();
        },
        nullptr);
}
