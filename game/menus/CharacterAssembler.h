#pragma once
// Builds the driver's one skinned mesh when the character starts, from part
// meshes that share one skeleton: "base" gives the skeleton (its own mesh is
// not used), "body" and "cabeca" (the head) are skin and go on the left half
// of the texture atlas, "uniform" and "shirt" are clothes and go on the right
// half. Parts are found below this object by a name that contains the part's
// name. A missing part or skeleton bone is logged and leaves the character as
// it was.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/SkinnedMeshRenderer.h"

class CharacterAssembler : public engine::Component {
public:
    // Where the head model would come from; the assembly takes the head among the parts.
    std::string headResource = "Heads/BaseHead";
    // The atlas material the combined renderer draws with.
    engine::MaterialPtr atlas;

    void Start() override;

    // Merges the parts into a skinned mesh renderer on this object and removes them.
    // False when a part or a bone is missing: the errors are logged, nothing changes.
    bool ConstructCharacter();
    // The first skinned mesh renderer at or below `source`, in child order, whose
    // object's name contains `name`.
    static engine::SkinnedMeshRenderer* FindByName(engine::GameObject& source,
                                                   std::string_view name);
    // Adds one part: its weights, each bone index turned into the index of the bone of
    // the same name in the skeleton (`boneHash`), and its mesh as it stands, in this
    // object's space.
    void InsertSMRToCombine(const engine::SkinnedMeshRenderer& smr,
                            const std::map<std::string, int, std::less<>>& boneHash,
                            std::vector<engine::BoneWeight>& boneWeights,
                            std::vector<engine::CombineInstance>& combineInstances) const;
};
