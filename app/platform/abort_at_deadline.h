#pragma once

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

// Calls `abort` once the deadline has passed (none for a deadline of 0). The abort usually
// resumes the coroutine that owns this object, which may then end inside the timer's
// signal: past the deadline the timer is therefore released later.
class AbortAtDeadline {
public:
    AbortAtDeadline(std::chrono::milliseconds deadline, std::function<void()> abort) {
        if (deadline.count() <= 0)
            return;
        m_timer = new QTimer;
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, [this, abort = std::move(abort)] {
            m_passed = true;
            abort();
        });
        m_timer->start(deadline);
    }
    ~AbortAtDeadline() {
        if (!m_timer)
            return;
        m_timer->disconnect();
        if (m_passed)
            m_timer->deleteLater();
        else
            delete m_timer.data();
    }
    AbortAtDeadline(const AbortAtDeadline &) = delete;
    AbortAtDeadline &operator=(const AbortAtDeadline &) = delete;

    bool passed() const { return m_passed; }

private:
    QPointer<QTimer> m_timer;
    bool m_passed = false;
};
