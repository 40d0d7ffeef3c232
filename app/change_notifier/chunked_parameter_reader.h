#pragma once

#include "platform/http_client.h"
#include "platform/lan_reply_limits.h"

#include <QCoroTask>
#include <QString>

#include <memory>

// Reads the streamed reply of a unit's parameter interface and gives its JSON text.
// Units may put a chunk-length line (hexadecimal digits, CR, LF) in front of the JSON
// and keep the connection open after it, so reading stops at the end of the JSON and
// the connection is closed. The length counts bytes, as the unit means it.
// Throws CustomException for a reply that is not valid UTF-8, has no JSON object, or
// whose length line does not fit the text that arrived. The stream is the reader's: it
// is closed when the reader is done with it.
// A reply over the LAN reply limits is cut off and fails with a SocketException (the unit
// is taken as not reachable).
QCoro::Task<QString> readChunkedParameterJson(std::unique_ptr<HttpStream> reply);
