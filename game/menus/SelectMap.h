#pragma once
// The district selection of the garage: six free-ride districts paged one at
// a time, each bought once with coins (a balance above its price) and then
// started with its play button, which drives there.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine
class MainMenu;
class sfxPlay;

class SelectMap : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;
    static constexpr int kDistricts = 6;

    ObjectRef Menu, select;
    ObjectRef cam1, cam2;
    // Bought districts; the scene marks the free ones, "mapn" keys the rest.
    std::vector<bool> unlockMaps = std::vector<bool>(kDistricts, false);
    std::vector<ObjectRef> unlockBtn, playBtn;
    std::vector<int> prices = std::vector<int>(kDistricts, 0);
    engine::Ref<sfxPlay> sfx;
    ClipPtr purchaseSFX;
    std::vector<ObjectRef> maps;
    ClipPtr nextSfx;
    int currentMap = 0;
    engine::Ref<MainMenu> menu;

    void Awake() override;

    // Button handlers.
    void openSelect();
    void closeSelect();
    void Next();
    void Prev();
    void unlock(int n);
    void play(int n);

private:
    void page(int step);
    void showBought(int n);
};
