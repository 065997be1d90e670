/*
 * Holds callbacks until their time comes and runs them in a repeatable order. Schedule may be
 * called from different threads and only queues under the mutex; Pump takes out what is due, runs
 * the main-thread parts itself and posts the rest to its own worker.
 */
#include "services/appservices/DelayedAnswers.h"

#include <algorithm>
#include <iterator>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "services/appservices/TaskWorker.h"

namespace services {

DelayedAnswers::DelayedAnswers() : worker_(std::make_unique<TaskWorker>()) {}

DelayedAnswers::~DelayedAnswers() = default;

void DelayedAnswers::Schedule(double delaySeconds, std::function<void()> onMain,
                              std::function<void()> onWorker) {
    Answer answer;
    answer.delay = std::max(0.0, delaySeconds);
    // Without a due time here, the first Pump fills it in: a delay of 2 first seen at now = 10
    // falls due at 12.
    if (engine::World::exists() && engine::MainThread::IsMainThread())
        answer.due = engine::Time::realtimeSinceStartupAsDouble() + answer.delay;
    answer.onMain = std::move(onMain);
    answer.onWorker = std::move(onWorker);
    std::lock_guard lock(mutex_);
    answer.order = nextOrder_++;
    pending_.push_back(std::move(answer));
}

void DelayedAnswers::Pump(double now) {
    std::vector<Answer> due;
    {
        std::lock_guard lock(mutex_);
        for (Answer& a : pending_)
            if (!a.due) a.due = now + a.delay;
        // Waiting answers move to the front and stay queued; one due exactly at now counts as due.
        auto waiting = std::stable_partition(pending_.begin(), pending_.end(),
                                             [now](const Answer& a) { return *a.due > now; });
        std::move(waiting, pending_.end(), std::back_inserter(due));
        pending_.erase(waiting, pending_.end());
    }
    // The lock is released by now, so a callback may call Schedule; its answer waits for a later
    // Pump. Equal due times fall back to the order number.
    std::sort(due.begin(), due.end(), [](const Answer& a, const Answer& b) {
        return *a.due != *b.due ? *a.due < *b.due : a.order < b.order;
    });
    for (Answer& a : due) {
        if (a.onMain) a.onMain();
        if (a.onWorker) worker_->Post(std::move(a.onWorker));
    }
    // The pumping thread blocks here, so a worker callback must not wait for it.
    if (!due.empty()) worker_->WaitIdle();
}

void DelayedAnswers::WaitIdle() {
    worker_->WaitIdle();
}

bool DelayedAnswers::OnWorkerThread() const {
    return worker_->IsWorkerThread();
}

std::size_t DelayedAnswers::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace services
