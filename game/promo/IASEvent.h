#pragma once
// The cross-promotion manager's class-level events.
#include "game/consent/ClassEvent.h"

namespace promo {

template <class... Args>
using IASEvent = ClassEvent<Args...>;

}  // namespace promo
