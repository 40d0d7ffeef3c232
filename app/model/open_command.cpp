/*
 * Fills and updates an OpenCommand from JSON replies. fromJson creates it from the first reply,
 * and applyStatusReply later refreshes status and message from poll replies.
 */
#include "model/open_command.h"

#include "model/json_fields.h"
#include "model/malformed_data_error.h"

#include <nlohmann/json.hpp>

namespace fields = vel::json_fields;

namespace {
// The field readers treat a reply that is no object as one with absent members, so without this
// check it would pass as an empty reply.
void requireObject(const nlohmann::json &reply) {
    if (!reply.is_object())
        throw MalformedDataError(QStringLiteral("Antwort auf den Befehl ist kein JSON-Objekt"));
}
} // namespace

OpenCommand OpenCommand::fromJson(const nlohmann::json &reply, std::optional<QString> value) {
    requireObject(reply);
    OpenCommand command;
    command.status = fields::optionalInt(reply, "status");
    command.statusMessage = fields::optionalString(reply, "statusMessage");
    // The result is dropped; the call only makes a time stamp of the wrong type throw.
    fields::optionalString(reply, "timeStamp");
    command.token = fields::optionalString(reply, "token");
    command.value = std::move(value);
    return command;
}

void OpenCommand::applyStatusReply(const nlohmann::json &reply) {
    requireObject(reply);
    // Read both before assigning so that a broken reply leaves the command unchanged.
    auto newStatus = fields::optionalInt(reply, "status");
    auto newMessage = fields::optionalString(reply, "statusMessage");
    status = newStatus;
    statusMessage = std::move(newMessage);
}
