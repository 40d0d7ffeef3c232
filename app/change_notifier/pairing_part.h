#pragma once

#include "change_notifier/state_part.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CommandsPart;
class DiscoveryPart;
class PairedUsersModel;
class UnitsPart;

// Pairing a found unit with the account (over the LAN with the unit's token, or with a
// token the user typed) and removing pairings. Owns the found unit chosen for pairing and
// the users the unit reports as paired.
//
// Automatic pairing: choosing a found unit (selectFoundVentilationUnit) reads the unit's
// user list and opens "/SetPairingInfos"; there the user picks the unit type and ticks
// users whose slots are to be freed; "Koppeln" (pairSelectedVentilationUnit) frees those
// slots, has the unit generate a token, reads it, pairs through the cloud, sends the unit
// type to the new unit and opens the start page. Manual pairing does the last three steps
// with a typed token.
class PairingPart : public StatePart {
    Q_OBJECT
    Q_MOC_INCLUDE("change_notifier/pairing_models.h")
    Q_PROPERTY(PairedUsersModel *pairedUsers READ pairedUsersModel CONSTANT)
    Q_PROPERTY(bool hasSelectedVentilationUnitFound READ hasSelectedVentilationUnitFound NOTIFY changed)
    Q_PROPERTY(QString selectedIdentification READ selectedIdentification NOTIFY changed)
    Q_PROPERTY(QString selectedSerialNumber READ selectedSerialNumber NOTIFY changed)
    Q_PROPERTY(QString selectedSoftwareVersion READ selectedSoftwareVersion NOTIFY changed)
    Q_PROPERTY(int selectedProductId READ selectedProductId NOTIFY changed)
    Q_PROPERTY(QString selectedUnitName READ selectedUnitName NOTIFY changed)
    // The unit type names the selection dialog offers for the selected unit (all of them
    // when none is selected, as on the manual pairing pages).
    Q_PROPERTY(QStringList unitTypeNames READ unitTypeNames NOTIFY changed)

public:
    using UnitPtr = StateCore::UnitPtr;

    PairingPart(StateCore &core, UnitsPart &units, CommandsPart &commands, DiscoveryPart &discovery,
                QObject *parent = nullptr);
    ~PairingPart() override;

    const UnitPtr &selectedVentilationUnitFound() const { return m_selectedVentilationUnitFound; }
    const QList<PairedUser> &pairedUsers() const { return m_pairedUsers; }
    PairedUsersModel *pairedUsersModel() const { return m_pairedUsersModel.get(); }

    bool hasSelectedVentilationUnitFound() const { return bool(m_selectedVentilationUnitFound); }
    QString selectedIdentification() const;
    QString selectedSerialNumber() const;
    QString selectedSoftwareVersion() const;
    int selectedProductId() const;
    QString selectedUnitName() const;
    QStringList unitTypeNames() const;

    // --- operations on the unit's parameter interface (ip: the unit's LAN address) ---------
    // 55005 = 4, then 100 ms for the unit to prepare its list.
    QCoro::Task<> setReadAllUsersCommand(QString ip);
    // 55006: replaces pairedUsers.
    QCoro::Task<> getPairedUser(QString ip);
    // 55008 = slot.
    QCoro::Task<> setRemovePairingCmd(QString ip, int slot, QString userName);
    // 55005 = 1, then 600 ms for the unit to produce the token.
    QCoro::Task<> setPairingCmd(QString ip);
    // 55004: the token. An empty one fails with the message for the selected unit's kind.
    QCoro::Task<QString> getNimboPairingToken(QString ip);
    // The same for a unit of the given identification ("PN-X2": a control panel).
    QCoro::Task<QString> getNimboPairingToken(QString ip, QString identification);

    // --- operations through the cloud ----------------------------------------------------------
    // Pairs the unit of the token with the user; on success the unit is loaded and takes
    // the place of any unit of that guid, becomes the current unit, and its guid is the
    // result. nullopt when the cloud answered a result the app does not know (nothing
    // changed).
    QCoro::Task<std::optional<qint64>> pairDeviceWithUser(QString pairingToken);
    // Removes the pairing; on success the unit leaves the user's list and no unit is current
    // (without a notification: the callers open another page).
    QCoro::Task<> unPairDevice(qint64 guid);

    // Whether the user has a unit with that serial number, or reached through a control
    // panel with that serial number.
    Q_INVOKABLE bool checkVentilationUnitIsAlreadyPaired(const QString &serialNumber) const;
    static bool checkVentilationUnitIsAlreadyPaired(const StateCore::UnitList &units,
                                                    const QString &serialNumber);
    Q_INVOKABLE void setUnitNameToSelectedVentilationUnitFound(const QString &name);
    // Ticks or unticks a paired user (row of pairedUsers) whose slot is to be freed.
    Q_INVOKABLE void setPairedUserSelected(int row, bool selected);

    // --- the sequences -------------------------------------------------------------------------
    // Step 1: the user picked found unit `row`.
    QCoro::Task<> chooseFoundVentilationUnit(int row);
    // Step 3: "Koppeln" on "/SetPairingInfos".
    QCoro::Task<> pairSelectedVentilationUnit();
    // The manual pairing pages' "Koppeln" with the typed token and the chosen type name.
    QCoro::Task<> pairManually(QString pairingToken, QString unitTypeName);
    // "Gerät löschen" confirmed: unpairs and opens the start page.
    QCoro::Task<> removeVentilationUnit(qint64 guid);

    // What the pages start (the operations above, nobody waits).
    Q_INVOKABLE void selectFoundVentilationUnit(int row);
    Q_INVOKABLE void startPairing();
    Q_INVOKABLE void startManualPairing(const QString &pairingToken, const QString &unitTypeName);
    Q_INVOKABLE void startRemoveVentilationUnit(qint64 guid);

private:
    struct PairingTarget;
    QCoro::Task<> runAutomaticPairing(PairingTarget target);
    // Sends the type name to the newly paired unit and copies it into the unit once
    // applied; false when the session ended meanwhile.
    QCoro::Task<bool> setUnitTypeOfPairedUnit(std::optional<qint64> guid, QString unitTypeName,
                                              quint64 session);
    void openStartPage();
    void replacePairedUsers(QList<PairedUser> users);
    void clearSelection();

    UnitsPart &m_units;
    CommandsPart &m_commands;
    DiscoveryPart &m_discovery;
    UnitPtr m_selectedVentilationUnitFound;
    QList<PairedUser> m_pairedUsers;
    std::unique_ptr<PairedUsersModel> m_pairedUsersModel;
};
