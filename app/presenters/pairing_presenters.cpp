#include "pairing_presenters.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/pairing_models.h"
#include "change_notifier/pairing_part.h"
#include "change_notifier/state_core.h"
#include "lists/ventilation_unit_types_list.h"
#include "navigation/navigator.h"
#include "pairing_page_texts.h"
#include "platform/app_settings.h"
#include "platform/task_guard.h"
#include "presenters/value_rows.h"

#include <QScopeGuard>

using namespace pairingpages;

// --- DiscoveryPagesPresenter --------------------------------------------------------------------

QString DiscoveryPagesPresenter::serialNumberText(const QString &serialNumber) {
    return pairingpages::serialNumberText(serialNumber);
}
QString DiscoveryPagesPresenter::firmwareUpdateTooltip(int productId) {
    return pairingpages::firmwareUpdateTooltip(productId);
}
bool DiscoveryPagesPresenter::rowOpens(bool alreadyPaired, bool needsFirmwareUpdate) {
    return foundUnitOpens(alreadyPaired, needsFirmwareUpdate);
}

// --- ControlPanelChoicePresenter ----------------------------------------------------------------

void ControlPanelChoicePresenter::setWidth(double width) {
    if (width == m_width)
        return;
    m_width = width;
    emit widthChanged();
}

bool ControlPanelChoicePresenter::sideBySide() const {
    return controlPanelChoicesSideBySide(m_width);
}

double ControlPanelChoicePresenter::pictureWidth() const {
    return controlPanelPictureWidth(m_width);
}

QVariantList ControlPanelChoicePresenter::choices() {
    return toVariantList(controlPanelChoices());
}

// --- PairingPagePresenter -----------------------------------------------------------------------

QObject *PairingPagePresenter::navEntry() const {
    return m_navEntry.data();
}

void PairingPagePresenter::setNavEntry(QObject *entry) {
    auto *navEntry = qobject_cast<NavEntry *>(entry);
    if (navEntry == m_navEntry)
        return;
    m_navEntry = navEntry;
    if (navEntry) {
        // The guard stays with the entry; once this page is gone it no longer objects.
        QPointer<PairingPagePresenter> self = this;
        navEntry->setBackGuard([self] { return !self || !self->m_pairingRunning; });
    }
    emit navEntryChanged();
}

double PairingPagePresenter::unitTypeListHeight(double windowWidth, double windowHeight) {
    return pairingpages::unitTypeListHeight(windowWidth, windowHeight);
}

void PairingPagePresenter::setPairingRunning(bool running) {
    if (running == m_pairingRunning)
        return;
    m_pairingRunning = running;
    emit pairingRunningChanged();
}

void PairingPagePresenter::watchPairing(QCoro::Task<> pairing, const char *what) {
    // The pairing ends on the start page, after this page (and its presenter) are gone.
    auto watch = [](QPointer<PairingPagePresenter> self, QCoro::Task<> running) -> QCoro::Task<> {
        const auto done = qScopeGuard([self] {
            if (self)
                self->setPairingRunning(false);
        });
        co_await std::move(running);
    };
    startGuarded(watch(this, std::move(pairing)), what);
}

// --- PairingInfoPresenter -----------------------------------------------------------------------

PairingInfoPresenter::PairingInfoPresenter(QObject *parent)
    : PairingPagePresenter(parent) {
    follow();
}

void PairingInfoPresenter::stateChanged() {
    const PairingPart &pairing = *provider()->pairing();
    m_hasUnit = pairing.hasSelectedVentilationUnitFound();
    m_rows =
        m_hasUnit
            ? toVariantList(pairingInfoRows(pairing.selectedIdentification(), pairing.selectedSerialNumber(),
                                            pairing.selectedSoftwareVersion(), pairing.selectedUnitName()))
            : QVariantList();
    m_showsPairedUsers = m_hasUnit && !pairing.pairedUsers().isEmpty();
    m_unitTypeNames = pairing.unitTypeNames();
    m_unitTypeName = pairing.selectedUnitName();
    emit changed();
}

void PairingInfoPresenter::setUnitTypeName(const QString &name) {
    provider()->pairing()->setUnitNameToSelectedVentilationUnitFound(name);
}

void PairingInfoPresenter::pair() {
    PairingPart *pairing = provider()->pairing();
    if (!pairing->hasSelectedVentilationUnitFound())
        return;
    startPairing([pairing] { return pairing->pairSelectedVentilationUnit(); }, "pairSelectedVentilationUnit");
}

// --- ManualPairingPresenter ---------------------------------------------------------------------

namespace {

ManualPanel manualPanelOf(const QString &panel) {
    return panel == QLatin1String("mini") ? ManualPanel::Mini : ManualPanel::Smart;
}

} // namespace

ManualPairingPresenter::ManualPairingPresenter(QObject *parent)
    : PairingPagePresenter(parent) {
    const QStringList names = unitTypeNames();
    m_unitTypeName = names.isEmpty() ? QString() : names.first();
    follow();
}

void ManualPairingPresenter::setPanel(const QString &panel) {
    if (panel == m_panel)
        return;
    m_panel = panel;
    m_openStep = 0;
    emit panelChanged();
    emit openStepChanged();
}

QString ManualPairingPresenter::heading() const {
    return manualPairingHeading(manualPanelOf(m_panel));
}

QVariantList ManualPairingPresenter::steps() const {
    const QString documentHost =
        provider() ? core().settings().documentHost : AppSettings::current().documentHost;
    return toVariantList(manualPairingSteps(manualPanelOf(m_panel), documentHost));
}

void ManualPairingPresenter::setOpenStep(int step) {
    if (step == m_openStep || step < 0 || step >= steps().size())
        return;
    m_openStep = step;
    emit openStepChanged();
}

QStringList ManualPairingPresenter::unitTypeNames() const {
    // Typed in by hand: no found unit tells the type apart, so every type is offered.
    QStringList names;
    for (const VentilationUnitTypesList &entry : VentilationUnitTypesList::list(std::nullopt))
        names << entry.label;
    return names;
}

void ManualPairingPresenter::setUnitTypeName(const QString &name) {
    if (name == m_unitTypeName || !unitTypeNames().contains(name))
        return;
    m_unitTypeName = name;
    emit changed();
}

QString ManualPairingPresenter::tokenError(const QString &token) {
    return pairingTokenError(token);
}

QString ManualPairingPresenter::pair(const QString &token) {
    const QString error = tokenError(token);
    if (!error.isEmpty())
        return error;
    PairingPart *pairing = provider()->pairing();
    const QString unitType = m_unitTypeName;
    startPairing([pairing, token, unitType] { return pairing->pairManually(token, unitType); },
                 "pairManually");
    return QString();
}
