/*
 * Start switches the component off when USE is false, and otherwise changes nothing.
 */
#include "game/traffic/AiImproving.h"

void AiImproving::Start() {
    if (!USE) setEnabled(false);
}
