#pragma once
// The start scene's ad manager: the ad unit ids of each platform, kind, slot
// and floor, and the wait screen shown before an interstitial.
class AdMob_Manager;
namespace engine {
class GameObject;
}

namespace scenes {

// Adds the manager to the persistent object with its scene values.
AdMob_Manager* AddAdManager(engine::GameObject& root);

}  // namespace scenes
