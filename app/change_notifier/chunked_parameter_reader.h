#pragma once

#include "platform/http_client.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>

// Reads the streamed reply of a unit's parameter interface and gives its JSON text.
// Units may put a chunk-length line (hexadecimal digits, CR, LF) in front of the JSON
// and keep the connection open after it, so reading stops at the end of the JSON and
// the connection is closed. The length counts bytes, as the unit means it.
// Throws CustomException for a reply that is not valid UTF-8, has no JSON object, or
// whose length line does not fit the text that arrived. The stream is the reader's: it
// is closed when the reader is done with it.
// The replies are under 1 KB: a reply larger than the limit, or one that has not ended by
// the deadline, is cut off and fails with a SocketException (the unit is taken as not
// reachable), so that a reply without end neither fills memory nor keeps the spinner.
QCoro::Task<QString> readChunkedParameterJson(std::unique_ptr<HttpStream> reply);

struct LanReplyLimits {
    qsizetype maximumBytes = 256 * 1024;
    std::chrono::milliseconds deadline{10000};
};
// The limits in use; tests shorten them. Returns the previous ones.
LanReplyLimits setLanReplyLimits(LanReplyLimits limits);
