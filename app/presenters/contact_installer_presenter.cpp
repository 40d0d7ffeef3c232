/*
 * Presents three contact texts of the open unit as rows and sends edits back as setting changes.
 * One table, rowSpecs, ties each row number to its labels, the unit field that is read and the
 * setting that is written. Reading goes through value(); writing goes from save() to the coroutine
 * apply().
 */
#include "presenters/contact_installer_presenter.h"
#include "presenters/value_rows.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/commands_part.h"
#include "change_notifier/settings_family.h"
#include "change_notifier/state_core.h"
#include "exceptions/exceptions.h"
#include "generated/intl/l10n.h"
#include "model/ventilation_unit.h"
#include "platform/task_guard.h"

namespace {

// The member pointer lets value() read any row's field from whichever unit is open, without a
// switch.
struct RowSpec {
    const char *label;
    const char *dialogTitle;
    std::optional<Variable> VentilationUnit::*variable;
    Setting setting;
};

// Indexed by ContactInstallerPresenter::Row, so the entries must stay in the order of that enum.
constexpr RowSpec rowSpecs[ContactInstallerPresenter::RowCount] = {
    {"Servicekontakt:", "Servicekontakt", &VentilationUnit::serviceContact, Setting::ServiceContact},
    {"Telefon:", "Telefonnummer", &VentilationUnit::serviceContactTelefon, Setting::ServiceContactPhone},
    {"Email:", "Email", &VentilationUnit::serviceContactEmail, Setting::ServiceContactEmail},
};

bool validRow(int row) {
    return row >= 0 && row < ContactInstallerPresenter::RowCount;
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
        list << QVariant::fromValue(ContactRow{QString::fromUtf8(rowSpecs[row].label),
                                               QString::fromUtf8(rowSpecs[row].dialogTitle), value(row)});
    return list;
}

QString ContactInstallerPresenter::validate(const QString &text) const {
    if (text.isEmpty())
        return S::text(QStringLiteral("necessary"));
    // QString::size() counts UTF-16 units: 28 pass, 29 fail, and a character outside the basic
    // plane, such as an emoji, counts as two.
    if (text.size() > maximumLength)
        return QStringLiteral("Text darf maximal %1 Zeichen lang sein.").arg(maximumLength);
    return {};
}

void ContactInstallerPresenter::save(int row, const QString &text) {
    startGuarded(apply(row, text), "service contact change");
}

// The text is taken by value because the coroutine can outlive the string its caller passed by
// reference.
QCoro::Task<> ContactInstallerPresenter::apply(int row, QString text) {
    ChangeProvider *provider = this->provider();
    if (!provider || !validRow(row))
        co_return;
    // The settings family's change: the open unit, or every unit selected for modification.
    co_await provider->commands()->changeSetting(rowSpecs[row].setting, std::move(text));
}
