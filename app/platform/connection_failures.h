#pragma once

// The connection failures both HTTP transports of NetworkHttpClient raise, with the same
// operating system texts (net_failure.h) and the same address.

#include "exceptions/exceptions.h"

#include <QUrl>

#include <chrono>

// The port a request to the URL goes to: its own, else 443 for https and 80 otherwise.
int portOf(const QUrl &url);

// The request was ended on purpose (its own time limit, a reply too large, the client
// gone): "Software caused connection abort".
SocketException abortedConnection(const QUrl &url);

// No byte moved within the client's request time-out: "Connection timed out".
SocketException requestTimedOut(const QUrl &url, std::chrono::milliseconds timeout);
