#pragma once

#include <QObject>
#include <QString>

#include <memory>

class AccountPart;
class CommandsPart;
class DiscoveryPart;
class PairingPart;
class ProgramsPart;
class StateCore;
class UnitsPart;
struct ChangeProviderServices;

// The one observable state object of the app, as the pages see it: the shared core
// (user, open unit, loading status) and one part per concern, each with the operations
// and fields it owns. Every change ends with one notification, changed(). QML knows it
// as the singleton ChangeProvider (registered with the app's QML module).
class ChangeProvider : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("change_notifier/units_part.h")
    Q_MOC_INCLUDE("change_notifier/commands_part.h")
    Q_MOC_INCLUDE("change_notifier/programs_part.h")
    Q_MOC_INCLUDE("change_notifier/account_part.h")
    Q_MOC_INCLUDE("change_notifier/pairing_part.h")
    Q_MOC_INCLUDE("change_notifier/discovery_part.h")
    Q_PROPERTY(UnitsPart *units READ units CONSTANT)
    Q_PROPERTY(CommandsPart *commands READ commands CONSTANT)
    Q_PROPERTY(ProgramsPart *programs READ programs CONSTANT)
    Q_PROPERTY(AccountPart *account READ account CONSTANT)
    Q_PROPERTY(PairingPart *pairing READ pairing CONSTANT)
    Q_PROPERTY(DiscoveryPart *discovery READ discovery CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY statusChanged)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY statusChanged)
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    explicit ChangeProvider(ChangeProviderServices services, QObject *parent = nullptr);
    ~ChangeProvider() override;

    // The instance QML gets (the QML singleton "ChangeProvider"): the one made at start-up.
    static void setInstance(ChangeProvider *provider);
    static ChangeProvider *instance();

    StateCore &core() const { return *m_core; }
    UnitsPart *units() const { return m_units.get(); }
    CommandsPart *commands() const { return m_commands.get(); }
    ProgramsPart *programs() const { return m_programs.get(); }
    AccountPart *account() const { return m_account.get(); }
    PairingPart *pairing() const { return m_pairing.get(); }
    DiscoveryPart *discovery() const { return m_discovery.get(); }

    bool isLoading() const;
    QString loadingText() const;
    int revision() const;

signals:
    void changed();
    void statusChanged();

private:
    std::unique_ptr<StateCore> m_core;
    // In the order of their dependencies: a part only uses the parts above it.
    std::unique_ptr<UnitsPart> m_units;
    std::unique_ptr<CommandsPart> m_commands;
    std::unique_ptr<ProgramsPart> m_programs;
    std::unique_ptr<AccountPart> m_account;
    std::unique_ptr<DiscoveryPart> m_discovery;
    std::unique_ptr<PairingPart> m_pairing;
};
