#pragma once
// The carousel's motion: a finger dragged sideways scrolls the cards, a flick
// coasts on and slows down, and the carousel then settles on the closest card
// (telling Menu::AnimationComplete). GoTo scrolls to a card the same way.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Menu;

class SwipeHandler : public engine::Component {
public:
    engine::Ref<Menu> menu;     // the carousel on the same object when unset
    float pixelsPerCard = 240;  // finger travel that scrolls by one card spacing
    float dragThreshold = 12;   // pixels a finger moves before it drags the cards
    float friction = 5;         // 1/s: how fast a flick slows down
    float snapRate = 12;        // 1/s: how fast the carousel closes in on its card
    float settleSpeed = 0.6f;   // card spacings a second below which a flick settles

    // A drag is under way, or one ended this frame (so its lift is no tap).
    bool swipeInProgress() const;
    void GoTo(int card);
    bool settled() const { return motion_ == Motion::Idle; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class Motion { Idle, Dragging, Coasting, Snapping };
    void follow(float dt);
    void snapToClosest();

    Motion motion_ = Motion::Idle;
    bool tracking_ = false;
    int finger_ = 0;
    engine::Vec2 start_;
    float velocity_ = 0;  // scroll units a second
    float target_ = 0;
    std::uint64_t liftFrame_ = ~0ull;
};
