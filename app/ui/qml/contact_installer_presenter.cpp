/*
 * Shows and changes the three service contact texts of the open unit. The rowSpecs table ties each
 * row number to its labels and to the field of VentilationUnit, so reading and writing share one
 * mapping. A save runs from save() through apply() into sendServiceContact(), which sends the
 * command, waits for its result and only then updates the local unit. Nothing local changes when
 * the command is not applied or the session has changed.
 */
#include "ui/qml/contact_installer_presenter.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/commands_part.h"
#include "change_notifier/state_core.h"
#include "exceptions/exceptions.h"
#include "generated/intl/l10n.h"
#include "model/ventilation_unit.h"
#include "platform/task_guard.h"

namespace {

struct RowSpec {
    const char *label;
    const char *dialogTitle;
    std::optional<Variable> VentilationUnit::*variable;
};

// The position is the row number that value(), rows() and save() use: row 1 is the telephone in
// all of them. A new row needs RowCount raised with it.
constexpr RowSpec rowSpecs[ContactInstallerPresenter::RowCount] = {
    {"Servicekontakt:", "Servicekontakt", &VentilationUnit::serviceContact},
    {"Telefon:", "Telefonnummer", &VentilationUnit::serviceContactTelefon},
    {"Email:", "Email", &VentilationUnit::serviceContactEmail},
};

bool validRow(int row) {
    return row >= 0 && row < ContactInstallerPresenter::RowCount;
}

// One unit's share: send, follow until applied, then show the text locally. The unit
// is the open one when the change starts; a sign-out meanwhile drops the result.
QCoro::Task<> sendServiceContact(ChangeProvider *provider, int row, QString text) {
    StateCore &core = provider->core();
    // Taken before the first wait and compared after the last one, to tell whether the session is
    // still the same.
    const quint64 session = core.session();
    const StateCore::UnitPtr unit = core.currentVentilationUnit();
    if (!unit || !unit->guid)
        co_return;
    const auto member = rowSpecs[row].variable;
    const std::optional<Variable> &variable = (*unit).*member;
    // An unchanged text ends here, so no command is sent and no loading status is set.
    if (variable && variable->toText() == text)
        co_return;
    // Without the variable there is no paraId and subId to address the command with.
    if (!variable)
        throw CustomException(
            QStringLiteral("Der Servicekontakt kann für dieses Gerät nicht geändert werden."));
    const qint64 guid = *unit->guid;
    core.setStatusIsLoading(QStringLiteral("Änderungen werden zum Server übertragen..."));
    const OpenCommand command = co_await provider->commands()->setCommandStringValue(
        variable->description.paraId, variable->description.subId, text, guid,
        unit->nameLueftung ? std::optional<QString>(unit->nameLueftung->toText()) : std::nullopt);
    const bool applied = co_await provider->commands()->handleCommandResult(command);
    if (!applied || core.session() != session)
        co_return;
    // The unit may have been reloaded meanwhile: write into the one the list holds now.
    if (const StateCore::UnitPtr target = core.unitByGuid(guid); target && ((*target).*member)) {
        ((*target).*member)->setText(text);
        core.notifyListeners();
    }
}

} // namespace

QString ContactInstallerPresenter::value(int row) const {
    if (!provider() || !validRow(row))
        return {};
    const StateCore::UnitPtr &unit = provider()->core().currentVentilationUnit();
    if (!unit)
        return {};
    const std::optional<Variable> &variable = (*unit).*(rowSpecs[row].variable);
    return variable ? variable->toText() : QString();
}

QVariantList ContactInstallerPresenter::rows() const {
    QVariantList list;
    for (int row = 0; row < RowCount; ++row)
        list << QVariantMap{{QStringLiteral("label"), QString::fromUtf8(rowSpecs[row].label)},
                            {QStringLiteral("dialogTitle"), QString::fromUtf8(rowSpecs[row].dialogTitle)},
                            {QStringLiteral("value"), value(row)}};
    return list;
}

// An empty result means the text is valid; exactly maximumLength characters still pass.
QString ContactInstallerPresenter::validate(const QString &text) const {
    if (text.isEmpty())
        return S::text(QStringLiteral("necessary"));
    if (text.size() > maximumLength)
        return QStringLiteral("Text darf maximal %1 Zeichen lang sein.").arg(maximumLength);
    return {};
}

void ContactInstallerPresenter::save(int row, const QString &text) {
    startGuarded(apply(row, text), "service contact change");
}

QCoro::Task<> ContactInstallerPresenter::apply(int row, QString text) {
    ChangeProvider *provider = this->provider();
    if (!provider || !validRow(row))
        co_return;
    // Passed as a function because a QCoro task starts running when it is created; this way the
    // core decides when the sending begins.
    co_await provider->core().internetRequestLoading(
        [provider, row, text]() { return sendServiceContact(provider, row, text); });
}
