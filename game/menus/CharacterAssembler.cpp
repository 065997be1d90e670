#include "game/menus/CharacterAssembler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using engine::BoneWeight;
using engine::GameObject;
using engine::SkinnedMeshRenderer;
using engine::Transform;

namespace {

struct Part {
    const char* name;
    bool clothes;  // right half of the atlas; skin goes on the left half
};
constexpr Part kParts[] = {{"body", false}, {"cabeca", false}, {"uniform", true}, {"shirt", true}};

using BoneHash = std::map<std::string, int, std::less<>>;

void Fail(const std::string& message) {
    engine::Debug::LogError(message);
}

// Whether the part can be merged: a mesh with a weight per vertex, and every bone it
// weights by name in the skeleton.
bool Mergeable(const SkinnedMeshRenderer& smr, const char* part, const BoneHash& boneHash) {
    std::string who = std::string("SkinnedMeshRenderer ") + part;
    if (!smr.sharedMesh) {
        Fail(who + " has no mesh.");
        return false;
    }
    std::size_t vertices = smr.sharedMesh->positions.size();
    if (smr.boneWeights.size() != vertices) {
        Fail(who + " has " + std::to_string(smr.boneWeights.size()) + " bone weights for " +
             std::to_string(vertices) + " vertices.");
        return false;
    }
    for (const auto& bone : smr.bones)
        if (!bone || !boneHash.count(bone->name())) {
            Fail(who + " uses the bone " + (bone ? bone->name() : std::string("(gone)")) +
                 ", which the base skeleton does not have.");
            return false;
        }
    for (const BoneWeight& w : smr.boneWeights)
        for (int k = 0; k < 4; ++k)
            if (w.weight[k] > 0 &&
                (w.boneIndex[k] < 0 || w.boneIndex[k] >= int(smr.bones.size()))) {
                Fail(who + " weights bone " + std::to_string(w.boneIndex[k]) + " of its " +
                     std::to_string(smr.bones.size()) + ".");
                return false;
            }
    return true;
}

// Whether a bone of the skeleton is this object or lies below it.
bool HoldsBone(const Transform& object, const std::vector<Transform*>& bones) {
    for (const Transform* bone : bones)
        if (bone->IsChildOf(object)) return true;
    return false;
}

// Takes a part away now (hidden at once, freed at the end of the frame); an object that
// holds bones keeps them and loses only its renderer.
void RemovePart(SkinnedMeshRenderer& smr, const std::vector<Transform*>& bones) {
    GameObject& go = smr.gameObject();
    if (HoldsBone(go.transform(), bones)) {
        smr.setEnabled(false);
        engine::Destroy(&smr);
        return;
    }
    go.SetActive(false);
    engine::Destroy(&go);
}

}  // namespace

void CharacterAssembler::Start() {
    ConstructCharacter();
}

SkinnedMeshRenderer* CharacterAssembler::FindByName(GameObject& source, std::string_view name) {
    for (SkinnedMeshRenderer* smr : source.GetComponentsInChildren<SkinnedMeshRenderer>(true))
        if (&smr->gameObject() != &source &&
            smr->gameObject().name().find(name) != std::string::npos)
            return smr;
    return nullptr;
}

void CharacterAssembler::InsertSMRToCombine(const SkinnedMeshRenderer& smr,
                                            const BoneHash& boneHash,
                                            std::vector<BoneWeight>& boneWeights,
                                            std::vector<engine::CombineInstance>& combine) const {
    std::vector<int> toSkeleton;
    for (const auto& bone : smr.bones) {
        auto it = bone ? boneHash.find(bone->name()) : boneHash.end();
        toSkeleton.push_back(it == boneHash.end() ? 0 : it->second);
    }
    for (BoneWeight w : smr.boneWeights) {
        for (int k = 0; k < 4; ++k) {
            int own = w.boneIndex[k];
            w.boneIndex[k] = own >= 0 && own < int(toSkeleton.size()) ? toSkeleton[own] : 0;
        }
        boneWeights.push_back(w);
    }
    // The part as it stands, in this object's space (the object stands at the origin, so
    // this is the part's own placement in the world).
    combine.push_back(
        {smr.sharedMesh, transform().worldToLocalMatrix() * smr.transform().localToWorldMatrix()});
}

bool CharacterAssembler::ConstructCharacter() {
    GameObject& self = gameObject();
    // Everything is found and checked first, so a missing piece changes nothing.
    SkinnedMeshRenderer* base = FindByName(self, "base");
    std::vector<Transform*> skeleton;
    bool complete = true;
    if (base && !base->bones.empty()) {
        for (const auto& bone : base->bones)
            skeleton.push_back(bone ? &bone->transform() : nullptr);
        engine::Debug::Log("Base mesh successfully loaded with " + std::to_string(skeleton.size()) +
                           " bones.");
    }
    bool skeletonWhole = !skeleton.empty();
    for (Transform* bone : skeleton) skeletonWhole &= bone != nullptr;
    if (!skeletonWhole) {
        Fail("Base mesh is invalid.");
        complete = false;
    }
    BoneHash boneHash;
    for (int i = 0; i < int(skeleton.size()); ++i)
        if (skeleton[i]) boneHash.emplace(skeleton[i]->gameObject().name(), i);

    SkinnedMeshRenderer* parts[std::size(kParts)] = {};
    for (std::size_t p = 0; p < std::size(kParts); ++p) {
        parts[p] = FindByName(self, kParts[p].name);
        if (!parts[p]) {
            Fail(std::string("SkinnedMeshRenderer ") + kParts[p].name + " not found.");
            complete = false;
        } else if (complete && !Mergeable(*parts[p], kParts[p].name, boneHash)) {
            complete = false;
        }
    }
    if (!complete) return false;

    Transform& t = transform();
    engine::Vec3 keptPosition = t.position();
    t.setPosition({0, 0, 0});

    std::vector<engine::Mat4> bindposes;
    for (Transform* bone : skeleton)
        bindposes.push_back(bone->worldToLocalMatrix() * t.localToWorldMatrix());

    std::vector<engine::Vec2> uvs;
    std::vector<BoneWeight> weights;
    std::vector<engine::CombineInstance> combine;
    for (std::size_t p = 0; p < std::size(kParts); ++p) {
        const SkinnedMeshRenderer& part = *parts[p];
        const engine::MeshData& mesh = *part.sharedMesh;
        for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
            engine::Vec2 uv = v < mesh.uvs.size() ? mesh.uvs[v] : engine::Vec2{};
            uvs.push_back({uv.x * 0.5f + (kParts[p].clothes ? 0.5f : 0.0f), uv.y});
        }
        InsertSMRToCombine(part, boneHash, weights, combine);
    }

    // The parts' vertices in part order, which keeps the coordinate and weight lists aligned.
    engine::MeshDataPtr merged = engine::CombineMeshes(combine, true);
    merged->uvs = std::move(uvs);
    ++merged->version;
    self.AddComponent<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& smr) {
        smr.sharedMesh = merged;
        smr.SetBones(skeleton);
        smr.rootBone = &skeleton[0]->gameObject();
        smr.boneWeights = std::move(weights);
        smr.bindposes = std::move(bindposes);
        if (atlas) smr.materials = {atlas};
    });

    // The head's holder goes with the parts (never this object, nor one that holds bones).
    Transform* headHolder = parts[1]->transform().parent();
    bool holderGoes = headHolder && headHolder != &t && headHolder->IsChildOf(t) &&
                      !HoldsBone(*headHolder, skeleton);
    if (holderGoes) {
        headHolder->gameObject().SetActive(false);
        engine::Destroy(&headHolder->gameObject());
    }
    std::vector<SkinnedMeshRenderer*> remove = {base};
    for (SkinnedMeshRenderer* part : parts)
        if (std::find(remove.begin(), remove.end(), part) == remove.end()) remove.push_back(part);
    for (SkinnedMeshRenderer* part : remove)
        if (!(holderGoes && part->transform().IsChildOf(*headHolder))) RemovePart(*part, skeleton);

    t.setPosition(keptPosition);
    return true;
}
