#pragma once
// The full-screen blocker shown while the game waits for something outside its control.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ClickLockManager : public engine::Component {
public:
    static engine::Ref<ClickLockManager> instance;
    void Awake() override;
    void SkipClickLock();
    // Takes down the latest lock.
    void HideClickLock();
    int skips = 0;
    int hides = 0;
};
