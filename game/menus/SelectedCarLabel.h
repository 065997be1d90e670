#pragma once
// Shows the name of the car shown in the garage (Config::car).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

class SelectedCarLabel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    std::vector<std::string> names;

    void Update() override;
};
