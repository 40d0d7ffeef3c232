#pragma once

#include "http_server.h"
#include "scenario.h"
#include "sim_types.h"

#include <QHash>

#include <functional>
#include <map>
#include <optional>

namespace velsim {

// A command sent through the cloud: it passes status 1 and 2, each for the command
// delay, and then ends in its outcome; a successful one changes the unit at that moment.
struct Command {
    QString token;
    QString email;
    int guid = 0;
    QDateTime created;
    std::vector<std::tuple<int, int, json>> writes; // ParaId, SubId, Value
    std::optional<std::pair<int, ProgramWrite>> programWrite;
    std::optional<int> finalStatus = 0; // unset: the final reply lacks "status"
    QString finalMessage;
    bool immediate = false;
    bool stuck = false;
    bool applied = false;
};

struct PairingToken {
    int guid = -1; // -1: the unit has no cloud counterpart
    QDateTime expiry;
    QHostAddress lanAddress; // the unit that produced it, when it came over the LAN
};

// What a LAN unit answers: a normal reply, or the units' own framing (chunk-length line
// in the body, connection left open).
struct LanReply {
    HttpResponse response;
    bool unframed = false;
    bool keepOpen = false;
};

// The state of the simulated service and units, and the request handling that reads and
// changes it. Everything runs on one thread.
class World {
public:
    Scenario scenario;
    QHash<QString, QString> sessions; // bearer token -> account e-mail
    std::map<QString, Command> commands;
    QHash<QString, PairingToken> pairingTokens;
    QList<MailRecord> mails;
    int commandDelayMs = 700;
    bool autoConfirm = false;
    QString baseUrl;
    std::function<void(const QString &)> log;

    Account *account(const QString &email);
    SimUnit *unit(int guid);
    LanUnit *lanUnit(const QHostAddress &address);
    std::vector<json> &slotsOf(LanUnit &unit);

    // Moves commands on and applies those that completed by now.
    void advance(const QDateTime &now);

    HttpResponse handleCloud(const HttpRequest &request, const Fault *commandFault, const QDateTime &now);
    LanReply handleLan(LanUnit &unit, const HttpRequest &request, const QDateTime &now);

    static QString randomToken(int length, const char *alphabet);

private:
    Account *bearerAccount(const HttpRequest &request);
    void mail(const QString &to, const QString &kind, const QString &code, const QString &link,
              const QString &text);
    bool mailFails(const QString &email) const;
    void unbind(Account &account, int guid);
    std::optional<int> statusAt(const Command &command, const QDateTime &now) const;
    json commandReply(const Command &command, const QDateTime &now, bool justSent) const;
    HttpResponse startCommand(Command command, QString outcomeMessage, const Fault *fault,
                              const QDateTime &now);
    Command newCommand(const Account &account, int guid) const;
    HttpResponse refuseForeignUnit(Command command, const QDateTime &now);

    HttpResponse login(const HttpRequest &request);
    HttpResponse registerAccount(const HttpRequest &request, const QDateTime &now);
    HttpResponse resetPassword(const HttpRequest &request, const QDateTime &now);
    HttpResponse resetPasswordWithToken(const HttpRequest &request, const QDateTime &now);
    HttpResponse changePassword(const HttpRequest &request);
    HttpResponse deleteUser(const HttpRequest &request, const QDateTime &now);
    HttpResponse logout(const HttpRequest &request);
    HttpResponse confirmEmail(const HttpRequest &request);
    HttpResponse snapshot(const HttpRequest &request, int guid, const QDateTime &now);
    HttpResponse statusDevices(const HttpRequest &request, int productId);
    HttpResponse command(const HttpRequest &request, int guid, const Fault *fault, const QDateTime &now);
    HttpResponse commandStatus(const HttpRequest &request, const QString &token, const QDateTime &now);
    HttpResponse getTimeProgram(const HttpRequest &request, int guid, int number);
    HttpResponse setTimeProgram(const HttpRequest &request, int guid, int number, const Fault *fault,
                                const QDateTime &now);
    HttpResponse pairDevice(const HttpRequest &request, const QDateTime &now);
    HttpResponse unPairDevice(const HttpRequest &request);
};

// Removes commas that directly precede a closing brace or bracket (outside strings), so a
// body written with trailing commas reads as JSON. Tells whether it removed any.
QByteArray withoutTrailingCommas(const QByteArray &text, bool *removed);

} // namespace velsim
