/*
 * Runs posted tasks one at a time, in the order they were posted, on a single thread. The queue
 * and both flags are shared under one mutex; one condition wakes the thread for work or stopping,
 * the other wakes those waiting for idleness.
 */
#include "services/appservices/TaskWorker.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace services {

// thread_ is the last member declared, so the mutex, queue and flags exist before Run starts using
// them.
TaskWorker::TaskWorker() : thread_([this] { Run(); }) {}

TaskWorker::~TaskWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TaskWorker::Post(std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void TaskWorker::WaitIdle() {
    if (IsWorkerThread()) return;  // a task waiting for itself would never return
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !running_; });
}

void TaskWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, and nothing left to answer
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // Set under the same lock as the pop, so WaitIdle cannot see an empty queue while its last
        // task is still running.
        running_ = true;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("App services: a background task failed: ") +
                                    e.what());
        }
        lock.lock();
        running_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
}

}  // namespace services
