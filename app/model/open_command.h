#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A command sent to a unit, followed until the unit has applied it.
struct OpenCommand {
    std::optional<int> status;            // 0 done, 1/2 in progress, 3 dropped, 4 failed
    std::optional<QString> statusMessage; // reason code, read when the status is 4
    std::optional<QString> token;         // identifies the command when its status is polled
    std::optional<QString> value;         // display name of the unit, used only in messages

    // Reads a command reply {"status", "statusMessage", "timeStamp", "token"}; `value`
    // is the unit's display name passed in by the sender. Members may be absent or
    // null; another JSON type (or a reply that is no object) throws MalformedDataError.
    static OpenCommand fromJson(const nlohmann::json &reply, std::optional<QString> value = std::nullopt);

    // Takes "status" and "statusMessage" of a status poll reply; absent members
    // clear the fields, the token and value stay.
    void applyStatusReply(const nlohmann::json &reply);
};
