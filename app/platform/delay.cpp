#include "platform/delay.h"

#include <QCoroTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The app's waits all run on the UI thread; tests change these before starting work.
double g_scale = 1.0;

DelayFunction &delayFunction() {
    static DelayFunction function;
    return function;
}

} // namespace

std::chrono::milliseconds scaledDelay(std::chrono::milliseconds duration) {
    if (duration.count() <= 0 || g_scale <= 0.0)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(std::llround(static_cast<double>(duration.count()) * g_scale));
}

void setDelayScale(double scale) {
    g_scale = std::isfinite(scale) ? std::max(scale, 0.0) : 1.0;
}

double delayScale() {
    return g_scale;
}

DelayFunction setDelayFunction(DelayFunction function) {
    DelayFunction previous = std::move(delayFunction());
    delayFunction() = std::move(function);
    return previous;
}

QCoro::Task<> delay(std::chrono::milliseconds duration) {
    // Copied: the function may be replaced while this wait is running.
    const DelayFunction function = delayFunction();
    if (function) {
        co_await function(duration);
        co_return;
    }
    co_await timerWait(scaledDelay(duration));
}

QCoro::Task<> timerWait(std::chrono::milliseconds duration) {
    // A precise timer: the default coarse one may fire 5 % early, and a unit asked for
    // its pairing token 600 ms after the request must get its 600 ms.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await qCoro(timer).waitForTimeout();
}
