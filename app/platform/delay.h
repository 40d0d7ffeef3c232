#pragma once

#include <QCoroTask>

#include <chrono>
#include <functional>

// The one way the app waits for a fixed time (command status polls, the wait after a
// restart, the pairing pauses). Production waits the given time; tests shorten all
// waits at once through a scale or replace the waiting altogether.

// Waits for the duration times the current scale. Even a zero wait returns to the
// event loop once, so the code after it never runs inside the caller's frame.
QCoro::Task<> delay(std::chrono::milliseconds duration);

// The production wait itself: a precise timer of exactly that duration, unscaled.
QCoro::Task<> timerWait(std::chrono::milliseconds duration);

// The duration delay() really waits under the current scale.
std::chrono::milliseconds scaledDelay(std::chrono::milliseconds duration);

// 1.0 in production; 0 makes every wait a single event-loop turn. Negative values count as 0.
void setDelayScale(double scale);
double delayScale();

// Replaces the waiting (the function receives the unscaled duration); an empty
// function restores the timer-based wait. Returns the previous function.
using DelayFunction = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
DelayFunction setDelayFunction(DelayFunction function);
