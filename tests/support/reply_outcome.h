#pragma once

// Reading replies in table tests: a reply built in the test, and the way a reader ends.

#include "exceptions/exceptions.h"
#include "model/malformed_data_error.h"
#include "platform/http_reply.h"

#include <QString>

#include <nlohmann/json.hpp>

inline HttpReply replyOf(int status, const QByteArray &body, const QString &path = QStringLiteral("/x")) {
    HttpReply reply;
    reply.statusCode = status;
    reply.body = body;
    reply.path = path;
    reply.headers = {{"content-type", "application/json; charset=utf-8"}};
    return reply;
}

// The failure a call ends with, as "<kind>: <message>", or "ok".
template <typename F> QString outcomeOf(F call) {
    try {
        call();
        return QStringLiteral("ok");
    } catch (const HttpStatusException &e) {
        return QStringLiteral("http: ") + e.message();
    } catch (const CustomException &e) {
        return QStringLiteral("custom: ") + e.message();
    } catch (const MalformedDataError &) {
        return QStringLiteral("malformed");
    } catch (const nlohmann::json::exception &) {
        return QStringLiteral("not json");
    }
}
