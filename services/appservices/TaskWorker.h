#pragma once
// The SDK's own thread: asynchronous answers (dependency check, ids, topic
// requests, tokens) run here, never on the caller's thread, as on a device.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace services {

class TaskWorker {
public:
    TaskWorker();
    // Runs what is still queued, then stops the thread.
    ~TaskWorker();
    TaskWorker(const TaskWorker&) = delete;
    TaskWorker& operator=(const TaskWorker&) = delete;

    void Post(std::function<void()> task);
    // Returns once every task posted before the call has run.
    void WaitIdle();
    bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace services
