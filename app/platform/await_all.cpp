/*
 * Awaits each task through a watcher that stores its exception instead of throwing, so one failure
 * cannot cut the waiting short.
 */
#include "platform/await_all.h"

namespace vel {

QCoro::Task<> await_detail::watch(QCoro::Task<> task, std::shared_ptr<FirstFailure> failure) {
    try {
        co_await task;
    } catch (...) {
        // Later failures are dropped, since only one can be rethrown.
        if (!failure->error)
            failure->error = std::current_exception();
    }
}

QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> tasks) {
    auto failure = std::make_shared<await_detail::FirstFailure>();
    std::vector<QCoro::Task<>> watchers;
    watchers.reserve(tasks.size());
    for (auto &task : tasks)
        watchers.push_back(await_detail::watch(std::move(task), failure));
    for (auto &watcher : watchers)
        co_await watcher;
    if (failure->error)
        std::rethrow_exception(failure->error);
}

} // namespace vel
