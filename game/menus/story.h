#pragma once
// The story pages of the menu: the last page starts the story drive.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
}
class sfxPlay;

class story : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> text;
    int currentPage = 0;
    engine::Ref<engine::GameObject> Story;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<sfxPlay> sfx;
    std::shared_ptr<const engine::AudioClip> click;

    void NextPage();
};
