/*
 * Collects actions from many threads and runs them in order on the thread that calls Drain. A
 * mutex guards the queue but is not held while actions run, so an action may enqueue another.
 */
#include "engine/core/MainThread.h"

#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Never destroyed: service threads may still post while the process exits.
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> actions;
};
Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}
std::thread::id g_main = std::this_thread::get_id();
}  // namespace

void MainThread::Enqueue(std::function<void()> action) {
    // An empty function would throw when called, so it is dropped here.
    if (!action) return;
    std::lock_guard lock(queue().mutex);
    queue().actions.push_back(std::move(action));
}

void MainThread::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(queue().mutex);
        // Swapping takes the whole batch at once; Pending no longer counts it while it runs.
        batch.swap(queue().actions);
    }
    for (auto& action : batch) {
        // A std::exception is logged and the next action still runs.
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("main-thread action failed: ") + e.what());
        }
    }
}

std::size_t MainThread::Pending() {
    std::lock_guard lock(queue().mutex);
    return queue().actions.size();
}

bool MainThread::IsMainThread() {
    return std::this_thread::get_id() == g_main;
}
void MainThread::MarkCurrentAsMain() {
    g_main = std::this_thread::get_id();
}

}  // namespace engine
