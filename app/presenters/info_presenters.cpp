#include "presenters/info_presenters.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"
#include "foundation/branding.h"
#include "generated/intl/l10n.h"
#include "model/ventilation_unit.h"
#include "platform/app_settings.h"
#include "presenters/info_links.h"

QString configuredDocumentHost() {
    if (ChangeProvider *provider = ChangeProvider::instance())
        return provider->core().settings().documentHost;
    return AppSettings::current().documentHost;
}

// --- manuals ---------------------------------------------------------------------------------

QVariantList InstructionPresenter::sections() const {
    return toVariantList(aurelo() ? aureloInstructionSections(getCorrectWebHost(AppLogo::aurelo))
                                  : instructionSections(configuredDocumentHost()));
}

// --- imprint ---------------------------------------------------------------------------------

namespace {

ImprintContent imprintFor(bool aurelo) {
    return aurelo ? aureloImprint(brandingImprint(AppLogo::aurelo))
                  : velImprint(brandingImprint(AppLogo::vel), configuredDocumentHost());
}

} // namespace

QString ImprintPresenter::companyName() const {
    return imprintFor(aurelo()).companyName;
}

QStringList ImprintPresenter::addressLines() const {
    return imprintFor(aurelo()).addressLines;
}

QVariantList ImprintPresenter::contacts() const {
    QVariantList list;
    for (const ImprintContact &contact : imprintFor(aurelo()).contacts)
        list << contact.toVariant();
    return list;
}

QVariantList ImprintPresenter::legalLines() const {
    QVariantList list;
    for (const ImprintLine &line : imprintFor(aurelo()).legalLines)
        list << line.toVariant();
    return list;
}

QVariantMap ImprintPresenter::privacyLink() const {
    return imprintFor(aurelo()).privacyLink.toVariant();
}

// --- the open unit -----------------------------------------------------------------------------

namespace {

const VentilationUnit *currentUnitOf(const ChangeProvider *provider) {
    return provider ? provider->core().currentVentilationUnit().get() : nullptr;
}

} // namespace

bool UnitInfoPresenter::hasUnit() const {
    return currentUnitOf(provider()) != nullptr;
}

bool UnitInfoPresenter::hasDeviceError() const {
    const VentilationUnit *unit = currentUnitOf(provider());
    return unit && unit->deviceError;
}

QString UnitInfoPresenter::errorTitle() const {
    const VentilationUnit *unit = currentUnitOf(provider());
    if (!unit || !unit->deviceError)
        return {};
    // A code without a display form (an unlisted code) shows the word alone.
    return S::text(QStringLiteral("error")) + QLatin1Char(' ') +
           unit->deviceError->codeText.value_or(QString());
}

QString UnitInfoPresenter::errorDescription() const {
    const VentilationUnit *unit = currentUnitOf(provider());
    return unit && unit->deviceError ? unit->deviceError->shortDescription.value_or(QString()) : QString();
}

QVariantMap UnitInfoPresenter::errorListLink() const {
    const VentilationUnit *unit = currentUnitOf(provider());
    return deviceErrorListLink(unit ? unit->identification : std::nullopt, documentHost()).toVariant();
}

QString UnitInfoPresenter::unitNameValue() const {
    const VentilationUnit *unit = currentUnitOf(provider());
    return unit && unit->unitName ? unit->unitName->toText() : QString();
}

QString UnitInfoPresenter::documentHost() const {
    return provider() ? provider()->core().settings().documentHost : configuredDocumentHost();
}

QVariantMap UnitInfoPresenter::dataSheetLink() const {
    if (!provider())
        return InfoLink{}.toVariant();
    return filterDataSheetLink(provider()->units()->getLinkDataSheetWebsite(), unitNameValue()).toVariant();
}

QVariantMap UnitInfoPresenter::changeFilterLink() const {
    if (!provider())
        return InfoLink{}.toVariant();
    return filterChangeGuideLink(provider()->units()->getLinkChangeFilterWebsite(), unitNameValue())
        .toVariant();
}

QVariantMap UnitInfoPresenter::aureloShopLink() const {
    return aureloFilterShopLink(getCorrectWebHost(AppLogo::aurelo)).toVariant();
}

QVariantMap UnitInfoPresenter::aureloChangeFilterLink() const {
    if (!provider() || provider()->units()->getLinkChangeFilterWebsite().isEmpty())
        return InfoLink{}.toVariant();
    return aureloFilterChangeGuideLink(getCorrectWebHost(AppLogo::aurelo)).toVariant();
}

QString UnitInfoPresenter::connectionHint() const {
    const VentilationUnit *unit = currentUnitOf(provider());
    return ::connectionCheckHint(unit && unit->controlPanel);
}

QString UnitInfoPresenter::restartHint() const {
    const VentilationUnit *unit = currentUnitOf(provider());
    return ::restartHint(unit && unit->controlPanel);
}
