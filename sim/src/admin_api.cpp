// The loopback-only admin interface under /__sim/: recorded requests, faults, scenario
// and unit state, for tests and demos that drive a simulator in another process.

#include "simulator_p.h"

#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

namespace velsim {

namespace {

// Writes compact JSON on one line. With the replace handler, bytes that are not UTF-8 become
// U+FFFD; the default handler would throw. This matters because request targets and paths enter
// the JSON as raw bytes.
QByteArray dump(const json &j) {
    return QByteArray::fromStdString(j.dump(-1, ' ', false, json::error_handler_t::replace));
}

HttpResponse reply(const json &j) {
    return HttpResponse::json(200, dump(j));
}

// Errors are plain text, not JSON, so a client should look at the status before it parses the
// body.
HttpResponse problem(int status, const QString &text) {
    return HttpResponse::text(status, text.toUtf8());
}

// Turns a parse error, including that of an empty body, into nullopt, so no exception leaves the
// handler. The text "null" is valid JSON and gives a value, so callers that need an object still
// have to test is_object().
std::optional<json> body(const HttpRequest &request) {
    try {
        return json::parse(request.body.constBegin(), request.body.constEnd());
    } catch (const json::exception &) {
        return std::nullopt;
    }
}

std::string endpoint(const QHostAddress &address, quint16 port) {
    return QStringLiteral("%1:%2").arg(address.toString()).arg(port).toStdString();
}

json validUtf8OrNull(const QByteArray &bytes) {
    // Stateless makes a sequence cut off at the end count as an error; otherwise the decoder would
    // hold it back for a next call. The single byte C3, for example, gives null.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The result has to be a QString: decode() converts only on assignment, and hasError() means
    // nothing before that.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return nullptr;
    return text.toStdString();
}

} // namespace

// Used for listing recorded requests. The body goes out twice: as text, which is null when it is
// not UTF-8, and as base64, which keeps the bytes exactly. A client should rely on "bodyBase64"
// for binary bodies.
json requestToJson(const RecordedRequest &r) {
    // An array of name and value pairs, not an object, so that repeated headers and their order
    // survive. Values are read as Latin-1, where each byte has a character: byte E9 becomes é and
    // not an encoding error.
    json headers = json::array();
    for (const auto &[name, value] : r.headers)
        headers.push_back(json::array({name.toStdString(), QString::fromLatin1(value).toStdString()}));
    return json{{"seq", r.seq},
                {"time", r.time.toString(Qt::ISODateWithMs).toStdString()},
                {"server", r.server.toStdString()},
                {"local", endpoint(r.localAddress, r.localPort)},
                {"peer", endpoint(r.peerAddress, r.peerPort)},
                {"method", r.method.toStdString()},
                {"target", r.target.toStdString()},
                {"path", r.path.toStdString()},
                {"version", r.version.toStdString()},
                {"tls", r.tls},
                {"headers", headers},
                {"bodyLength", r.body.size()},
                {"body", validUtf8OrNull(r.body)},
                {"bodyBase64", r.body.toBase64().toStdString()}};
}

// Writes the member names that faultFromJson reads, plus "id", which faultFromJson refuses; a
// listed fault has to lose its id before it can be posted again. Optional members are left out
// when they are not set.
json faultToJson(const Fault &f) {
    json j = {{"id", f.id},
              {"server", f.server.toStdString()},
              {"method", f.method.toStdString()},
              {"path", f.pathPattern.toStdString()},
              {"host", f.host.toStdString()}};
    if (f.httpStatus)
        j["status"] = *f.httpStatus;
    if (!f.body.isEmpty())
        j["body"] = f.body.toStdString();
    if (f.latencyMs)
        j["latencyMs"] = f.latencyMs;
    // The chain ends in "close", so a drop mode added later is reported as "close" until it gets
    // its own branch here and in faultFromJson.
    if (f.drop != DropMode::None)
        j["drop"] = f.drop == DropMode::Reset          ? "reset"
                    : f.drop == DropMode::Stall        ? "stall"
                    : f.drop == DropMode::Refuse       ? "refuse"
                    : f.drop == DropMode::GoawayUnseen ? "goaway"
                                                       : "close";
    // Null is a status that can be forced, so a separate flag tells "force no status" from "do not
    // force". With the flag set and no value, "commandStatus" is null; without the flag, this
    // member, "statusMessage" and "commandImmediate" are all missing.
    if (f.forceCommandStatus) {
        j["commandStatus"] = f.commandStatus ? json(*f.commandStatus) : json(nullptr);
        if (!f.commandStatusMessage.isEmpty())
            j["statusMessage"] = f.commandStatusMessage.toStdString();
        j["commandImmediate"] = f.commandImmediate;
    }
    if (f.commandStuck)
        j["commandStuck"] = true;
    j["times"] = f.times;
    return j;
}

// Overwrites just the members named in j, so f should come in with its defaults. On failure f may
// be partly filled and should be dropped. Each branch tests the key, then the type, then the
// range, so get() is not called on a wrong type, and a known key with a bad value ends in the same
// error as an unknown key.
bool faultFromJson(const json &j, Fault &f, QString *error) {
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!j.is_object())
        return fail(QStringLiteral("a fault is a JSON object"));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string &key = it.key();
        const json &v = it.value();
        if (key == "server" && v.is_string() &&
            (v == "cloud" || v == "lan" || v == "documents" || v == "any")) {
            f.server = QString::fromStdString(v.get<std::string>());
        } else if (key == "method" && v.is_string()) {
            // Stored in upper case, so that "get" and "GET" give the same fault.
            f.method = QByteArray::fromStdString(v.get<std::string>()).toUpper();
        } else if (key == "path" && v.is_string()) {
            f.pathPattern = QString::fromStdString(v.get<std::string>());
        } else if (key == "host" && v.is_string()) {
            f.host = QString::fromStdString(v.get<std::string>());
        } else if (key == "status" && v.is_number_integer() && v.get<int>() >= 100 && v.get<int>() <= 599) {
            // Limited to 100..599 by the condition: 599 is stored, while 600 falls through to the
            // error branch.
            f.httpStatus = v.get<int>();
        } else if (key == "body" && v.is_string()) {
            f.body = QByteArray::fromStdString(v.get<std::string>());
        } else if (key == "latencyMs" && v.is_number_integer() && v.get<int>() >= 0 &&
                   v.get<int>() <= 600000) {
            // At most 600000 ms, which is ten minutes.
            f.latencyMs = v.get<int>();
        } else if (key == "drop" && v.is_string() &&
                   (v == "close" || v == "reset" || v == "stall" || v == "refuse" || v == "goaway")) {
            // The condition has already limited the text to five words, so the last branch is
            // reached for "close" alone. A new word has to be added to the condition as well as
            // here.
            f.drop = v == "reset"    ? DropMode::Reset
                     : v == "stall"  ? DropMode::Stall
                     : v == "refuse" ? DropMode::Refuse
                     : v == "goaway" ? DropMode::GoawayUnseen
                                     : DropMode::Close;
        } else if (key == "commandStatus" && (v.is_number_integer() || v.is_null())) {
            // Set even for null: naming the member is what turns forcing on, and null then clears
            // the value.
            f.forceCommandStatus = true;
            f.commandStatus = v.is_null() ? std::nullopt : std::optional<int>(v.get<int>());
        } else if (key == "statusMessage" && v.is_string()) {
            f.commandStatusMessage = QString::fromStdString(v.get<std::string>());
        } else if (key == "commandImmediate" && v.is_boolean()) {
            f.commandImmediate = v.get<bool>();
        } else if (key == "commandStuck" && v.is_boolean()) {
            f.commandStuck = v.get<bool>();
        } else if (key == "times" && v.is_number_integer() && (v.get<int>() > 0 || v.get<int>() == -1)) {
            // Takes a positive count or -1; 0 and lower numbers are refused.
            f.times = v.get<int>();
        } else {
            return fail(QStringLiteral("unknown or malformed member %1").arg(QString::fromStdString(key)));
        }
    }
    return true;
}

json mailToJson(const MailRecord &m) {
    return json{{"time", m.time.toString(Qt::ISODateWithMs).toStdString()},
                {"to", m.to.toStdString()},
                {"kind", m.kind.toStdString()},
                {"code", m.code.toStdString()},
                {"link", m.link.toStdString()}};
}

// Routes by the first path segment, then by method and number of segments; the first match returns
// and the rest ends in the 404 at the bottom. The caller has to make sure that the path starts
// with "/__sim/", as the prefix is cut by length alone. "/__sim/units/3" gives "units" and "3".
HttpResponse SimulatorPrivate::handleAdmin(const HttpRequest &request) {
    const QStringList parts =
        QString::fromUtf8(request.path).mid(QStringLiteral("/__sim/").size()).split(QLatin1Char('/'));
    const QString what = parts.value(0);
    const QByteArray &method = request.method;
    const QUrlQuery query(QString::fromUtf8(request.query));

    if (what == QLatin1String("health") && method == "GET")
        return reply({{"ok", true},
                      {"port", q->port()},
                      {"documentPort", q->documentPort()},
                      {"lanHttpPort", q->lanHttpPort()},
                      {"discoveryPort", q->discoveryPort()}});

    if (what == QLatin1String("requests") && parts.size() == 1) {
        if (method == "DELETE") {
            requests.clear();
            return HttpResponse::empty(204);
        }
        if (method != "GET")
            return HttpResponse::empty(405);
        // A missing or unreadable "since" counts as 0. The filter keeps larger sequence numbers
        // only, so a client that polls sends the last number it has seen: since=5 returns 6 and
        // up.
        const qint64 since = query.queryItemValue(QStringLiteral("since")).toLongLong();
        // Decoded fully, because the default form would leave escapes such as %25 in the text, and
        // the comparison below would miss.
        const QString prefix = query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded);
        const QString server = query.queryItemValue(QStringLiteral("server"));
        json list = json::array();
        for (const RecordedRequest &r : requests) {
            // The filters add up: a request has to pass all three, and an empty path or server
            // filter lets everything through.
            if (r.seq <= since || (!prefix.isEmpty() && !QString::fromUtf8(r.path).startsWith(prefix)) ||
                (!server.isEmpty() && r.server != server))
                continue;
            list.push_back(requestToJson(r));
        }
        return reply(list);
    }

    if (what == QLatin1String("datagrams") && parts.size() == 1) {
        if (method == "DELETE") {
            datagrams.clear();
            return HttpResponse::empty(204);
        }
        json list = json::array();
        for (const ReceivedDatagram &d : datagrams)
            list.push_back({{"time", d.time.toString(Qt::ISODateWithMs).toStdString()},
                            {"sender", endpoint(d.sender, d.senderPort)},
                            {"dataHex", d.data.toHex().toStdString()}});
        return reply(list);
    }

    if (what == QLatin1String("faults")) {
        // Has to come before the segment check below, since removing a single fault is the one
        // request here with a second segment.
        if (parts.size() == 2 && method == "DELETE") {
            bool ok = false;
            const int id = parts[1].toInt(&ok);
            // An id that is not a number and an id that is not known both give 404; removeFault is
            // not called for the first.
            return ok && q->removeFault(id) ? HttpResponse::empty(204) : HttpResponse::empty(404);
        }
        if (parts.size() != 1)
            return HttpResponse::empty(404);
        if (method == "GET") {
            json list = json::array();
            for (const Fault &f : faults)
                list.push_back(faultToJson(f));
            return reply(list);
        }
        if (method == "DELETE") {
            faults.clear();
            return HttpResponse::empty(204);
        }
        if (method == "POST") {
            const auto j = body(request);
            Fault fault;
            QString error;
            // The order matters: j is dereferenced only once it is known to hold a value. The
            // answer then says whether the JSON or one of its members was at fault.
            if (!j || !faultFromJson(*j, fault, &error))
                return problem(400, j ? error : QStringLiteral("JSON expected"));
            // The id in the answer is the one to use in DELETE /__sim/faults/<id>.
            return reply({{"id", q->addFault(fault)}});
        }
        return HttpResponse::empty(405);
    }

    if (what == QLatin1String("reset") && method == "POST") {
        q->reset();
        return HttpResponse::empty(204);
    }

    if (what == QLatin1String("mails") && method == "GET") {
        json list = json::array();
        for (const MailRecord &m : world.mails)
            list.push_back(mailToJson(m));
        return reply(list);
    }

    if (what == QLatin1String("scenario") && method == "POST") {
        QString error;
        // Gets the raw bytes, as loadScenario reports its own errors, which become the text of the
        // 400.
        if (!q->loadScenario(request.body, &error))
            return problem(400, error);
        return HttpResponse::empty(204);
    }

    if (what == QLatin1String("settings") && method == "POST") {
        const auto j = body(request);
        if (!j || !j->is_object())
            return problem(400, QStringLiteral("JSON object expected"));
        // Members take effect one by one, so those handled before a bad member stay applied
        // although the answer is 400. The number check comes first, so an unknown name with a text
        // value is reported as a wrong value.
        for (auto it = j->begin(); it != j->end(); ++it) {
            if (!it.value().is_number_integer() || it.value().get<int>() < 0)
                return problem(400, QStringLiteral("whole numbers expected"));
            if (it.key() == "commandDelayMs")
                q->setCommandDelayMs(it.value().get<int>());
            else if (it.key() == "latencyMs")
                q->setLatencyMs(it.value().get<int>());
            else
                return problem(400,
                               QStringLiteral("unknown setting %1").arg(QString::fromStdString(it.key())));
        }
        return HttpResponse::empty(204);
    }

    if (what == QLatin1String("units") && parts.size() == 2) {
        bool ok = false;
        const int guid = parts[1].toInt(&ok);
        // Comes before the method check, so an unknown unit gives 404 whatever the method, and the
        // code below can count on the unit.
        if (!ok || !world.unit(guid))
            return HttpResponse::empty(404);
        if (method == "GET")
            return reply(unitState(guid));
        if (method != "POST")
            return HttpResponse::empty(405);
        const auto j = body(request);
        if (!j || !j->is_object())
            return problem(400, QStringLiteral("JSON object expected"));
        // One request may change several parameters and the online state. The first refusal ends
        // it, and changes already made remain.
        for (auto it = j->begin(); it != j->end(); ++it) {
            if (it.key() == "parameters" && it.value().is_object()) {
                for (auto p = it.value().begin(); p != it.value().end(); ++p) {
                    QString error;
                    if (!q->setUnitParameter(guid, QString::fromStdString(p.key()), p.value(), &error))
                        return problem(400, error);
                }
            } else if (it.key() == "online" && it.value().is_boolean()) {
                q->setUnitOnline(guid, it.value().get<bool>());
            } else {
                return problem(
                    400,
                    QStringLiteral("unknown or malformed member %1").arg(QString::fromStdString(it.key())));
            }
        }
        return HttpResponse::empty(204);
    }

    if (what == QLatin1String("lan") && parts.size() == 2) {
        const QHostAddress address(parts[1]);
        if (!world.lanUnit(address))
            return HttpResponse::empty(404);
        if (method == "GET")
            return reply(lanUnitState(address));
        if (method != "POST")
            return HttpResponse::empty(405);
        const auto j = body(request);
        QString error;
        // Any JSON value is passed on, not just an object, so the check of its shape is left to
        // setLanUnitOptions.
        if (!j || !q->setLanUnitOptions(address, *j, &error))
            return problem(400, j ? error : QStringLiteral("JSON expected"));
        return HttpResponse::empty(204);
    }

    if (what == QLatin1String("accounts") && parts.size() == 3 && parts[2] == QLatin1String("confirm") &&
        method == "POST") {
        // Decoded only after the split, so an encoded slash in the name does not add a segment.
        // "a%40b" becomes "a@b".
        const QString email = QUrl::fromPercentEncoding(parts[1].toUtf8());
        return q->confirmAccount(email) ? HttpResponse::empty(204) : HttpResponse::empty(404);
    }

    return HttpResponse::empty(404);
}

} // namespace velsim
