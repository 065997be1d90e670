#pragma once
// The answers an SDK stand-in owes the app, each due a delay of real time after
// it was asked for, with the SDK's own thread to hand them over on.
//
// Timing: a delay counts on the engine's real-time clock (simulated under a
// fixed frame time, so runs and tests are repeatable). The SDK's per-frame
// object calls Pump: each answer that is due runs its SDK part on the main
// thread, then the app's callback on the SDK's thread, as a device delivers
// it. Pump waits for that hand-over, so the app's main-thread queue holds the
// answers in the same frame every run.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace services {

class TaskWorker;

class DelayedAnswers {
public:
    DelayedAnswers();
    ~DelayedAnswers();
    DelayedAnswers(const DelayedAnswers&) = delete;
    DelayedAnswers& operator=(const DelayedAnswers&) = delete;

    // `onMain` runs on the main thread once `delaySeconds` of real time have passed, then
    // `onWorker` on the SDK's thread. From the main thread the delay counts from now; from
    // another thread, from the next Pump.
    void Schedule(double delaySeconds, std::function<void()> onMain,
                  std::function<void()> onWorker = {});
    // Runs what is due at `now`, in the order it fell due (then the order it was asked for).
    void Pump(double now);
    // Returns once the SDK's thread has run everything handed to it.
    void WaitIdle();
    bool OnWorkerThread() const;
    // Answers still waiting for their moment.
    std::size_t Pending() const;

private:
    struct Answer {
        std::uint64_t order = 0;
        double delay = 0;
        std::optional<double> due;
        std::function<void()> onMain;
        std::function<void()> onWorker;
    };

    mutable std::mutex mutex_;
    std::vector<Answer> pending_;
    std::uint64_t nextOrder_ = 0;
    std::unique_ptr<TaskWorker> worker_;
};

}  // namespace services
