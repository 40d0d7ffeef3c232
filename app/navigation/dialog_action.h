#pragma once

#include <QCoroTask>

#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>

// The operation behind a dialog button: either plain (void()) or asynchronous
// (QCoro::Task<>()). Both kinds are accepted wherever a DialogAction is expected, so
// callers pass lambdas of either kind directly.
class DialogAction {
public:
    DialogAction() = default;
    DialogAction(std::nullptr_t) {}

    template <typename F>
    requires(!std::same_as<std::decay_t<F>, DialogAction> && !std::same_as<std::decay_t<F>, std::nullptr_t> &&
             std::invocable<std::decay_t<F> &>) DialogAction(F &&function) {
        using Result = std::invoke_result_t<std::decay_t<F> &>;
        if constexpr (std::same_as<Result, QCoro::Task<>>) {
            m_run = std::forward<F>(function);
        } else {
            static_assert(std::is_void_v<Result>, "a dialog action returns void or QCoro::Task<>");
            m_run = [plain = std::function<void()>(std::forward<F>(function))] { return runPlain(plain); };
        }
    }

    explicit operator bool() const { return static_cast<bool>(m_run); }

    // Runs the operation. An asynchronous operation may keep using what its lambda
    // captured, so the caller keeps this DialogAction (a copy is enough) alive until
    // the returned task has finished.
    QCoro::Task<> operator()() const {
        if (!m_run)
            return runPlain({});
        return m_run();
    }

private:
    static QCoro::Task<> runPlain(std::function<void()> function) {
        if (function)
            function();
        co_return;
    }

    std::function<QCoro::Task<>()> m_run;
};
