#pragma once
// The item shop: three slots (primary, secondary, melee) of item models shown
// turning on a stand, bought with stars and kept per item ("w1buy" + item, ...).
// OK equips, per slot, the last bought item that was on show, and saves the
// choice ("w1", "w2", "w3", "randomEquip").
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TextMesh;
}
namespace engine::ui {
class Image;
class Text;
class Toggle;
}  // namespace engine::ui
class sfxPlay;

class itemsMenu : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    static constexpr int kSlots = 3;

    bool useColors = true;
    bool colorsUnlock = true;
    std::vector<bool> w1buy, w2buy, w3buy;
    std::vector<int> pricew1, pricew2, pricew3;
    bool unlocked = false;
    ObjectRef lockImg, buyImg, unlockImg;
    engine::Ref<engine::TextMesh> priceStars;
    int curPrice = 0;
    engine::Ref<engine::ui::Image> unlock;
    ObjectRef prevSreenButton, nextScreenButton;
    ObjectRef ITEMUI, MENUUI;
    int prim = 0, second = 0, melee = 0;
    std::vector<ObjectRef> primaryWeapons, secondaryWeapons, meleeWeapons;
    ObjectRef primText, secondText, meleeText;
    ObjectRef primO, secO, meleO;
    engine::Ref<engine::ui::Text> nameWeapon;
    int CurretScreen = 0;  // 0 primary, 1 secondary, 2 melee
    engine::Ref<sfxPlay> sfx;
    engine::AudioClipPtr click, buyed, cantBuy;
    float rotY = 0;
    float speedRot = 3;  // degrees per second
    engine::Ref<engine::ui::Toggle> randomEquip;
    ObjectRef cardbox;
    bool unboxed = true;
    // The last bought item shown per slot; these are equipped on OK. They start
    // from the equipped items, so a slot not looked at keeps its item.
    int lastw1 = 0, lastw2 = 0, lastw3 = 0;

    void OnEnable() override;
    void Update() override;

    // Buttons (Escape also calls okay).
    void nextWeapon();
    void prevWeapon();
    void nextScreen();
    void prevScreen();
    void buyWeapon();
    void okay();

    void checkScreen();

private:
    std::vector<ObjectRef>& models(int slot);
    std::vector<bool>& bought(int slot);
    const std::vector<int>& prices(int slot) const;
    int& shown(int slot);
    int& lastShown(int slot);
    int& ownedCount(int slot);
    // The item of the slot on show now, or null when the slot has no models.
    engine::GameObject* currentModel();
    void showOnly(int slot, int item);
    void play(const engine::AudioClipPtr& clip);
};
