/*
 * Holds one process-wide set of limits, handed out by value, so a later replacement leaves earlier
 * copies unchanged.
 */
#include "platform/lan_reply_limits.h"

#include <utility>

namespace {
LanReplyLimits &limitsInUse() {
    static LanReplyLimits limits;
    return limits;
}
} // namespace

LanReplyLimits lanReplyLimits() {
    return limitsInUse();
}

LanReplyLimits setLanReplyLimits(LanReplyLimits limits) {
    return std::exchange(limitsInUse(), limits);
}
