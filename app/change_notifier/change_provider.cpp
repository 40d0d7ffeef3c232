/*
 * Owns the core and the parts built on it, forwards the core's signals as its own and keeps the
 * pointer to the start-up instance.
 */
#include "change_notifier/change_provider.h"

#include "change_notifier/account_part.h"
#include "change_notifier/commands_part.h"
#include "change_notifier/discovery_part.h"
#include "change_notifier/pairing_part.h"
#include "change_notifier/programs_part.h"
#include "change_notifier/state_core.h"
#include "change_notifier/state_services.h"
#include "change_notifier/units_part.h"

#include <QPointer>

namespace {
// Not an owner: it turns null when the provider is destroyed, so instance() then gives null
// instead of a dangling pointer.
QPointer<ChangeProvider> startupInstance;
}

// Members are built in the header's order, not this list's, and the parts dereference members set
// before them, so reordering the header can make a part use one that is not built yet.
ChangeProvider::ChangeProvider(ChangeProviderServices services, QObject *parent)
    : QObject(parent)
    , m_core(std::make_unique<StateCore>(std::move(services)))
    , m_units(std::make_unique<UnitsPart>(*m_core))
    , m_commands(std::make_unique<CommandsPart>(*m_core, *m_units))
    , m_programs(std::make_unique<ProgramsPart>(*m_core, *m_commands))
    , m_account(std::make_unique<AccountPart>(*m_core, *m_units))
    , m_discovery(std::make_unique<DiscoveryPart>(*m_core))
    , m_pairing(std::make_unique<PairingPart>(*m_core, *m_units, *m_commands, *m_discovery)) {
    connect(m_core.get(), &StateCore::changed, this, &ChangeProvider::changed);
    connect(m_core.get(), &StateCore::statusChanged, this, &ChangeProvider::statusChanged);
}

// Defaulted here, where the part types are complete, because unique_ptr cannot delete the header's
// forward-declared classes.
ChangeProvider::~ChangeProvider() = default;

void ChangeProvider::setInstance(ChangeProvider *provider) {
    startupInstance = provider;
}

ChangeProvider *ChangeProvider::instance() {
    return startupInstance.data();
}

bool ChangeProvider::isLoading() const {
    return m_core->isLoading();
}

QString ChangeProvider::loadingText() const {
    return m_core->loadingText();
}

int ChangeProvider::revision() const {
    return m_core->revision();
}
