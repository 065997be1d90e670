/*
 * Passes each action on to the engine's main-thread queue, holding no queue of its own.
 */
#include "services/ads/MobileAdsEventExecutor.h"

#include "engine/core/MainThread.h"

namespace services::ads {

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    engine::MainThread::Enqueue(std::move(action));
}

}  // namespace services::ads
