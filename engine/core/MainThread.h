#pragma once
// The main-thread dispatcher: any thread enqueues an action; the world runs
// the queue once per frame on the main thread, in order.
#include <functional>

namespace engine {

class MainThread {
public:
    static void Enqueue(std::function<void()> action);
    // Runs what was queued before this call; actions queued meanwhile wait for the next drain.
    static void Drain();
    static std::size_t Pending();
    // The thread that created the world is the main thread.
    static bool IsMainThread();
    static void MarkCurrentAsMain();
};

}  // namespace engine
