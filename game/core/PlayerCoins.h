#pragma once
// The coin label: the drift scorer's running balance during a drive, else the
// saved balance once there is one (before that the label keeps its text).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}
class CoinTotal;

class PlayerCoins : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<CoinTotal> drift;  // the drive's drift scorer
    bool inGame = false;

    void Update() override;
};
