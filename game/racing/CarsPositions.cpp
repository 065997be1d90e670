#include "game/racing/CarsPositions.h"

#include "game/racing/playerPosition.h"
