#include "change_notifier/pairing_part.h"

#include "change_notifier/commands_part.h"
#include "change_notifier/discovery_part.h"
#include "change_notifier/pairing_models.h"
#include "change_notifier/units_part.h"
#include "controller/pairing_replies.h"
#include "controller/ventilation_unit_controller.h"
#include "exceptions/exceptions.h"
#include "foundation/branding.h"
#include "foundation/routes.h"
#include "generated/intl/l10n.h"
#include "lists/ventilation_unit_types_list.h"
#include "model/discovery_reply.h"
#include "navigation/navigator.h"
#include "navigation/vel_info_dialogs.h"
#include "platform/delay.h"
#include "platform/task_guard.h"

#include <QScopeGuard>

#include <stdexcept>

namespace {

// Pause between the command that makes the unit gather its users and the read of that list.
constexpr std::chrono::milliseconds userListPreparationWait{100};
// Pause between the command that makes the unit create a token and the read of the token.
constexpr std::chrono::milliseconds tokenGenerationWait{600};

const QString controlPanelIdentification = QStringLiteral("PN-X2");

QString textOf(const std::optional<QString> &text) {
    return text.value_or(QString());
}

// Without a loaded translation catalogue the German word stands in, so the status has a text
// either way.
QString couplingText() {
    const S *catalogue = S::maybeOf();
    return (catalogue ? catalogue->couple() : QStringLiteral("Koppeln")) + QStringLiteral("...");
}

// A LAN read: the status first (the stream is closed unread on failure), then the JSON.
QCoro::Task<QString> readLanJson(UnitsPart &units, std::unique_ptr<HttpStream> stream) {
    if (stream->statusCode() != 200) {
        // Built before the abort, while status and path can still be read from the open stream.
        const HttpStatusException failure = httpStatusException(stream->statusCode(), stream->path());
        stream->abort();
        throw failure;
    }
    // Ownership of the stream moves into the reader; it must not be used here afterwards.
    const QString json = co_await units.getJsonFromChunkedParameterHttpResponse(std::move(stream));
    co_return json;
}

} // namespace

// What an automatic pairing works with, taken when "Koppeln" is pressed: leaving the page
// clears the selection while the sequence still runs.
struct PairingPart::PairingTarget {
    QString ip;
    QString identification;
    QString unitTypeName;
};

PairingPart::PairingPart(StateCore &core, UnitsPart &units, CommandsPart &commands, DiscoveryPart &discovery,
                         QObject *parent)
    : StatePart(core, parent)
    , m_units(units)
    , m_commands(commands)
    , m_discovery(discovery)
    , m_pairedUsersModel(std::make_unique<PairedUsersModel>(
          m_pairedUsers, [this](int row, bool selected) { setPairedUserSelected(row, selected); })) {
    m_discovery.setAlreadyPairedCheck(
        [this](const QString &serial) { return checkVentilationUnitIsAlreadyPaired(serial); });
}

PairingPart::~PairingPart() {
    // The discovery part must still exist at this point; without this call it would keep a
    // function that points to a destroyed object.
    m_discovery.setAlreadyPairedCheck({});
}

// --- fields for the pages -------------------------------------------------------------------

QString PairingPart::selectedIdentification() const {
    return m_selectedVentilationUnitFound ? textOf(m_selectedVentilationUnitFound->identification)
                                          : QString();
}

QString PairingPart::selectedSerialNumber() const {
    return m_selectedVentilationUnitFound ? textOf(m_selectedVentilationUnitFound->serialNumber) : QString();
}

QString PairingPart::selectedSoftwareVersion() const {
    return m_selectedVentilationUnitFound ? textOf(m_selectedVentilationUnitFound->softwareVersion)
                                          : QString();
}

int PairingPart::selectedProductId() const {
    return m_selectedVentilationUnitFound ? m_selectedVentilationUnitFound->productId.value_or(0) : 0;
}

QString PairingPart::selectedUnitName() const {
    const UnitPtr &unit = m_selectedVentilationUnitFound;
    return unit && unit->unitName ? unit->unitName->toText() : QString();
}

QStringList PairingPart::unitTypeNames() const {
    QStringList names;
    // With no selection the list is asked for without a product id.
    const std::optional<int> productId =
        m_selectedVentilationUnitFound ? m_selectedVentilationUnitFound->productId : std::nullopt;
    for (const VentilationUnitTypesList &entry : VentilationUnitTypesList::list(productId))
        names << entry.label;
    return names;
}

// --- the unit's parameter interface ----------------------------------------------------------

QCoro::Task<> PairingPart::setReadAllUsersCommand(QString ip) {
    const HttpReply reply = co_await m_core.deviceClient().setReadAllUsersCommand(ip);
    interpretLanCommandReply(reply, QStringLiteral("Gekoppelte Benutzer konnten nicht geladen werden."));
    // Waiting here lets a caller read the list directly afterwards with getPairedUser.
    co_await delay(userListPreparationWait);
}

// Reads what setReadAllUsersCommand made the unit prepare, so that call has to come first. The old
// list is replaced only after the answer has been read and interpreted.
QCoro::Task<> PairingPart::getPairedUser(QString ip) {
    std::unique_ptr<HttpStream> stream = co_await m_core.deviceClient().getAllPairedUsersCommand(ip);
    const QString json = co_await readLanJson(m_units, std::move(stream));
    replacePairedUsers(interpretPairedUsersJson(json));
}

// The slot is the index the unit reported for the user, not the row in the list; the name serves
// the error text alone.
QCoro::Task<> PairingPart::setRemovePairingCmd(QString ip, int slot, QString userName) {
    const HttpReply reply = co_await m_core.deviceClient().setRemovePairingCmd(ip, slot);
    interpretLanCommandReply(
        reply, QStringLiteral("Die Verbindung für \"%1\" konnte nicht gelöscht werden.").arg(userName));
}

// Has the unit create a token and waits for it; getNimboPairingToken collects it afterwards.
QCoro::Task<> PairingPart::setPairingCmd(QString ip) {
    const HttpReply reply = co_await m_core.deviceClient().setPairingCmd(ip);
    interpretLanCommandReply(
        reply, QStringLiteral("Fehler beim Generieren des Pairing Tokens. Versuchen Sie es bitte erneut."));
    co_await delay(tokenGenerationWait);
}

QCoro::Task<QString> PairingPart::getNimboPairingToken(QString ip) {
    // This overload is no coroutine: the identification is read at the call, so a selection
    // cleared later does not change which error text appears.
    const UnitPtr &selected = m_selectedVentilationUnitFound;
    return getNimboPairingToken(std::move(ip), selected ? textOf(selected->identification) : QString());
}

QCoro::Task<QString> PairingPart::getNimboPairingToken(QString ip, QString identification) {
    std::unique_ptr<HttpStream> stream = co_await m_core.deviceClient().getNimboPairingToken(ip);
    const QString json = co_await readLanJson(m_units, std::move(stream));
    const QString token = interpretPairingTokenJson(json);
    // An empty token is a failure even though the request itself succeeded. The text depends on
    // the device: at a control panel the user can switch on app access, elsewhere a restart is
    // suggested.
    if (!token.isEmpty())
        co_return token;
    if (identification == controlPanelIdentification)
        throw CustomException(QStringLiteral(
            "Fehler beim Abfragen des Pairing Tokens. Überprüfen Sie am Bedienteil, ob der App Zugriff "
            "aktiviert ist (dieser Punkt ist unter Einstellungen=> App Einstellungen zu finden) und "
            "versuchen "
            "Sie es bitte erneut."));
    throw CustomException(QStringLiteral(
        "Fehler beim Abfragen des Pairing Tokens. Versuchen Sie es bitte erneut. Sollte es anschließend "
        "wieder nicht funktionieren, machen Sie das Gerät für 30 Sekunden stromlos."));
}

// --- through the cloud ------------------------------------------------------------------------

QCoro::Task<std::optional<qint64>> PairingPart::pairDeviceWithUser(QString pairingToken) {
    // Taken before the first wait and compared after each one, so a unit paired by one user does
    // not land in the list of the next.
    const quint64 session = m_core.session();
    const HttpReply reply = co_await m_core.deviceClient().pairDevice(pairingToken, m_core.accessToken());
    const std::optional<qint64> guid = interpretPairDeviceReply(reply);
    // No value stands for two cases, an unknown answer and a changed session. Callers tell them
    // apart by comparing the session themselves.
    if (!guid || m_core.session() != session)
        co_return std::nullopt;
    // The details are loaded before the list is touched, so a failing load leaves the old entry in
    // place.
    UnitPtr unit = co_await m_units.getVentilationUnitDetail(*guid);
    if (m_core.session() != session)
        co_return std::nullopt;
    // A repeated pairing replaces the old entry.
    m_core.removeUnits(*guid);
    m_core.appendUnits({unit});
    // Made current after it has joined the list, as the type step and the start page work with the
    // list's units.
    m_core.setCurrentVentilationUnit(unit);
    co_return guid;
}

QCoro::Task<> PairingPart::unPairDevice(qint64 guid) {
    const quint64 session = m_core.session();
    const HttpReply reply = co_await m_core.deviceClient().unPairDevice(m_core.accessToken(), guid);
    // A result the app does not know is no success: the unit may still be paired, so the
    // start page must not open as if it were gone.
    if (!interpretUnPairDeviceReply(reply))
        throw std::runtime_error("UnPairDevice answered an unknown resultText");
    if (m_core.session() != session)
        co_return;
    m_core.removeUnits(guid);
    m_core.setCurrentVentilationUnit(nullptr, false);
}

// --- immediate operations --------------------------------------------------------------------

bool PairingPart::checkVentilationUnitIsAlreadyPaired(const StateCore::UnitList &units,
                                                      const QString &serialNumber) {
    for (const UnitPtr &unit : units) {
        if (!unit)
            continue;
        // A unit behind a control panel is known on the LAN by the panel.
        const std::optional<QString> &serial =
            unit->controlPanel ? unit->controlPanel->serialNumber : unit->serialNumber;
        // An absent serial number equals no text, not even an empty one. For a unit with a control
        // panel the panel's number alone counts, with no fallback to the unit's own.
        if (serial == serialNumber)
            return true;
    }
    return false;
}

bool PairingPart::checkVentilationUnitIsAlreadyPaired(const QString &serialNumber) const {
    return checkVentilationUnitIsAlreadyPaired(m_core.units(), serialNumber);
}

void PairingPart::setUnitNameToSelectedVentilationUnitFound(const QString &name) {
    if (!m_selectedVentilationUnitFound)
        return;
    // The empty Parameter is enough because this name stays local: pairing uses its text, and the
    // address to write it to comes from the paired unit later.
    m_selectedVentilationUnitFound->unitName = Variable(name, Parameter{});
    m_core.notifyListeners();
}

void PairingPart::setPairedUserSelected(int row, bool selected) {
    if (row < 0 || row >= m_pairedUsers.size())
        return;
    // The model reads this list by reference, so the entry changes first and the row is reported
    // after it.
    m_pairedUsers[row].isSelected = selected;
    m_pairedUsersModel->rowChanged(row);
    m_core.notifyListeners();
}

void PairingPart::replacePairedUsers(QList<PairedUser> users) {
    // The model shares this list, so the exchange has to happen between the begin and end of a
    // reset.
    m_pairedUsersModel->beginReset();
    m_pairedUsers = std::move(users);
    m_pairedUsersModel->endReset();
}

void PairingPart::clearSelection() {
    m_selectedVentilationUnitFound.reset();
}

// --- the sequences ----------------------------------------------------------------------------

QCoro::Task<> PairingPart::chooseFoundVentilationUnit(int row) {
    const StateCore::UnitList &found = m_discovery.foundVentilationUnits();
    if (row < 0 || row >= found.size() || !found[row])
        co_return;
    // Held by a pointer of its own, so the unit stays alive when the found list is emptied while
    // the sequence waits.
    const UnitPtr unit = found[row];
    if (foundUnitNeedsFirmwareUpdate(*unit)) {
        // Started on its own: the method returns at once and does not wait for the user to close
        // the dialog.
        startGuarded(VelFirmwareUpdateIsNecessary::show(m_core.dialogs(), getCorrectServiceTelephone(),
                                                        getCorrectServiceEmail()),
                     "VelFirmwareUpdateIsNecessary");
        co_return;
    }
    // A unit the user already has is left alone, and the running search stays open.
    if (checkVentilationUnitIsAlreadyPaired(textOf(unit->serialNumber)))
        co_return;

    co_await m_core.internetRequestLoading(
        [this, unit]() -> QCoro::Task<> {
            // The search ends once a unit is chosen, so no further replies are added during the
            // loading.
            m_discovery.closeUdpSocket();
            m_core.setStatusIsLoading(QStringLiteral("Daten werden geladen..."));
            m_selectedVentilationUnitFound = unit;
            // A unit whose details page never opened is not chosen.
            auto notChosen = qScopeGuard([this, unit] {
                // Acts when a step below throws. The comparison spares a different unit that was
                // chosen in the meantime.
                if (m_selectedVentilationUnitFound == unit)
                    clearSelection();
            });
            const QString ip = textOf(unit->ipAddress);
            // This must complete before getPairedUser, which reads the list prepared here.
            co_await setReadAllUsersCommand(ip);
            co_await getPairedUser(ip);
            const QList<VentilationUnitTypesList> types = VentilationUnitTypesList::list(unit->productId);
            // Preselects the first type of the product, so pairing has a type to write even if the
            // user changes nothing. An unknown product without types gives an empty name.
            unit->unitName = Variable(types.isEmpty() ? QString() : types.first().label, Parameter{});
            // From here on the page's removal handler below clears the selection instead of the
            // guard.
            notChosen.dismiss();
            NavEntry *page = m_core.navigator().pushReplacement(QString::fromLatin1(routes::setPairingInfos));
            // Runs however the page leaves the stack, by going back or by the start page replacing
            // it after a successful pairing.
            connect(page, &NavEntry::removedFromStack, this, [this] {
                clearSelection();
                m_core.setStatusIsReady();
            });
        },
        false);
}

QCoro::Task<> PairingPart::pairSelectedVentilationUnit() {
    const UnitPtr unit = m_selectedVentilationUnitFound;
    if (!unit)
        co_return;
    PairingTarget target{textOf(unit->ipAddress), textOf(unit->identification),
                         unit->unitName ? unit->unitName->toText() : QString()};
    co_await m_core.internetRequestLoading([this, target]() { return runAutomaticPairing(target); }, false);
}

QCoro::Task<> PairingPart::runAutomaticPairing(PairingTarget target) {
    // Covers the whole sequence: the type step compares against this number, so a sign-out during
    // an earlier step is noticed too.
    const quint64 session = m_core.session();
    m_core.setStatusIsLoading(QStringLiteral("Ausgewählte Benutzer entkoppeln..."));
    // A copy is needed because the loop below replaces the member list while it runs, and ticks
    // may change during its waits.
    QList<PairedUser> toFree;
    for (const PairedUser &user : std::as_const(m_pairedUsers)) {
        if (user.isSelected)
            toFree.append(user);
    }
    for (const PairedUser &user : toFree) {
        co_await setRemovePairingCmd(target.ip, user.index, user.name);
        // The slot is free now; a retry after a later failure must not free it again, as
        // it may hold another pairing by then.
        QList<PairedUser> remaining = m_pairedUsers;
        // Slot and name must both agree. With slots 1, 2 and 4 and ticks on 1 and 4, freeing slot
        // 1 leaves 2 and 4; if slot 4 then fails, a retry sends the command for 4 alone.
        remaining.removeIf([&user](const PairedUser &entry) {
            return entry.index == user.index && entry.name == user.name;
        });
        replacePairedUsers(std::move(remaining));
    }
    m_core.setStatusIsLoading(QStringLiteral("Koppeln..."));
    // The order is fixed: the unit creates the token, the token is read from it, and the cloud
    // redeems it for the unit's guid.
    co_await setPairingCmd(target.ip);
    const QString token = co_await getNimboPairingToken(target.ip, target.identification);
    const std::optional<qint64> guid = co_await pairDeviceWithUser(token);
    // False means the session changed, so the lists and pages, which may belong to another user by
    // now, are left as they are.
    if (!co_await setUnitTypeOfPairedUnit(guid, target.unitTypeName, session))
        co_return;
    // Reached only when the steps above went through; if one throws, the found units and the
    // selection are not cleared here and another attempt can use them.
    m_discovery.clearFoundVentilationUnits();
    replacePairedUsers({});
    clearSelection();
    openStartPage();
}

// Needs no contact with the unit over the local network before the cloud call, since the token is
// already at hand; no slots are freed either.
QCoro::Task<> PairingPart::pairManually(QString pairingToken, QString unitTypeName) {
    co_await m_core.internetRequestLoading(
        [this, pairingToken, unitTypeName]() -> QCoro::Task<> {
            const quint64 session = m_core.session();
            m_core.setStatusIsLoading(couplingText());
            const std::optional<qint64> guid = co_await pairDeviceWithUser(pairingToken);
            if (co_await setUnitTypeOfPairedUnit(guid, unitTypeName, session))
                openStartPage();
        },
        false);
}

QCoro::Task<bool> PairingPart::setUnitTypeOfPairedUnit(std::optional<qint64> guid, QString unitTypeName,
                                                       quint64 session) {
    // Has to come before the guid test: a changed session also arrives without a guid and would
    // otherwise be reported as a failure.
    if (m_core.session() != session)
        co_return false; // signed out (or in as someone else) meanwhile
    if (!guid) {
        // The cloud answered a result the app does not know: nothing was paired, so there
        // is no unit to name.
        throw std::runtime_error("PairDevice answered an unknown resultText");
    }
    // pairDeviceWithUser has put the unit into the list; it is looked up again here because the
    // list may have changed since.
    const UnitPtr unit = m_core.unitByGuid(*guid);
    if (!unit || !unit->unitName)
        throw CustomException(QStringLiteral("Das Gerät wurde gekoppelt, der Gerätetyp konnte aber nicht "
                                             "gesetzt werden, da das Gerät keinen Gerätetyp meldet."));

    m_core.setStatusIsLoading(QStringLiteral("Gerätetyp setzen..."));
    // The type is written to the parameter the unit's own name was read from. The address is
    // copied, so a reload during the waits does not affect it.
    const Parameter address = unit->unitName->description;
    const std::optional<QString> unitName =
        unit->nameLueftung ? std::optional<QString>(unit->nameLueftung->toText()) : std::nullopt;
    OpenCommand command = co_await m_commands.setCommandStringValue(address.paraId, address.subId,
                                                                    unitTypeName, *guid, unitName);
    // The first call sends the command and this one waits for its outcome; the command object is
    // used up by it.
    const bool applied = co_await m_commands.handleCommandResult(std::move(command));
    if (m_core.session() != session)
        co_return false;
    // Without a confirmed result the old type stays in the list. The method still gives true,
    // since the pairing itself stands and the start page may open.
    if (applied) {
        // The unit may have been reloaded meanwhile: name the one in the list now.
        if (const UnitPtr named = m_core.unitByGuid(*guid); named && named->unitName)
            named->unitName->setText(unitTypeName);
        m_core.notifyListeners();
    }
    co_return true;
}

void PairingPart::openStartPage() {
    // The new unit must be seen: no search or error filter of before hides it.
    m_units.showAllUnits();
    m_core.navigator().pushAndRemoveAll(m_units.getCorrectStartPage());
}

QCoro::Task<> PairingPart::removeVentilationUnit(qint64 guid) {
    co_await m_core.internetRequestLoading([this, guid]() -> QCoro::Task<> {
        m_core.setStatusIsLoading(QStringLiteral("Gerät wird entkoppelt..."));
        // If this throws, the start page is not opened and the wrapper deals with the failure.
        co_await unPairDevice(guid);
        openStartPage();
    });
}

// --- what the pages start ----------------------------------------------------------------------

void PairingPart::selectFoundVentilationUnit(int row) {
    // Pages cannot await a coroutine, so these four methods start one and return at once; the name
    // given identifies the task to the guard.
    startGuarded(chooseFoundVentilationUnit(row), "chooseFoundVentilationUnit");
}

void PairingPart::startPairing() {
    startGuarded(pairSelectedVentilationUnit(), "pairSelectedVentilationUnit");
}

void PairingPart::startManualPairing(const QString &pairingToken, const QString &unitTypeName) {
    // pairManually takes its texts by value, so they remain valid after the caller's references
    // are gone.
    startGuarded(pairManually(pairingToken, unitTypeName), "pairManually");
}

void PairingPart::startRemoveVentilationUnit(qint64 guid) {
    startGuarded(removeVentilationUnit(guid), "removeVentilationUnit");
}
