/*
 * Derives what the status pieces show from a single unit and keeps it in members, so the getters
 * QML binds to only read stored values. stateChanged() refills them in one pass and then emits a
 * single `changed`, and setGuid() runs that same pass for another unit. The two actions work with
 * the guid stored by the last pass, so they act on the unit that is on show.
 */
#include "unit_status_presenter.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/pairing_part.h"
#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"
#include "exceptions/exceptions.h"
#include "foundation/routes.h"
#include "generated/intl/l10n.h"
#include "navigation/navigator.h"
#include "navigation/vel_show_dialog.h"
#include "page_rules/unit_page_texts.h"
#include "presenters/value_rows.h"

#include <QPointer>

UnitStatusPresenter::UnitStatusPresenter(QObject *parent)
    : StatePresenter(parent) {
    follow();
}

void UnitStatusPresenter::setGuid(qint64 guid) {
    // An empty optional never equals a number, so the first guid is taken even if it is -1, the
    // value guid() reports for none.
    if (m_guid == guid)
        return;
    m_guid = guid;
    emit guidChanged();
    stateChanged();
}

QString UnitStatusPresenter::linkText() const {
    return unitpages::serviceContactLinkText();
}

void UnitStatusPresenter::stateChanged() {
    // With a guid set there is no fallback to the current unit: if the lookup finds nothing, every
    // value below is cleared.
    const StateCore::UnitPtr unit = m_guid ? core().unitByGuid(*m_guid) : core().currentVentilationUnit();
    m_hasUnit = unit != nullptr;
    m_shownGuid = unit ? unit->guid : std::nullopt;
    m_hasName = unit && unit->nameLueftung;
    m_name = m_hasName ? unit->nameLueftung->toText() : QString();
    m_identificationLines = unit ? unitpages::updateNecessaryIdentificationLines(*unit) : QStringList();
    m_message = unit ? unitpages::updateNecessaryMessage(*unit) : QString();
    m_lastUpdateLine =
        unit ? S::of().lastTimeUpdated() + QLatin1Char(' ') + unitpages::lastUpdateTime(unit->timeStamp)
             : QString();
    // A missing guid and a guid of 0 both end as 0 here, and neither can be deleted.
    m_canDelete = unit && unit->guid.value_or(0) != 0;
    m_banners = unit
                    ? toVariantList(unitpages::statusBanners(*unit, !units().modificationTargets().isEmpty()))
                    : QVariantList();
    emit changed();
}

void UnitStatusPresenter::openContactInstaller() {
    if (m_shownGuid)
        units().openVentilationUnit(*m_shownGuid, QString::fromLatin1(routes::contactInstallerPage));
}

void UnitStatusPresenter::askToDelete() {
    if (!m_canDelete || !m_shownGuid)
        return;
    // Copied, because m_shownGuid may change while the question is open; the answer must apply to
    // the unit that was asked about.
    const qint64 guid = *m_shownGuid;
    // The provider may be gone by the time the user answers; the QPointer is then null and the
    // callback does nothing.
    QPointer<ChangeProvider> provider = this->provider();
    core().dialogs().askOkCancel(deleteTitle(), deleteQuestion(), [provider, guid]() -> QCoro::Task<> {
        if (!provider)
            co_return;
        provider->core().setCurrentVentilationUnit(provider->core().unitByGuid(guid));
        co_await provider->pairing()->removeVentilationUnit(guid);
    });
}
