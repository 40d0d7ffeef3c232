/*
 * Loads units from the cloud and puts them into the shared state. A full load asks for the guids
 * of each product id, then fetches one snapshot per guid, turns it into a unit and adds the time
 * programs that unit needs. A refresh takes the same path for the open unit and then swaps the new
 * object in wherever the old one was held. Every co_await lets other code run, so the current user
 * and the open unit may be different, or gone, when a load continues. Failures travel as
 * exceptions, except for time programs, whose failure text is kept beside the result.
 */
#include "change_notifier/change_provider.h"
#include "change_notifier/chunked_parameter_reader.h"

#include "exceptions/exceptions.h"
#include "main/constants.h"
#include "model/snapshot_mapping.h"


#include <nlohmann/json.hpp>

namespace {

const QString noDataText =
    QStringLiteral("Daten konnten nicht geladen werden. Bitte melden Sie sich erneut an und versuchen Sie es nochmal.");
const QString signInAgainText = QStringLiteral("Bitte melden Sie sich erneut an und versuchen Sie es nochmals.");
const QString unreadableUnitListText =
    QStringLiteral("Die Geräteliste des Servers konnte nicht gelesen werden. Bitte versuchen Sie es später erneut.");

// Malformed text makes nlohmann::json throw its own parse exception. The byte array is a named
// local because both iterators point into it during the parse.
nlohmann::json parseJson(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return nlohmann::json::parse(utf8.constBegin(), utf8.constEnd());
}

// The guids of a "deviceGuidList": decimal texts. Anything else means the list cannot
// be trusted, so the load fails rather than showing a partial list.
QList<qint64> readGuidList(const nlohmann::json &body)
{
    const auto data = body.find("data");
    if (data == body.end() || !data->is_object())
        throw CustomException(unreadableUnitListText);
    const auto list = data->find("deviceGuidList");
    if (list == data->end() || !list->is_array())
        throw CustomException(unreadableUnitListText);
    QList<qint64> guids;
    for (const auto &entry : *list) {
        bool ok = false;
        // Only a text made up of a number passes: "17" gives 17, while an unquoted 17 or "17x"
        // leaves ok false and ends the load.
        const qint64 guid = entry.is_string() ? QString::fromStdString(entry.get<std::string>()).toLongLong(&ok) : 0;
        if (!ok)
            throw CustomException(unreadableUnitListText);
        guids.append(guid);
    }
    return guids;
}

} // namespace

// Fetches and builds one unit without touching the user's list or the open unit; the caller
// decides where the result goes. A status other than 200 and an empty body both throw.
QCoro::Task<ChangeProvider::UnitPtr> ChangeProvider::getVentilationUnitDetail(qint64 guid)
{
    const HttpReply reply = co_await ventilationUnitController.getSnapshotDevices(accessToken(), guid);
    if (reply.statusCode != 200)
        throw httpStatusException(reply.statusCode, reply.path);
    const QString body = reply.text();
    if (body.isEmpty())
        throw CustomException(noDataText);
    const nlohmann::json snapshot = parseJson(body);
    // createVentilationUnit takes the snapshot by reference and can suspend. Awaiting it here
    // keeps the local snapshot alive until it has finished.
    UnitPtr unit = co_await createVentilationUnit(snapshot);
    co_return unit;
}

QCoro::Task<ChangeProvider::UnitPtr> ChangeProvider::createVentilationUnit(const nlohmann::json &snapshot)
{
    UnitPtr unit = buildVentilationUnitFromSnapshot(snapshot, now());
    // The built unit decides which programs are requested; a program it does not need costs no
    // request.
    const TimeProgramLoads loads = timeProgramsToLoad(*unit);
    // Each load keeps its own failure text, so units loaded side by side never get
    // each other's message.
    if (loads.ventilationProgram) {
        TimeProgramResult result = co_await loadTimeProgram(unit, *loads.ventilationProgram);
        unit->timeProgram = std::move(result.days);
        unit->timeProgramLoadError = result.error;
    }
    if (loads.damperProgram) {
        TimeProgramResult result = co_await loadTimeProgram(unit, *loads.damperProgram);
        unit->damperTimeProgram = std::move(result.days);
        // Both programs share one error field. The damper result overwrites it only when it has a
        // text, so a good damper load does not erase the failure of the ventilation program.
        if (!result.error.isEmpty())
            unit->timeProgramLoadError = result.error;
    }
    co_return unit;
}

// Loads a single program on request. Unlike createVentilationUnit, it puts the failure text into
// the shared timeProgramErrorText and leaves the unit's own program fields alone.
QCoro::Task<std::optional<QList<Weekday>>> ChangeProvider::getTimeProgram(UnitPtr unit, int programNumber)
{
    TimeProgramResult result = co_await loadTimeProgram(std::move(unit), programNumber);
    timeProgramErrorText = result.error;
    co_return result.days;
}

// Has three results: seven days for a readable program, no days plus a text for an empty "{}"
// reply, and no days plus a text for any other status. A 200 reply that is not a JSON object
// throws instead.
QCoro::Task<ChangeProvider::TimeProgramResult> ChangeProvider::loadTimeProgram(UnitPtr unit, int programNumber)
{
    const qint64 guid = unit->guid.value_or(0);
    const HttpReply reply = co_await ventilationUnitController.getTimeProgram(accessToken(), guid, programNumber);
    const QString body = reply.text();
    qCDebug(lcState).noquote() << "response getTimeProgram" << body;

    if (reply.statusCode == 200 && body != QLatin1String("{}")) {
        const nlohmann::json program = parseJson(body);
        if (!program.is_object())
            throw CustomException(noDataText);
        QList<Weekday> days;
        for (int day = 0; day < 7; ++day) {
            const auto member = program.find(std::to_string(day));
            // The members are named "0" to "6". A missing day becomes an entry that is not set, so
            // the list has seven entries with the day as index: a reply with only "0" and "5"
            // still gives seven.
            days.append(member == program.end() ? Weekday{day, false, {}} : Weekday::fromJson(day, *member));
        }
        co_return TimeProgramResult{std::move(days), QString()};
    }
    if (reply.statusCode == 200) {
        co_return TimeProgramResult{std::nullopt,
                                    QStringLiteral("Leeres Zeitprogramm wurde zurückgegeben. Http Status Code: %1\n%2")
                                        .arg(reply.statusCode)
                                        .arg(reply.path)};
    }
    // The cloud could not read the program from the unit: show the open unit as not
    // reachable.
    if (currentVentilationUnit)
        currentVentilationUnit->isOnline = false;
    co_return TimeProgramResult{std::nullopt,
                                QStringLiteral("Http Status Code: %1\n%2").arg(reply.statusCode).arg(reply.path)};
}

// A user must be signed in when this starts. The old list is emptied first and filled product by
// product, so a failure midway leaves the units of the products already loaded.
QCoro::Task<> ChangeProvider::getAllVentilationUnitsPairedWithCurrentUser()
{
    const QString token = accessToken();
    currentUser->ventilationUnits = UnitList{};

    for (const int productId : productIds) {
        const HttpReply reply = co_await ventilationUnitController.getStatusDevices(token, productId);
        if (reply.statusCode != 200)
            throw httpStatusException(reply.statusCode, reply.path);
        const nlohmann::json body = parseJson(reply.text());
        const auto resultMember = body.is_object() ? body.find("resultText") : body.end();
        const bool hasResult = body.is_object() && resultMember != body.end() && resultMember->is_string();
        const std::string resultText = hasResult ? resultMember->get<std::string>() : std::string();

        if (resultText == "UserAccessFailed")
            throw CustomException(signInAgainText);
        // Any other result, including a missing or non-text one, only skips this product id; the
        // remaining ones are still asked.
        if (resultText != "Ok")
            continue;

        // Start every snapshot of this product id at once, then wait for all of them.
        const QList<qint64> guids = readGuidList(body);
        std::vector<QCoro::Task<UnitPtr>> loads;
        loads.reserve(guids.size());
        for (const qint64 guid : guids)
            loads.push_back(getVentilationUnitDetail(guid));
        UnitList units;
        // The first failure is kept and thrown after the loop, so that every load already started
        // is awaited before this method ends.
        std::exception_ptr firstFailure;
        for (auto &load : loads) {
            try {
                units.append(co_await std::move(load));
            } catch (...) {
                if (!firstFailure)
                    firstFailure = std::current_exception();
            }
        }
        if (firstFailure)
            std::rethrow_exception(firstFailure);
        if (!currentUser)
            co_return; // signed out while the list was loading

        currentUser->ventilationUnits.append(units);
        // A list of exactly one unit leaves no choice, so that unit becomes the open one.
        if (currentUser->ventilationUnits.size() == 1)
            currentVentilationUnit = currentUser->ventilationUnits.first();
        // Drops any filter result, which would still hold unit objects from before the reload.
        m_displayedIsUserList = true;
        m_displayedOwn.clear();
    }
}

// Reloads the open unit and replaces the old object by guid. Both the success path and the failure
// path end in setStatusIsReady(), so the loading status does not stay on.
QCoro::Task<> ChangeProvider::updateVentilationUnitData()
{
    // C++ does not allow co_await inside a catch block, so the exception is stored and shown after
    // it.
    std::exception_ptr failure;
    try {
        if (!currentVentilationUnit || !currentVentilationUnit->guid)
            throw CustomException(noDataText);
        // The guid is copied before the wait because the open unit can change while the snapshot
        // loads.
        const qint64 guid = *currentVentilationUnit->guid;
        UnitPtr unit = co_await getVentilationUnitDetail(guid);
        // The user may have opened another unit while this one was loading: only the
        // unit that was refreshed is replaced.
        if (currentVentilationUnit && currentVentilationUnit->guid == guid)
            currentVentilationUnit = unit;
        if (currentUser) {
            for (UnitPtr &entry : currentUser->ventilationUnits) {
                if (entry && entry->guid == guid)
                    entry = unit;
            }
        }
        // A filter result holds its own pointers to the units, so replacing the entry in the
        // user's list alone would leave the old values on show.
        for (UnitPtr &entry : m_displayedOwn) {
            if (entry && entry->guid == guid)
                entry = unit;
        }
        lastPushedWidget.reset();
        lastErrorMessage.clear();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            co_await showRefreshFailure(failure);
        } catch (...) {
            setStatusIsReady();
            throw;
        }
    }
    setStatusIsReady();
}

QCoro::Task<> ChangeProvider::reloadVentilationUnits()
{
    setStatusIsLoading(QStringLiteral("Geräte werden neu geladen..."));
    co_await getAllVentilationUnitsPairedWithCurrentUser();
    // Reached only when the load succeeded; after a failure the search text stays.
    searchTextController.clear();
}

QCoro::Task<QString> ChangeProvider::getJsonFromChunkedParameterHttpResponse(HttpStream &reply)
{
    const QString json = co_await readChunkedParameterJson(reply);
    co_return json;
}
