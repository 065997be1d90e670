/*
 * Leaves the flag alone when there is no group, so flag and alpha stay in step.
 */
#include "game/props/onOffPresso.h"

#include "engine/ui/CanvasGroup.h"

void onOffPresso::Click() {
    if (!canvaso) return;
    one = !one;
    canvaso->alpha = one ? alphao : 1.0f;
}
