#pragma once
// A placeholder some levels carry: it does nothing.
#include "engine/core/Component.h"

class AISpawner : public engine::Component {};
