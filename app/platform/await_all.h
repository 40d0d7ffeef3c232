#pragma once

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

// "Start all at once, then wait for all." QCoro tasks run up to their first wait as soon
// as they are created, so a caller starts its work by creating the tasks and hands them
// here. awaitAll waits until every task has ended, whatever happens to the others, and
// then rethrows the failure that happened first, or gives the results in task order.
namespace vel {

namespace await_detail {
struct FirstFailure {
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<> watch(QCoro::Task<T> task, std::shared_ptr<FirstFailure> failure, std::optional<T> *result) {
    try {
        result->emplace(co_await task);
    } catch (...) {
        if (!failure->error)
            failure->error = std::current_exception();
    }
}

QCoro::Task<> watch(QCoro::Task<> task, std::shared_ptr<FirstFailure> failure);
} // namespace await_detail

template <typename T> QCoro::Task<std::vector<T>> awaitAll(std::vector<QCoro::Task<T>> tasks) {
    auto failure = std::make_shared<await_detail::FirstFailure>();
    std::vector<std::optional<T>> results(tasks.size());
    std::vector<QCoro::Task<>> watchers;
    watchers.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i)
        watchers.push_back(await_detail::watch(std::move(tasks[i]), failure, &results[i]));
    for (auto &watcher : watchers)
        co_await watcher;
    if (failure->error)
        std::rethrow_exception(failure->error);
    std::vector<T> values;
    values.reserve(results.size());
    for (auto &result : results)
        values.push_back(std::move(*result));
    co_return values;
}

QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> tasks);

} // namespace vel
