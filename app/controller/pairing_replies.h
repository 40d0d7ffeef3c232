#pragma once

#include "model/user.h"
#include "platform/http_reply.h"

#include <QList>
#include <QString>

#include <optional>

// What the replies of pairing mean: the units' parameter interface on the LAN and the
// cloud's pairing endpoints. Pure functions; the pairing part sends and decides.

// A LAN write (55005/0, 55008/0): status 200 with "message" "SUCCESS" passes; status
// 200 with anything else (another message, no JSON) throws CustomException with
// `failureText`; any other status throws HttpStatusException naming the unit's
// address and the path ("Http Status Code: 500\n192.168.1.20/api/parameter/55005/0").
void interpretLanCommandReply(const HttpReply &reply, const QString &failureText);

// The JSON text of the user-slot list (55006): one PairedUser per occupied slot, with
// the slot's position as index. A slot holding the number 0, an empty text or null is
// free; a text names the user, another number is named by its decimal text. A text
// that is no object with a "values" list throws CustomException ("Gekoppelte Benutzer
// konnten nicht geladen werden.").
QList<PairedUser> interpretPairedUsersJson(const QString &json);

// The JSON text of the token parameter (55004): "values" entry 0. A missing or empty
// list, or an entry that is no text, reads as no token (the empty text). A text that
// is no JSON object throws CustomException.
QString interpretPairingTokenJson(const QString &json);

// "/Pairing/PairDevice". Status other than 200: HttpStatusException. "resultText":
//  - "Ok": the new unit's guid ("data" / "guid", a whole number; MalformedDataError
//    when it is missing or of another kind);
//  - "UserAccessFailed", "MaximumNumberOfBindingsReached", "TokenNotValid",
//    "ServiceUnavailable": CustomException with the message for the user;
//  - any other text: nullopt (the cloud did nothing the app knows of).
std::optional<qint64> interpretPairDeviceReply(const HttpReply &reply);

// "/Pairing/UnPairDevice". Status other than 200: CustomException (deliberately not
// HttpStatusException: its text is shown without the request wrapper's prefix).
// "Ok": true; "UserAccessFailed", "DeviceAccessFailed", "ServiceUnavailable":
// CustomException with the message for the user; any other text: false.
bool interpretUnPairDeviceReply(const HttpReply &reply);
