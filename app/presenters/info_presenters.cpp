/*
 * Answers the properties of the information pages by computing them anew on each read, from the
 * app's state object, the settings and the branding data. The presenters keep no copy of the
 * results: when changed is emitted, QML reads the properties again and gets current values. The
 * manuals and imprint presenters choose between the two brandings by their aurelo flag, while the
 * unit presenter looks at the currently open unit. Texts and link rules come from the functions of
 * info_links, so this code decides only which data goes into them and what happens without a
 * provider or unit.
 */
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
    // The running state object takes precedence, because its settings are the ones in use; the
    // stored settings serve only while no provider exists.
    if (ChangeProvider *provider = ChangeProvider::instance())
        return provider->core().settings().documentHost;
    return AppSettings::current().documentHost;
}

// --- manuals ---------------------------------------------------------------------------------

QVariantList InstructionPresenter::sections() const {
    // The two brandings take their host from different places: the third branding's from the
    // branding data, the maker's from the settings.
    return toVariantList(aurelo() ? aureloInstructionSections(getCorrectWebHost(AppLogo::aurelo))
                                  : instructionSections(configuredDocumentHost()));
}

// --- imprint ---------------------------------------------------------------------------------

namespace {

// Builds the complete imprint although each getter below takes just one part of it. The getters
// return that part by value, so nothing refers to the temporary afterwards.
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
    return toVariantList(imprintFor(aurelo()).contacts);
}

QVariantList ImprintPresenter::legalLines() const {
    return toVariantList(imprintFor(aurelo()).legalLines);
}

InfoLink ImprintPresenter::privacyLink() const {
    return imprintFor(aurelo()).privacyLink;
}

// --- the open unit -----------------------------------------------------------------------------

namespace {

// Gives null both without a provider and without an open unit, so callers need a single check. The
// pointer does not own the unit: use it within the same call and do not store it.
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
    // Both checks must come before the code is read below, since either the unit or its error can
    // be absent.
    if (!unit || !unit->deviceError)
        return {};
    // A code without a display form (an unlisted code) shows the word alone.
    return S::text(QStringLiteral("error")) + QLatin1Char(' ') +
           unit->deviceError->codeText.value_or(QString());
}

QString UnitInfoPresenter::errorDescription() const {
    const VentilationUnit *unit = currentUnitOf(provider());
    // An empty result can mean no unit, no error, or an error without a description.
    return unit && unit->deviceError ? unit->deviceError->shortDescription.value_or(QString()) : QString();
}

InfoLink UnitInfoPresenter::errorListLink() const {
    const VentilationUnit *unit = currentUnitOf(provider());
    // Without a unit the lookup gets no identification and returns a link of kind None that still
    // has its text.
    return deviceErrorListLink(unit ? unit->identification : std::nullopt, documentHost());
}

// Used only for the headers of the PDF pages, so an empty name does not stop a link from working.
QString UnitInfoPresenter::unitNameValue() const {
    const VentilationUnit *unit = currentUnitOf(provider());
    return unit && unit->unitName ? unit->unitName->toText() : QString();
}

QString UnitInfoPresenter::documentHost() const {
    return provider() ? provider()->core().settings().documentHost : configuredDocumentHost();
}

InfoLink UnitInfoPresenter::dataSheetLink() const {
    // The link is hidden in two cases: here without a provider, and in filterDataSheetLink when
    // the address is empty.
    if (!provider())
        return InfoLink{};
    return filterDataSheetLink(provider()->units()->getLinkDataSheetWebsite(), unitNameValue());
}

InfoLink UnitInfoPresenter::changeFilterLink() const {
    if (!provider())
        return InfoLink{};
    return filterChangeGuideLink(provider()->units()->getLinkChangeFilterWebsite(), unitNameValue());
}

// Depends on the branding alone. The property is declared CONSTANT, so a result that followed the
// unit or the state would not be refreshed in QML.
InfoLink UnitInfoPresenter::aureloShopLink() const {
    return aureloFilterShopLink(getCorrectWebHost(AppLogo::aurelo));
}

InfoLink UnitInfoPresenter::aureloChangeFilterLink() const {
    // The unit's own address serves only as a condition: if it has one, the link is shown, but it
    // leads to the branding's general guide and not to that address.
    if (!provider() || provider()->units()->getLinkChangeFilterWebsite().isEmpty())
        return InfoLink{};
    return aureloFilterChangeGuideLink(getCorrectWebHost(AppLogo::aurelo));
}

QString UnitInfoPresenter::connectionHint() const {
    const VentilationUnit *unit = currentUnitOf(provider());
    // Without an open unit the condition is false, which gives the hint for a directly connected
    // unit.
    return ::connectionCheckHint(unit && unit->controlPanel);
}

QString UnitInfoPresenter::restartHint() const {
    const VentilationUnit *unit = currentUnitOf(provider());
    // The :: picks the free function; the member of the same name would hide it.
    return ::restartHint(unit && unit->controlPanel);
}
