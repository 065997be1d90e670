#include "content/scenes/PromoSlots.h"

#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/promo/IAS_Handler.h"

namespace scenes {

engine::GameObject* PromoSlot(engine::Transform& parent, const std::string& name,
                              promo::IASAdSize shape, int offset, const uikit::Place& place) {
    engine::GameObject* slot = uikit::PlacedPanel(parent, name + "Slot", {0, 0, 0, 0}, place);
    // The panel's own image stays clear; the advert goes on a child of the same size, which
    // is the button and carries the slot's name.
    engine::GameObject* picture = engine::GameObject::Create(name, &slot->transform());
    picture->AddComponent<engine::ui::RectTransform>()->Stretch();
    picture->AddComponent<engine::ui::RawImage>();
    auto* handler = picture->AddComponent<promo::IAS_Handler>();
    handler->adSize = shape;
    handler->adOffset = offset;
    return slot;
}

}  // namespace scenes
