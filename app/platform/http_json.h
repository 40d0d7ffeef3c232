#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

// Wire bodies: members in the order written, no blanks, non-ASCII text as UTF-8 (only
// what JSON requires is escaped), reals always with a fractional part (21.0).
inline QByteArray encodeJsonBody(const nlohmann::ordered_json &body) {
    return QByteArray::fromStdString(
        body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

inline std::string jsonText(const QString &text) {
    return text.toStdString();
}
