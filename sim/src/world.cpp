/*
 * Simulates the cloud service and the LAN parameter interface on one in-memory state of accounts,
 * sessions, units, pairing tokens and commands. handleCloud routes a request by its path segments
 * to a handler, while handleLan answers a unit's parameter paths; both call advance first, so
 * writes that are due take effect before anything is read. A write request does not change a unit
 * directly: it becomes a Command whose status is worked out from its age, and advance applies it
 * when that status is 0. Pairing joins both sides: a LAN unit issues a token, and pairDevice
 * redeems it for a user slot.
 */
#include "world.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace velsim {

namespace {

// Letters and digits only, so a confirmation code can stand in a link without percent-encoding.
const char *const kAlnum = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const char *const kHex = "0123456789abcdef";
// No 0/O or 1/I: the token may be read off a display and typed in.
const char *const kPairingAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// Writes compact JSON. The replace handler turns invalid UTF-8 into the replacement character; the
// default handler would throw, which matters because client-supplied text is dumped too.
QByteArray dump(const json &j) {
    return QByteArray::fromStdString(j.dump(-1, ' ', false, json::error_handler_t::replace));
}

HttpResponse jsonReply(const json &j, int status = 200) {
    return HttpResponse::json(status, dump(j));
}

// Replies with HTTP status 200 even when the operation failed; the outcome is in the two members,
// not in the status code.
HttpResponse operationReply(const char *status, const char *reason) {
    return jsonReply(json{{"status", status}, {"reason", reason}});
}

HttpResponse success() {
    return operationReply("UserOperationSuccessful", "SUCCESS");
}

HttpResponse badRequest(const QByteArray &why) {
    return HttpResponse::text(400, why);
}

HttpResponse resultText(const char *text) {
    return jsonReply(json{{"resultText", text}});
}

// Turns a parse exception into an empty optional. The text "null" is valid JSON and gives a filled
// optional holding null, so callers still have to check the type of what they get.
std::optional<json> parseJson(const QByteArray &body) {
    try {
        return json::parse(body.constBegin(), body.constEnd());
    } catch (const json::exception &) {
        return std::nullopt;
    }
}

bool isJsonContent(const HttpRequest &request) {
    // Parameters after the semicolon are ignored: "Application/JSON; charset=utf-8" becomes
    // "application/json" and matches.
    const QByteArray type = request.header("content-type").split(';').value(0).trimmed().toLower();
    return type == "application/json";
}

// Accepts plain digits only, with no sign or spaces. The limit of nine digits keeps the largest
// value, 999999999, inside int, so toInt cannot overflow; "007" gives 7.
std::optional<int> decimal(const QString &text) {
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return text.toInt();
}

// Reads text members that must all be present and be strings.
bool readTexts(const json &body, std::initializer_list<const char *> keys, QStringList &out) {
    if (!body.is_object())
        return false;
    // Texts are appended in the order of the keys, and callers index them by that order. On
    // failure the list may be partly filled, so it must not be used then.
    for (const char *key : keys) {
        auto it = body.find(key);
        if (it == body.end() || !it->is_string())
            return false;
        out.append(QString::fromStdString(it->get<std::string>()));
    }
    return true;
}

bool sameText(const QString &a, const QString &b) {
    // Compares without stopping at the first difference.
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Differing lengths already count as a difference, because the loop covers just the common
    // part: "abc" against "ab" leaves the XOR at 0 but starts with 1.
    unsigned diff = x.size() == y.size() ? 0 : 1;
    for (int i = 0; i < std::min(x.size(), y.size()); ++i)
        diff |= static_cast<unsigned>(x[i] ^ y[i]);
    return diff == 0;
}

bool plausibleEmail(const QString &email) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(email).hasMatch() && email.size() <= 254;
}

// The number 0 is what unbind and LAN parameter 55008 write into a slot they release. pairDevice
// uses this test to find room for an account.
bool isFreeSlot(const json &slot) {
    return (slot.is_number() && slot.get<double>() == 0) || slot == json("");
}

// Covers the states that have a fixed text. Higher states carry the message stored in the command,
// which commandReply picks.
QString statusText(int status) {
    switch (status) {
    case 0:
        return QStringLiteral("Command executed");
    case 1:
        return QStringLiteral("Command queued");
    case 2:
        return QStringLiteral("Command sent to device");
    default:
        return {};
    }
}

} // namespace

// Drops a comma whose next character other than white space closes an object or array, and reports
// whether that happened. So {"1":{},} becomes {"1":{}}. The scan tracks strings, so a comma inside
// a text value is kept.
QByteArray withoutTrailingCommas(const QByteArray &text, bool *removed) {
    QByteArray out;
    out.reserve(text.size());
    bool inString = false;
    bool escaped = false;
    *removed = false;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // The character after a backslash is taken as it is, so an escaped quote does not end
            // the string and the second of two backslashes does not escape what follows.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == ',') {
            // Looks ahead without moving i, so the white space after a dropped comma is still
            // copied.
            int j = i + 1;
            while (j < text.size() &&
                   (text[j] == ' ' || text[j] == '\t' || text[j] == '\r' || text[j] == '\n'))
                ++j;
            if (j < text.size() && (text[j] == '}' || text[j] == ']')) {
                *removed = true;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Draws each character independently from the system generator. The bound is exclusive, so the
// index stays within 0 to size - 1; the alphabet must be non-empty and Latin-1.
QString World::randomToken(int length, const char *alphabet) {
    const int size = static_cast<int>(qstrlen(alphabet));
    QString token;
    token.reserve(length);
    for (int i = 0; i < length; ++i)
        token += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(size)]);
    return token;
}

// Ignores case, so one address cannot be registered twice in different spellings. The pointer
// refers into scenario.accounts: do not keep it across a call that adds or erases accounts.
Account *World::account(const QString &email) {
    for (Account &a : scenario.accounts) {
        if (a.email.compare(email, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

SimUnit *World::unit(int guid) {
    auto it = scenario.units.find(guid);
    return it == scenario.units.end() ? nullptr : &it->second;
}

LanUnit *World::lanUnit(const QHostAddress &address) {
    const quint32 ip = address.toIPv4Address();
    for (LanUnit &u : scenario.lanUnits) {
        if (u.address.toIPv4Address() == ip)
            return &u;
    }
    return nullptr;
}

// A LAN unit linked to a cloud unit uses that unit's slots, so both interfaces show the same
// users. Its own list serves when there is no link or the linked guid is not in the scenario.
std::vector<json> &World::slotsOf(LanUnit &lan) {
    if (lan.cloudGuid) {
        if (SimUnit *u = unit(*lan.cloudGuid))
            return u->userSlots;
    }
    return lan.userSlots;
}

// Resolves the token to an email and then to the account, so a session whose account no longer
// exists counts as not signed in. The scheme must be written exactly "Bearer ", seven characters,
// which is why the token starts at index 7.
Account *World::bearerAccount(const HttpRequest &request) {
    const QByteArray value = request.header("authorization");
    if (!value.startsWith("Bearer "))
        return nullptr;
    const QString token = QString::fromUtf8(value.mid(7));
    auto it = sessions.constFind(token);
    if (token.isEmpty() || it == sessions.constEnd())
        return nullptr;
    return account(it.value());
}

// Delivers nothing: the mail is kept as a record, and its text goes to the log callback if one is
// set.
void World::mail(const QString &to, const QString &kind, const QString &code, const QString &link,
                 const QString &text) {
    mails.append({QDateTime::currentDateTime(), to, kind, code, link});
    if (log)
        log(QStringLiteral("Mail an %1: %2").arg(to, text));
}

bool World::mailFails(const QString &email) const {
    return scenario.settings.mailFailureDomains.contains(email.section(QLatin1Char('@'), 1).toLower());
}

// Removes a pairing from both places that record it, the account's guid list and the unit's slots.
// Doing only one would leave a slot taken by an account that no longer has the unit, or the
// reverse.
void World::unbind(Account &owner, int guid) {
    owner.guids.removeAll(guid);
    if (SimUnit *u = unit(guid)) {
        for (json &slot : u->userSlots) {
            if (slot.is_string() &&
                QString::fromStdString(slot.get<std::string>()).compare(owner.email, Qt::CaseInsensitive) ==
                    0)
                slot = 0;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Commands

std::optional<int> World::statusAt(const Command &c, const QDateTime &now) const {
    // Derives the status from the command's age, so no timer is involved. With a commandDelayMs of
    // 1000, a command reads 1 up to 999 ms, 2 from 1000 to 1999 ms, and its final status from 2000
    // ms on.
    if (c.immediate)
        return c.finalStatus;
    if (c.stuck)
        return 1;
    const qint64 elapsed = c.created.msecsTo(now);
    if (elapsed < commandDelayMs)
        return 1;
    // Comes before the check for status 2, so a command for an offline unit goes from queued
    // straight to 3 after one delay and never claims to have been sent.
    if (c.finalStatus == 3)
        return 3; // never reached the unit
    // The cast makes the doubling 64-bit, so a large delay cannot overflow int.
    if (elapsed < 2 * qint64(commandDelayMs))
        return 2;
    return c.finalStatus;
}

json World::commandReply(const Command &c, const QDateTime &now, bool justSent) const {
    // The first reply to a command that is not immediate says queued, even with a delay of 0 where
    // statusAt would already give the final status. Clients therefore see the same first answer
    // whatever the delay.
    const std::optional<int> status = justSent && !c.immediate ? std::optional<int>(1) : statusAt(c, now);
    json reply = json::object();
    QString message = c.finalMessage;
    // Without a status the member is left out entirely, and the stored message is sent unchanged.
    if (status) {
        reply["status"] = *status;
        if (*status <= 2)
            message = statusText(*status);
    }
    if (!message.isEmpty())
        reply["statusMessage"] = message.toStdString();
    reply["timeStamp"] = wireTime(now).toStdString();
    reply["token"] = c.token.toStdString();
    return reply;
}

// Applies successful commands that have become due and drops old ones. It runs at the start of
// each cloud and LAN request, so a write becomes visible at the first request after its delay has
// passed, not at the exact moment.
void World::advance(const QDateTime &now) {
    for (auto it = commands.begin(); it != commands.end();) {
        Command &c = it->second;
        // The applied flag makes a write happen once; without it, every later request would write
        // the old values again over newer ones.
        if (!c.applied && c.finalStatus == 0 && statusAt(c, now) == 0) {
            c.applied = true;
            // The unit is looked up again by guid because the command stores no pointer; if it is
            // gone, the command still counts as applied.
            if (SimUnit *u = unit(c.guid)) {
                for (const auto &[paraId, subId, value] : c.writes)
                    u->applyWrite(paraId, subId, value, now);
                if (c.programWrite)
                    u->applyProgramWrite(c.programWrite->first, c.programWrite->second, now);
            }
        }
        // Commands are kept for an hour so late polls still find them.
        if (c.created.msecsTo(now) > 3600 * 1000 && (c.applied || c.finalStatus != 0))
            it = commands.erase(it);
        else
            ++it;
    }
}

// A command of this account for that unit, not yet sent.
Command World::newCommand(const Account &account, int guid) const {
    Command c;
    c.email = account.email;
    c.guid = guid;
    return c;
}

// A unit the account does not own answers at once, as the cloud knows it without asking.
HttpResponse World::refuseForeignUnit(Command c, const QDateTime &now) {
    c.finalStatus = 4;
    c.finalMessage = QStringLiteral("not authorized!");
    c.immediate = true;
    return startCommand(std::move(c), {}, nullptr, now);
}

// Fixes how a command will end, stores it and builds the first reply. An empty outcomeMessage
// means the unit accepted the write. The final status is settled here, while the stages before it
// come from statusAt.
HttpResponse World::startCommand(Command c, QString outcomeMessage, const Fault *fault,
                                 const QDateTime &now) {
    c.token = randomToken(32, kHex);
    c.created = now;
    const SimUnit *u = unit(c.guid);
    // The first matching case wins: a status forced by a fault, then an offline unit, then a
    // refused write. A refused write to an offline unit therefore ends with 3, not 4.
    if (fault && fault->forceCommandStatus) {
        c.finalStatus = fault->commandStatus;
        c.finalMessage = fault->commandStatusMessage;
        c.immediate = fault->commandImmediate;
    } else if (u && !u->online) {
        c.finalStatus = 3;
        c.finalMessage = QStringLiteral("Device not connected");
    } else if (!outcomeMessage.isEmpty()) {
        c.finalStatus = 4;
        c.finalMessage = outcomeMessage;
    }
    // Independent of the cases above, so a fault can hold a command at status 1 without forcing a
    // status. An immediate command ignores it, as statusAt tests immediate first.
    c.stuck = fault && fault->commandStuck;
    // Built before the command is moved into the map; the token is copied out for the same reason,
    // as it is both the key and part of the moved object.
    const json reply = commandReply(c, now, true);
    const QString token = c.token;
    commands.emplace(token, std::move(c));
    // Lets a command that is due at once, being immediate or having a delay of 0, reach the unit
    // before the reply goes out.
    advance(now);
    return jsonReply(reply);
}

// ---------------------------------------------------------------------------------------
// Routing

HttpResponse World::handleCloud(const HttpRequest &request, const Fault *commandFault, const QDateTime &now) {
    // Must run before routing, so that a snapshot or program read in this request includes the
    // writes that are already due.
    advance(now);
    const QString path = QString::fromUtf8(request.path);
    // Dropping the leading slash makes "/Account/Login" two parts. A trailing slash adds an empty
    // third part, so "/Account/Login/" matches no route and gets 404.
    const QStringList parts = path.mid(1).split(QLatin1Char('/'));
    const QByteArray &method = request.method;
    auto methodNotAllowed = [](const QByteArray &allow) {
        HttpResponse r = HttpResponse::empty(405);
        r.headers.append(qMakePair(QByteArray("Allow"), allow));
        return r;
    };
    auto needsJson = [&]() { return !isJsonContent(request); };

    if (parts.value(0) == QLatin1String("Account") && parts.size() == 2) {
        const QString op = parts[1];
        if (op == QLatin1String("ConfirmEmail"))
            return method == "GET" ? confirmEmail(request) : methodNotAllowed("GET");
        static const QStringList posts = {QStringLiteral("Login"),
                                          QStringLiteral("Logout"),
                                          QStringLiteral("Register"),
                                          QStringLiteral("ResetPassword"),
                                          QStringLiteral("ResetPasswordWithToken"),
                                          QStringLiteral("ChangePassword"),
                                          QStringLiteral("DeleteUser")};
        // The name is checked before the method, so an unknown operation gets 404 and a known one
        // with the wrong method gets 405 with an Allow header.
        if (!posts.contains(op))
            return HttpResponse::empty(404);
        if (method != "POST")
            return methodNotAllowed("POST");
        // Logout and DeleteUser read no body, so they are dispatched before the content type is
        // required.
        if (op == QLatin1String("Logout"))
            return logout(request);
        if (op == QLatin1String("DeleteUser"))
            return deleteUser(request, now);
        if (needsJson())
            return HttpResponse::empty(415);
        if (op == QLatin1String("Login"))
            return login(request);
        if (op == QLatin1String("Register"))
            return registerAccount(request, now);
        if (op == QLatin1String("ResetPassword"))
            return resetPassword(request, now);
        if (op == QLatin1String("ResetPasswordWithToken"))
            return resetPasswordWithToken(request, now);
        return changePassword(request);
    }
    if (parts.size() == 3 && parts[0] == QLatin1String("api") && parts[1] == QLatin1String("Snapshot")) {
        // A guid that is not plain digits counts as an unknown path, so it gets 404 before any
        // sign-in check.
        const auto guid = decimal(parts[2]);
        if (!guid)
            return HttpResponse::empty(404);
        return method == "GET" ? snapshot(request, *guid, now) : methodNotAllowed("GET");
    }
    if (parts.size() == 3 && parts[0] == QLatin1String("Status") && parts[1] == QLatin1String("Devices")) {
        const auto productId = decimal(parts[2]);
        if (!productId)
            return HttpResponse::empty(404);
        return method == "GET" ? statusDevices(request, *productId) : methodNotAllowed("GET");
    }
    // Told apart from sending a command by its four parts. The last one is the command's token,
    // passed on as text.
    if (parts.size() == 4 && parts[0] == QLatin1String("api") && parts[1] == QLatin1String("Command") &&
        parts[2] == QLatin1String("Status")) {
        return method == "GET" ? commandStatus(request, parts[3], now) : methodNotAllowed("GET");
    }
    if (parts.size() == 3 && parts[0] == QLatin1String("api") && parts[1] == QLatin1String("Command")) {
        const auto guid = decimal(parts[2]);
        if (!guid)
            return HttpResponse::empty(404);
        if (method != "POST")
            return methodNotAllowed("POST");
        return command(request, *guid, commandFault, now);
    }
    if (parts.size() == 3 && parts[0] == QLatin1String("TimeProgram")) {
        const auto guid = decimal(parts[1]);
        const auto number = decimal(parts[2]);
        if (!guid || !number)
            return HttpResponse::empty(404);
        if (method == "GET")
            return getTimeProgram(request, *guid, *number);
        if (method == "POST")
            return setTimeProgram(request, *guid, *number, commandFault, now);
        return methodNotAllowed("GET, POST");
    }
    if (parts.size() == 2 && parts[0] == QLatin1String("Pairing")) {
        if (parts[1] != QLatin1String("PairDevice") && parts[1] != QLatin1String("UnPairDevice"))
            return HttpResponse::empty(404);
        if (method != "POST")
            return methodNotAllowed("POST");
        return parts[1] == QLatin1String("PairDevice") ? pairDevice(request, now) : unPairDevice(request);
    }
    return HttpResponse::empty(404);
}

// ---------------------------------------------------------------------------------------
// Account

HttpResponse World::login(const HttpRequest &request) {
    const auto body = parseJson(request.body);
    QStringList texts;
    if (!body || !readTexts(*body, {"Email", "Password", "Language"}, texts) ||
        !body->contains("CustomerId") || !body->at("CustomerId").is_number_integer())
        return badRequest("Email, Password, Language (texts) and CustomerId (number) expected");
    // The three failures differ: an unknown account gives 500, a wrong password 401, and a missing
    // confirmation 401 with its own reason. Confirmation is checked last, so that reason appears
    // only after the right password.
    Account *a = account(texts[0]);
    if (!a)
        return jsonReply(json{{"status", "UserOperationeFailed"}, {"reason", "UNKOWN_ERROR"}}, 500);
    if (!sameText(a->password, texts[1]))
        return jsonReply(json{{"status", "UserOperationeFailed"}, {"reason", "USERNAME_PASSWORD_ERROR"}},
                         401);
    if (!a->confirmed)
        return jsonReply(json{{"status", "UserOperationeFailed"}, {"reason", "EMAIL_NOT_CONFIRMED"}}, 401);
    // Each sign-in adds a session of its own, so an account can be signed in on several clients
    // and logout ends just the one whose token was sent.
    const QString token = randomToken(48, kAlnum);
    sessions.insert(token, a->email);
    if (log)
        log(QStringLiteral("Anmeldung: %1").arg(a->email));
    return HttpResponse::text(200, token.toUtf8());
}

HttpResponse World::registerAccount(const HttpRequest &request, const QDateTime &now) {
    const auto body = parseJson(request.body);
    QStringList texts;
    if (!body || !readTexts(*body, {"Email", "Password", "Language"}, texts) ||
        !body->contains("CustomerId") || !body->at("CustomerId").is_number_integer())
        return badRequest("Email, Password, Language (texts) and CustomerId (number) expected");
    // Trimmed before the checks, so surrounding spaces neither fail the pattern nor get past the
    // duplicate test.
    const QString email = texts[0].trimmed();
    if (!plausibleEmail(email) || texts[1].size() < scenario.settings.passwordMinLength || account(email))
        return operationReply("UserOperationeFailed", "USERNAME_PASSWORD_ERROR");
    // Checked before the account is created, so a failed mail leaves nothing behind and the
    // address can be registered again.
    if (mailFails(email))
        return operationReply("EmailSendingFailed", "Failed to send email");
    Account a;
    a.email = email;
    a.password = texts[1];
    a.confirmed = autoConfirm || scenario.settings.autoConfirm;
    a.confirmationCode = randomToken(24, kAlnum);
    // Stores a copy; the local account stays usable for the link and the mail below.
    scenario.accounts.push_back(a);
    // The three values go into one arg call on purpose. The encoded email contains sequences such
    // as %40, which a chained arg call could take for a place marker.
    const QString link =
        QStringLiteral("%1/Account/ConfirmEmail?email=%2&code=%3")
            .arg(baseUrl, QString::fromUtf8(QUrl::toPercentEncoding(email)), a.confirmationCode);
    mail(email, QStringLiteral("confirmation"), a.confirmationCode, link,
         a.confirmed ? QStringLiteral("Konto angelegt und sofort bestätigt.")
                     : QStringLiteral("Bitte bestätigen Sie Ihr Konto: %1").arg(link));
    Q_UNUSED(now);
    return success();
}

HttpResponse World::confirmEmail(const HttpRequest &request) {
    const QUrlQuery query(QString::fromUtf8(request.query));
    Account *a = account(query.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded));
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    HttpResponse r;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
    // The code is kept after use, so opening the link a second time succeeds again.
    if (!a || code.isEmpty() || !sameText(a->confirmationCode, code)) {
        r.status = 400;
        r.body = QStringLiteral("<p>Der Bestätigungslink ist ungültig.</p>").toUtf8();
        return r;
    }
    a->confirmed = true;
    r.body =
        QStringLiteral("<p>Ihre E-Mail-Adresse ist bestätigt. Sie können sich jetzt anmelden.</p>").toUtf8();
    return r;
}

HttpResponse World::resetPassword(const HttpRequest &request, const QDateTime &now) {
    const auto body = parseJson(request.body);
    QStringList texts;
    if (!body || !readTexts(*body, {"Email"}, texts))
        return badRequest("Email expected");
    Account *a = account(texts[0].trimmed());
    if (!a)
        return operationReply("UserOperationeFailed", "UNKOWN_ERROR");
    if (mailFails(a->email))
        return operationReply("EmailSendingFailed", "Failed to send email");
    // Padded with zeros to six digits, so 42 becomes "000042". A new request replaces the previous
    // code, which then stops working.
    a->resetCode =
        QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    a->resetCodeExpiry = now.addSecs(30 * 60);
    mail(a->email, QStringLiteral("password-reset"), a->resetCode, {},
         QStringLiteral("Ihr Bestätigungscode zum Zurücksetzen des Passworts: %1").arg(a->resetCode));
    return success();
}

HttpResponse World::resetPasswordWithToken(const HttpRequest &request, const QDateTime &now) {
    const auto body = parseJson(request.body);
    QStringList texts;
    if (!body || !readTexts(*body, {"Email", "Token", "Password"}, texts))
        return badRequest("Email, Token and Password expected");
    Account *a = account(texts[0].trimmed());
    if (!a)
        return operationReply("UserOperationeFailed", "UNKOWN_ERROR");
    // The code is valid strictly before its expiry, 30 minutes after the request. The test for an
    // empty code stops an account without a pending reset from matching an empty token.
    const bool codeValid =
        !a->resetCode.isEmpty() && now < a->resetCodeExpiry && sameText(a->resetCode, texts[1]);
    // A new password that is too short fails without using up the code, so the client can try
    // again with the same one.
    if (!codeValid || texts[2].size() < scenario.settings.passwordMinLength)
        return operationReply("UserOperationeFailed", "Invalid token or password");
    a->password = texts[2];
    // Makes the code work for one successful reset only.
    a->resetCode.clear();
    return success();
}

HttpResponse World::changePassword(const HttpRequest &request) {
    Account *a = bearerAccount(request);
    if (!a)
        return HttpResponse::empty(401);
    const auto body = parseJson(request.body);
    QStringList texts;
    // The order of the keys matters: texts[0] is the new password and texts[1] the current one.
    if (!body || !readTexts(*body, {"NewPassword", "Password"}, texts))
        return badRequest("NewPassword and Password expected");
    if (!sameText(a->password, texts[1]) || texts[0].size() < scenario.settings.passwordMinLength)
        return operationReply("UserOperationeFailed", "Invalid password");
    a->password = texts[0];
    return success();
}

HttpResponse World::deleteUser(const HttpRequest &request, const QDateTime &now) {
    Account *a = bearerAccount(request);
    if (!a)
        return HttpResponse::empty(401);
    // Copied because the account is erased below, while the address is still needed for the
    // sessions, the erase and the mail.
    const QString email = a->email;
    const bool mailFailed = mailFails(email);
    // Loops over a copy of the list, as unbind removes entries from a->guids while the loop runs.
    for (int guid : QList<int>(a->guids))
        unbind(*a, guid);
    // Ends the account's sessions on all clients, so an old token cannot become valid again if the
    // same address is registered later.
    for (auto it = sessions.begin(); it != sessions.end();) {
        if (it.value().compare(email, Qt::CaseInsensitive) == 0)
            it = sessions.erase(it);
        else
            ++it;
    }
    scenario.accounts.erase(std::remove_if(scenario.accounts.begin(), scenario.accounts.end(),
                                           [&](const Account &x) { return x.email == email; }),
                            scenario.accounts.end());
    Q_UNUSED(now);
    // The account is already gone here: unlike in registerAccount, a failing mail changes only the
    // reply and does not stop the operation.
    if (mailFailed)
        return operationReply("EmailSendingFailed", "Failed to send email");
    mail(email, QStringLiteral("account-deleted"), {}, {}, QStringLiteral("Ihr Konto wurde gelöscht."));
    return success();
}

HttpResponse World::logout(const HttpRequest &request) {
    if (!bearerAccount(request))
        return HttpResponse::empty(401);
    // bearerAccount has already accepted the header, so the prefix is known to be there and the
    // rest is a stored token.
    sessions.remove(QString::fromUtf8(request.header("authorization").mid(7)));
    return success();
}

// ---------------------------------------------------------------------------------------
// Devices

HttpResponse World::snapshot(const HttpRequest &request, int guid, const QDateTime &now) {
    Account *a = bearerAccount(request);
    if (!a)
        return HttpResponse::empty(401);
    SimUnit *u = unit(guid);
    // A unit the account may not see yields no data, as an empty body.
    if (!u || !a->guids.contains(guid))
        return HttpResponse::json(200, {});
    return jsonReply(u->snapshot(now));
}

HttpResponse World::statusDevices(const HttpRequest &request, int productId) {
    Account *a = bearerAccount(request);
    // A missing sign-in is reported as a result text with HTTP status 200, as in the two pairing
    // calls; the other handlers that need a session answer 401.
    if (!a)
        return resultText("UserAccessFailed");
    json list = json::array();
    for (int guid : a->guids) {
        const SimUnit *u = unit(guid);
        // Lists the guids as texts, so 7 is sent as "7". Guids of the account that have no unit in
        // the scenario are skipped.
        if (u && u->productId == productId)
            list.push_back(std::to_string(guid));
    }
    return jsonReply(json{{"resultText", "Ok"}, {"data", {{"deviceGuidList", list}}}});
}

HttpResponse World::command(const HttpRequest &request, int guid, const Fault *fault, const QDateTime &now) {
    Account *a = bearerAccount(request);
    if (!a)
        return HttpResponse::empty(401);
    if (!isJsonContent(request))
        return HttpResponse::empty(415);
    const auto body = parseJson(request.body);
    if (!body)
        return badRequest("JSON expected");
    Command c = newCommand(*a, guid);
    SimUnit *u = unit(guid);
    // Ownership is checked before the content, so a malformed body for a foreign unit is refused
    // as foreign, not as invalid.
    if (!u || !a->guids.contains(guid))
        return refuseForeignUnit(std::move(c), now);
    // An array of {"ParaId": int, "SubId": int, "Value": ...}, nothing else.
    bool valid = body->is_array() && !body->empty();
    // One bad entry rejects the whole list. For example, {"ParaId": 5, "SubId": 0} has two members
    // instead of three and makes the command invalid even if the entries before it were fine.
    if (valid) {
        for (const json &entry : *body) {
            if (!entry.is_object() || entry.size() != 3 || !entry.contains("ParaId") ||
                !entry.contains("SubId") || !entry.contains("Value") ||
                !entry["ParaId"].is_number_integer() || !entry["SubId"].is_number_integer()) {
                valid = false;
                break;
            }
            c.writes.emplace_back(entry["ParaId"].get<int>(), entry["SubId"].get<int>(), entry["Value"]);
        }
    }
    if (!valid) {
        // Drops the entries collected before the bad one, so the stored command carries no partial
        // list.
        c.writes.clear();
        c.finalStatus = 4;
        c.finalMessage = QStringLiteral("Command not valid!");
        c.immediate = true;
        return startCommand(std::move(c), {}, nullptr, now);
    }
    QString outcome;
    // Stops at the first refusal, whose message becomes the outcome of the whole command; the list
    // is one command with one token and one status.
    for (const auto &[paraId, subId, value] : c.writes) {
        outcome = u->checkWrite(paraId, subId, value);
        if (!outcome.isEmpty())
            break;
    }
    if (log)
        log(QStringLiteral("Befehl an %1: %2").arg(guid).arg(QString::fromUtf8(dump(*body))));
    return startCommand(std::move(c), outcome, fault, now);
}

HttpResponse World::commandStatus(const HttpRequest &request, const QString &token, const QDateTime &now) {
    Account *a = bearerAccount(request);
    if (!a)
        return HttpResponse::empty(401);
    auto it = commands.find(token);
    // Another account's token gets the same 404 as an unknown one, so the reply does not reveal
    // that it exists.
    if (it == commands.end() || it->second.email.compare(a->email, Qt::CaseInsensitive) != 0)
        return HttpResponse::empty(404);
    return jsonReply(commandReply(it->second, now, false));
}

HttpResponse World::getTimeProgram(const HttpRequest &request, int guid, int number) {
    Account *a = bearerAccount(request);
    if (!a)
        return HttpResponse::empty(401);
    SimUnit *u = unit(guid);
    // A foreign or unknown unit gives 403, while 404 below means the unit is the account's but has
    // no program with that number.
    if (!u || !a->guids.contains(guid))
        return HttpResponse::empty(403);
    auto it = u->programs.find(number);
    if (it == u->programs.end())
        return HttpResponse::empty(404);
    return jsonReply(it->second.toJson());
}

HttpResponse World::setTimeProgram(const HttpRequest &request, int guid, int number, const Fault *fault,
                                   const QDateTime &now) {
    Account *a = bearerAccount(request);
    if (!a)
        return HttpResponse::empty(401);
    if (!isJsonContent(request))
        return HttpResponse::empty(415);
    // The copy layout ends every entry with a comma; it replaces whole days. The single
    // switch point layout has none and changes one switch point in place.
    bool trailingCommas = false;
    const auto body = parseJson(withoutTrailingCommas(request.body, &trailingCommas));
    if (!body)
        return badRequest("JSON expected");
    Command c = newCommand(*a, guid);
    SimUnit *u = unit(guid);
    if (!u || !a->guids.contains(guid))
        return refuseForeignUnit(std::move(c), now);
    ProgramWrite write;
    // One trailing comma anywhere in the body selects replacement for every day in it.
    // {"1":{"0":{"start":360,"value":1,"active":true}}} changes point 0 of day 1, while the same
    // text with a comma before a closing brace replaces day 1.
    write.replaceDays = trailingCommas;
    bool valid = body->is_object() && !body->empty();
    // The valid test in the loop condition ends the outer loop too, since the break further down
    // leaves only the loop over the switch points.
    for (auto day = body->begin(); valid && day != body->end(); ++day) {
        const auto dayIndex = decimal(QString::fromStdString(day.key()));
        if (!dayIndex || !day.value().is_object()) {
            valid = false;
            break;
        }
        std::vector<std::pair<int, SwitchPoint>> points;
        for (auto point = day.value().begin(); point != day.value().end(); ++point) {
            const auto index = decimal(QString::fromStdString(point.key()));
            const json &p = point.value();
            if (!index || !p.is_object() || p.size() != 3 || !p.contains("start") || !p.contains("value") ||
                !p.contains("active") || !p["start"].is_number_integer() || !p["value"].is_number_integer() ||
                !p["active"].is_boolean()) {
                valid = false;
                break;
            }
            points.emplace_back(
                *index, SwitchPoint{p["start"].get<int>(), p["value"].get<int>(), p["active"].get<bool>()});
        }
        write.days.emplace_back(*dayIndex, std::move(points));
    }
    // The partly filled write is never attached to the command on this path, so there is nothing
    // to clear.
    if (!valid) {
        c.finalStatus = 4;
        c.finalMessage = QStringLiteral("Command not valid!");
        c.immediate = true;
        return startCommand(std::move(c), {}, nullptr, now);
    }
    // Has to come before the next statement, which moves the write into the command.
    const QString outcome = u->checkProgramWrite(number, write);
    c.programWrite = std::make_pair(number, std::move(write));
    if (log)
        log(QStringLiteral("Zeitprogramm %1/%2: %3")
                .arg(guid)
                .arg(number)
                .arg(QString::fromUtf8(request.body)));
    return startCommand(std::move(c), outcome, fault, now);
}

HttpResponse World::pairDevice(const HttpRequest &request, const QDateTime &now) {
    Account *a = bearerAccount(request);
    if (!a)
        return resultText("UserAccessFailed");
    if (!isJsonContent(request))
        return HttpResponse::empty(415);
    const auto body = parseJson(request.body);
    QStringList texts;
    if (!body || !readTexts(*body, {"Token"}, texts))
        return badRequest("Token expected");
    const QString token = texts[0];
    int guid = -1;
    bool fromLan = false;
    auto it = pairingTokens.find(token);
    // A token issued by a LAN unit is tried first and must not have expired. If it is unknown or
    // too old, the units' fixed manual tokens are searched instead; those have no expiry and are
    // not used up.
    if (!token.isEmpty() && it != pairingTokens.end() && now < it->expiry) {
        guid = it->guid;
        fromLan = true;
    } else {
        for (const auto &[g, u] : scenario.units) {
            if (!u.manualPairingToken.isEmpty() && u.manualPairingToken == token)
                guid = g;
        }
    }
    // The guid is -1 when no token matched, and also when the token came from a LAN unit without a
    // cloud guid. Both end as TokenNotValid.
    SimUnit *u = guid >= 0 ? unit(guid) : nullptr;
    if (!u)
        return resultText("TokenNotValid");
    // An account that already has the unit takes no second slot but still gets Ok, and a LAN token
    // is used up all the same.
    if (!a->guids.contains(guid)) {
        // The slot and the account's guid list are filled together; unbind later relies on both to
        // undo the pairing.
        auto free = std::find_if(u->userSlots.begin(), u->userSlots.end(), isFreeSlot);
        if (free == u->userSlots.end())
            return resultText("MaximumNumberOfBindingsReached"); // the token stays usable
        *free = a->email.toStdString();
        a->guids.append(guid);
    }
    // Reached only after success. The iterator from the lookup above is still good because nothing
    // in between changes pairingTokens.
    if (fromLan) {
        // A unit's token is accepted once.
        if (LanUnit *lan = lanUnit(it->lanAddress); lan && lan->token == token)
            lan->token.clear();
        pairingTokens.erase(it);
    }
    if (log)
        log(QStringLiteral("Gekoppelt: %1 mit %2").arg(guid).arg(a->email));
    return jsonReply(json{{"resultText", "Ok"}, {"data", {{"guid", guid}}}});
}

HttpResponse World::unPairDevice(const HttpRequest &request) {
    Account *a = bearerAccount(request);
    if (!a)
        return resultText("UserAccessFailed");
    if (!isJsonContent(request))
        return HttpResponse::empty(415);
    const auto body = parseJson(request.body);
    QStringList texts;
    // The guid travels as a decimal text.
    if (!body || !readTexts(*body, {"Guid"}, texts) || !decimal(texts[0]))
        return badRequest("Guid (decimal text) expected");
    const int guid = *decimal(texts[0]);
    // Checked against the account's own list, so a unit that does not exist and one that belongs
    // to others give the same result.
    if (!a->guids.contains(guid))
        return resultText("DeviceAccessFailed");
    unbind(*a, guid);
    return resultText("Ok");
}

// ---------------------------------------------------------------------------------------
// LAN parameter interface

LanReply World::handleLan(LanUnit &lan, const HttpRequest &request, const QDateTime &now) {
    // Needed here as well, since a unit's slots and state are shared with the cloud side and a LAN
    // request may be the first one after a command falls due.
    advance(now);
    const QByteArray &path = request.path;
    auto message = [](const char *text) {
        return LanReply{jsonReply(json{{"message", text}}), false, false};
    };
    // Reads {"value": n} as 64-bit, so a large number reaches the range checks unshortened. A
    // value such as 1.0 is not an integer and is rejected.
    auto readValue = [&](qint64 &value) {
        const auto body = parseJson(request.body);
        if (!body || !body->is_object() || !body->contains("value") || !body->at("value").is_number_integer())
            return false;
        value = body->at("value").get<qint64>();
        return true;
    };

    if (path == "/api/parameter/55004" || path == "/api/parameter/55006") {
        if (request.method != "GET")
            return {HttpResponse::empty(405), false, false};
        json values = json::array();
        if (path == "/api/parameter/55004") {
            // The token is withheld until tokenReadyAt: with a tokenDelayMs of 500, a read after
            // 499 ms does not show it and one after 500 ms does. Clients are expected to poll.
            const bool ready = !lan.token.isEmpty() && now >= lan.tokenReadyAt;
            values.push_back(ready ? lan.token.toStdString() : std::string());
        } else {
            const auto &userSlots = slotsOf(lan);
            // Until the list has been prepared, by writing 4 to 55005, a unit that needs this
            // sends a placeholder per slot. The number of entries stays right, but the users are
            // not shown.
            const bool prepared = lan.userListPrepared || !lan.userListNeedsPreparation;
            for (const json &slot : userSlots)
                values.push_back(prepared ? slot : json(""));
        }
        const QByteArray body = dump(json{{"values", values}});
        // With both switches off an ordinary JSON response is enough. Otherwise the payload is put
        // together by hand and marked through the second flag of the reply.
        if (!lan.chunkLengthLine && !lan.keepConnectionOpen)
            return {HttpResponse::json(200, body), false, false};
        // With chunkLengthLine on, a 26-byte body is sent as "1a", a line break, the body and
        // another line break. The closing zero chunk follows only if the connection is to be
        // closed.
        QByteArray payload = body;
        if (lan.chunkLengthLine) {
            // The units frame the JSON like one HTTP chunk, without announcing chunked coding.
            payload = QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n";
            if (!lan.keepConnectionOpen)
                payload += "0\r\n\r\n";
        }
        HttpResponse r;
        r.status = 200;
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        r.body = payload;
        return {r, true, lan.keepConnectionOpen};
    }
    if (path == "/api/parameter/55005/0") {
        if (request.method != "POST")
            return {HttpResponse::empty(405), false, false};
        qint64 value = 0;
        if (!readValue(value))
            return {badRequest("{\"value\": n} expected"), false, false};
        if (value == 4) {
            lan.userListPrepared = true;
            return message("SUCCESS");
        }
        // Requests a new pairing token. The reply is SUCCESS even when appAccess is off and no
        // token is made, so a client notices that only by reading 55004.
        if (value == 1) {
            if (lan.appAccess) {
                // A unit has one valid token at a time, so the previous one is withdrawn before
                // the new one replaces it.
                if (!lan.token.isEmpty())
                    pairingTokens.remove(lan.token);
                lan.token = randomToken(10, kPairingAlphabet);
                lan.tokenReadyAt = now.addMSecs(lan.tokenDelayMs);
                // The validity runs from this request, not from the moment the token becomes
                // readable, so tokenDelayMs shortens the usable time. A validity of 15 minutes
                // adds 900 seconds.
                pairingTokens.insert(lan.token,
                                     {lan.cloudGuid.value_or(-1),
                                      now.addSecs(60LL * scenario.settings.pairingTokenValidityMinutes),
                                      lan.address});
            }
            return message("SUCCESS");
        }
        return message("PARA_ACCESS_RES_ValueOutOfRange");
    }
    if (path == "/api/parameter/55008/0") {
        if (request.method != "POST")
            return {HttpResponse::empty(405), false, false};
        qint64 value = 0;
        if (!readValue(value))
            return {badRequest("{\"value\": n} expected"), false, false};
        auto &userSlots = slotsOf(lan);
        // The value is a slot index counted from 0: with four slots, 0 to 3 are accepted. The
        // negative test must come first, as the cast to size_t below would turn -1 into a huge
        // index.
        if (value < 0 || value >= static_cast<qint64>(userSlots.size()))
            return message("PARA_ACCESS_RES_ValueOutOfRange");
        json &slot = userSlots[static_cast<size_t>(value)];
        // Has to happen before the slot is overwritten, because the slot's text is the only link
        // to the account. A slot that holds a number has no owner to update.
        if (slot.is_string() && lan.cloudGuid) {
            // Freeing a slot ends that account's pairing with the unit.
            if (Account *owner = account(QString::fromStdString(slot.get<std::string>())))
                owner->guids.removeAll(*lan.cloudGuid);
        }
        slot = 0;
        return message("SUCCESS");
    }
    return {HttpResponse::empty(404), false, false};
}

} // namespace velsim
