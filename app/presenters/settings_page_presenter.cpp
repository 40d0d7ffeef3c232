#include "settings_page_presenter.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/commands_part.h"
#include "change_notifier/pairing_part.h"
#include "change_notifier/units_part.h"
#include "change_notifier/variant_rows_model.h"
#include "foundation/routes.h"
#include "navigation/navigator.h"
#include "navigation/vel_show_dialog.h"
#include "page_rules/settings_rows.h"
#include "time_switch_presenter.h"

namespace {

QByteArrayList rowRoles() {
    return {"rowId",     "kind",         "label",      "tooltip",   "stem",
            "valueText", "unitText",     "minimum",    "maximum",   "wheelStart",
            "choices",   "choiceIndex",  "inputLabel", "maxLength", "specialCharactersAllowed",
            "action",    "startIsStored"};
}

} // namespace

SettingsPagePresenter::SettingsPagePresenter(QObject *parent)
    : StatePresenter(parent)
    , m_rows(std::make_unique<VariantRowsModel>(rowRoles(), [this] { return buildRows(); })) {
    follow();
}

SettingsPagePresenter::~SettingsPagePresenter() = default;

void SettingsPagePresenter::setMultiSelection(bool multiSelection) {
    if (m_multiSelection == multiSelection)
        return;
    m_multiSelection = multiSelection;
    m_rows->refresh();
    emit changed();
}

void SettingsPagePresenter::setScrollPosition(qreal position) {
    if (qFuzzyCompare(m_scrollPosition, position))
        return;
    m_scrollPosition = position;
    emit scrollPositionChanged();
}

void SettingsPagePresenter::stateChanged() {
    if (m_rows)
        m_rows->refresh();
    emit changed();
}

QString SettingsPagePresenter::title() const {
    if (m_multiSelection)
        return QStringLiteral("Mehrfachauswahl");
    const StateCore *state = coreOrNull();
    const auto &unit = state ? state->currentVentilationUnit() : nullptr;
    return unit && unit->nameLueftung ? unit->nameLueftung->toText() : QString();
}

QString SettingsPagePresenter::body() const {
    const StateCore *state = coreOrNull();
    if (state && state->isLoading())
        return QStringLiteral("loading");
    if (!state || !state->currentVentilationUnit())
        return QStringLiteral("noUnit");
    if (settings_page::updateNecessary(*state->currentVentilationUnit()))
        return QStringLiteral("updateNecessary");
    return QStringLiteral("rows");
}

QList<QVariantMap> SettingsPagePresenter::buildRows() const {
    const StateCore *state = coreOrNull();
    QList<QVariantMap> result;
    if (!state || !state->currentVentilationUnit() || !provider() ||
        settings_page::updateNecessary(*state->currentVentilationUnit()))
        return result;
    settings_page::Input input;
    input.unit = state->currentVentilationUnit().get();
    input.userMode = state->currentUser() ? state->currentUser()->mode : 0;
    input.multiSelection = m_multiSelection;
    input.modificationSetEmpty = provider()->units()->modificationTargets().isEmpty();
    input.operationModeTooltip = provider()->units()->getOperationModeTooltipText();
    for (const settings_page::Row &row : settings_page::rows(input))
        result.append(settings_page::toVariant(row));
    return result;
}

QAbstractListModel *SettingsPagePresenter::rows() const {
    return m_rows.get();
}

QStringList SettingsPagePresenter::rowIds() const {
    QStringList ids;
    for (const QVariantMap &row : m_rows->rows())
        ids << row.value(QStringLiteral("rowId")).toString();
    return ids;
}

// --- actions ------------------------------------------------------------------------------------

void SettingsPagePresenter::runAction(const QString &action) {
    if (!provider())
        return;
    if (action == QLatin1String("filterChange"))
        askFilterChange();
    else if (action == QLatin1String("restart"))
        askRestart();
    else if (action == QLatin1String("removeUnit"))
        askRemoveUnit();
    else if (action == QLatin1String("serviceContact"))
        coreOrNull()->navigator().push(QString::fromLatin1(routes::contactInstallerPage));
    else if (action == QLatin1String("ventilationTimeProgram") ||
             action == QLatin1String("damperTimeProgram"))
        openTimeProgramPages(*provider(), action == QLatin1String("ventilationTimeProgram"), true);
    else
        qWarning("settings page: unknown action %s", qPrintable(action));
}

void SettingsPagePresenter::askFilterChange() {
    const QPointer<ChangeProvider> state(provider());
    coreOrNull()->dialogs().askOkCancel(QStringLiteral("Filterstand zurücksetzen"),
                                        QStringLiteral("Möchten Sie den Filterstand wirklich zurücksetzen?"),
                                        [state] {
                                            if (state)
                                                state->commands()->startFilterChange();
                                        });
}

void SettingsPagePresenter::askRestart() {
    const QPointer<ChangeProvider> state(provider());
    coreOrNull()->dialogs().showCustomOkCancelDialog(
        QStringLiteral("Softwareneustart Steuerung"),
        QStringLiteral("Softwareneustart Befehl an die Steuerung senden?"),
        [state] {
            // The restart closes the confirmation itself.
            if (state)
                state->commands()->startRestart();
        },
        nullptr);
}

void SettingsPagePresenter::askRemoveUnit() {
    const QPointer<ChangeProvider> state(provider());
    const auto &unit = coreOrNull()->currentVentilationUnit();
    if (!unit || !unit->guid)
        return;
    const qint64 guid = *unit->guid;
    coreOrNull()->dialogs().askOkCancel(QStringLiteral("Gerät löschen"),
                                        QStringLiteral("Möchten Sie dieses Gerät wirklich entfernen?"),
                                        [state, guid] {
                                            if (state)
                                                state->pairing()->startRemoveVentilationUnit(guid);
                                        });
}
