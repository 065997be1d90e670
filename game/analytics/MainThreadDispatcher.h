#pragma once
// Brings service callbacks (which arrive on the SDK's threads) back to the main
// thread, where components and the settings store may be touched. The service
// bootstrap puts one on its object.
#include <functional>

#include "engine/core/Component.h"

class MainThreadDispatcher : public engine::Component {
public:
    static void Enqueue(std::function<void()> action);
};
