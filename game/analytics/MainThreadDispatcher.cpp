/*
 * Hands each action on to the engine's main-thread queue, keeping no state.
 */
#include "game/analytics/MainThreadDispatcher.h"

#include "engine/core/MainThread.h"

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    engine::MainThread::Enqueue(std::move(action));
}
