#pragma once

#include "model/open_command.h"
#include "model/time_program.h"
#include "platform/http_reply.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What the replies of the cloud's device endpoints mean. Pure functions: the state
// object sends a request through VentilationUnitController and hands the reply here.
// A status other than 200 throws HttpStatusException ("Http Status Code: <n>\n<path>")
// unless a function says otherwise; a body that is not JSON throws the JSON reader's
// parse error.

// "/Status/Devices/<productId>": the "resultText" ("" when absent or not a text) and,
// for "Ok", the guids of "data" / "deviceGuidList" (decimal texts). An "Ok" reply whose
// guid list cannot be read throws CustomException: a partial list would mislead.
struct StatusDevicesReply {
    QString resultText;
    QList<qint64> deviceGuids;
};
StatusDevicesReply interpretStatusDevicesReply(const HttpReply &reply);

// "/api/Snapshot/<guid>": the decoded snapshot. An empty body means the cloud has no
// data for the unit: CustomException asking the user to sign in again.
nlohmann::json interpretSnapshotReply(const HttpReply &reply);

// "/TimeProgram/<guid>/<program>" (GET). Never throws: a program that cannot be had
// leaves `days` empty and says why in `errorText`.
//  - 200 and a program: the seven days, Sunday first; a day stops at its first
//    missing switch-point number, a missing day has no switch points;
//  - 200 and "{}": no program ("Leeres Zeitprogramm wurde zurückgegeben. ...");
//  - 200 and a body that is not a program: no program, with a text that says so;
//  - any other status: no program, and `unitUnreachable` (the cloud could not read
//    the program from the unit).
struct TimeProgramReply {
    std::optional<QList<Weekday>> days;
    QString errorText;
    bool unitUnreachable = false;
};
TimeProgramReply interpretTimeProgramReply(const HttpReply &reply);

// The reply to sending a command (or a program write): the command to follow, with the
// unit's display name for messages. Members of the wrong JSON type throw
// MalformedDataError.
OpenCommand interpretCommandReply(const HttpReply &reply, std::optional<QString> unitName);

// The reply to a status poll: "status" and "statusMessage" go into the command (absent
// members clear the fields). Members of the wrong JSON type throw MalformedDataError and
// leave the command as it was.
void interpretCommandStatusReply(OpenCommand &command, const HttpReply &reply);
