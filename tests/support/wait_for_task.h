#pragma once

#include <QEventLoop>
#include <QTimer>

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

// Runs a task to its end in a nested event loop and gives its result (none for a
// Task<>) or rethrows its failure. QCoro 0.8's own waitFor() loses a task's exception
// and then waits forever, so tests use this instead. A task that does not end within the
// limit fails the test instead of hanging it.
namespace wait_detail {
template <typename T> using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T> struct State {
    std::optional<Stored<T>> result;
    std::exception_ptr error;
    bool done = false;
    QEventLoop *loop = nullptr;
};

template <typename T> QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<State<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            state->result.emplace();
        } else {
            state->result.emplace(co_await task);
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop)
        state->loop->quit();
}
} // namespace wait_detail

template <typename T> T waitForTask(QCoro::Task<T> task, int limitMs = 15000) {
    auto state = std::make_shared<wait_detail::State<T>>();
    wait_detail::drive(std::move(task), state);
    if (!state->done) {
        QEventLoop loop;
        state->loop = &loop;
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
        state->loop = nullptr;
    }
    if (!state->done)
        throw std::runtime_error("task did not finish in time");
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->result);
}
