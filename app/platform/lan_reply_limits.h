#pragma once

#include <QtGlobal>

#include <chrono>

// The units' LAN replies are under 1 KB. A reply larger than maximumBytes, or one that
// has not ended by the deadline, is cut off and fails like a connection this side
// aborted, so that a reply without end neither fills memory nor keeps the spinner.
struct LanReplyLimits {
    qsizetype maximumBytes = 256 * 1024;
    std::chrono::milliseconds deadline{10000};
};

// The limits in use.
LanReplyLimits lanReplyLimits();
// Replaces them (tests shorten them); returns the previous ones.
LanReplyLimits setLanReplyLimits(LanReplyLimits limits);
