#pragma once
// Merges the static scenery under a root into few large meshes, one per
// material, layer and square chunk of the world (chunks keep culling useful),
// so a scene built from many small pieces costs few draws. The pieces keep
// their MeshFilter (colliders and the navigation bake read it) but their
// renderers are switched off; the merged meshes hang under the root, so
// switching the root off hides them too. Blended pieces stay as they are:
// they must keep drawing back to front one by one.
#include "engine/core/GameObject.h"

namespace engine {

// Call once the pieces are in place (scene load). Returns how many pieces were merged.
int CombineStaticMeshes(GameObject& root, float chunkSize = 200.0f);

}  // namespace engine
