#pragma once
// The SDK's main-thread executor: an action queued from any thread runs on the
// main thread in the frame's dispatcher step.
#include <functional>

namespace services::ads {

class MobileAdsEventExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> action);
};

}  // namespace services::ads
