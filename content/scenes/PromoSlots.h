#pragma once
// A cross-promotion picture for a screen: a placed picture that shows the advert of a
// shape and position, and opens its store page when tapped.
#include <string>

#include "content/scenes/UiKit.h"
#include "game/promo/IASAdData.h"

namespace scenes {

engine::GameObject* PromoSlot(engine::Transform& parent, const std::string& name,
                              promo::IASAdSize shape, int offset, const uikit::Place& place);

}  // namespace scenes
