// The driver character: parts merged into one skinned mesh (texture coordinates
// into the atlas halves, weights onto the skeleton by bone name, the character
// kept where it stood), what a missing piece does, the garage's choice of
// driver and the gait's choice of cycle.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/characters/DriverModel.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/Config.h"
#include "game/menus/CharacterAssembler.h"
#include "game/menus/CharacterGait.h"
#include "game/menus/FollowTarget.h"
#include "game/menus/SelectCharacter.h"
#include "game/run/RunState.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::SkinnedMeshRenderer;
using engine::Vec2;
using engine::Vec3;

namespace {

// Checks how a driver's separate skinned parts become one mesh and how the finished driver is
// chosen and animated. The assembly tests use either the real driver models or a tiny hand-made
// character whose numbers can be followed by hand, and compare the merged mesh with the parts as
// they were before the frame that merges them. Vertices are matched by index, so the order of
// these names must stay the order in which the assembler appends the parts. The base is not
// listed: it gives the skeleton but no vertices. The garage and gait tests then set a choice or a
// movement, run frames and look at the result.
constexpr const char* kPartNames[] = {"body", "cabeca", "uniform", "shirt"};

bool Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    return engine::Distance(a, b) <= tol;
}

// What a part's vertices are before the assembly: where they stand in the world and the
// names of the bones each one follows, with their weights.
struct PartVertex {
    Vec3 world;
    std::map<std::string, float> bones;
};
// Takes the positions from the posed skin and looks each bone index up in the part's own list, so
// that the result no longer depends on how that part numbers its bones. It copies everything,
// which lets the description outlive the part. The part needs one weight entry per vertex.
std::vector<PartVertex> Describe(SkinnedMeshRenderer& part) {
    std::vector<PartVertex> out;
    const engine::MeshData& mesh = *part.Skin();
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        PartVertex pv{mesh.positions[v], {}};
        const engine::BoneWeight& w = part.boneWeights[v];
        // A vertex has four bone slots. Those with no weight are skipped, or their index would
        // name a bone the vertex does not follow; two slots on the same bone are added together.
        for (int k = 0; k < 4; ++k)
            if (w.weight[k] > 0)
                pv.bones[part.bones[std::size_t(w.boneIndex[k])]->name()] += w.weight[k];
        out.push_back(pv);
    }
    return out;
}

class CharacterTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RunState::Reset();
    }

    // A hand-made character: a two-bone skeleton ("Root", "Tip") and one triangle per part,
    // each listing the bones in its own order, with texture coordinates (0, 0), (1, 0.3),
    // (0.5, 1) and a vertex on each bone and one shared.
    GameObject* SmallCharacter(const std::vector<std::string>& partNames) {
        GameObject* self = GameObject::Create("Character");
        GameObject* root = GameObject::Create("Root", &self->transform());
        GameObject* tip = GameObject::Create("Tip", &root->transform());
        // Tip stands one unit above Root, and must be there before the parts are bound below.
        tip->transform().setLocalPosition({0, 1, 0});
        for (const std::string& name : partNames) {
            GameObject* go = GameObject::Create(name, &self->transform());
            auto* smr = go->AddComponent<SkinnedMeshRenderer>();
            auto mesh = std::make_shared<engine::MeshData>();
            mesh->positions = {{0, 0, 0}, {0.5f, 1, 0}, {0, 2, 0}};
            mesh->uvs = {{0, 0}, {1, 0.3f}, {0.5f, 1}};
            mesh->submeshes = {{0, 1, 2}};
            smr->sharedMesh = mesh;
            // Any name that contains "base" counts as the base, not just the exact word.
            bool isBase = name.find("base") != std::string::npos;
            // The base lists the skeleton in its order; the parts the other way round.
            smr->SetBones(
                isBase ? std::vector<engine::Transform*>{&root->transform(), &tip->transform()}
                       : std::vector<engine::Transform*>{&tip->transform(), &root->transform()});
            // The indices are written for the parts' order, where 0 is Tip and 1 is Root. The
            // shared vertex therefore follows Tip by 0.25 and Root by 0.75. The base gets the same
            // numbers with the opposite meaning, which does no harm as its vertices are not
            // merged.
            engine::BoneWeight onRoot, shared, onTip;
            onRoot.boneIndex = {1, 0, 0, 0};
            shared.boneIndex = {0, 1, 0, 0};
            shared.weight = {0.25f, 0.75f, 0, 0};
            onTip.boneIndex = {0, 0, 0, 0};
            smr->boneWeights = {onRoot, shared, onTip};
            // Binding records the bones' present places as the rest pose, so it has to follow
            // SetBones; until a bone moves, the triangle then keeps its shape.
            smr->BindCurrentPose();
        }
        return self;
    }
};

}  // namespace

// The real drivers, placed and turned off the origin: after the assembly one skinned
// mesh shows every part's vertex where it stood, following the bones it followed.
TEST_F(CharacterTest, TheDriversBecomeOneSkinnedMeshThatStandsWhereThePartsStood) {
    for (bool man : {true, false}) {
        GameObject* walker = GameObject::Create(man ? "Man" : "Woman");
        // Away from the origin and turned, local and world coordinates differ, so a merge that
        // mixes them up moves the vertices and fails the comparison.
        walker->transform().setPosition({12, 3, -7});
        walker->transform().setRotation(engine::Quat::Euler(0, 40, 0));
        GameObject* model = content::BuildDriverModel(man, walker->transform());
        std::vector<PartVertex> before;
        for (const char* part : kPartNames) {
            auto* smr = CharacterAssembler::FindByName(*model, part);
            ASSERT_NE(smr, nullptr) << part;
            // Collected before the first frame, because the assembly removes the parts. The
            // vertices of all four parts lie one after another, as they should in the merged mesh.
            for (const PartVertex& v : Describe(*smr)) before.push_back(v);
        }
        Vec3 stood = model->transform().position();
        // The mesh as assembled, before any cycle poses it.
        model->GetComponent<CharacterGait>()->setEnabled(false);
        // The capture has to exist before the frame, since the message is logged during the
        // assembly.
        engine::LogCapture log;
        Frame();
        EXPECT_TRUE(log.contains("Base mesh successfully loaded with 17 bones.")) << man;
        EXPECT_TRUE(Near(model->transform().position(), stood));
        auto* merged = model->GetComponent<SkinnedMeshRenderer>();
        ASSERT_NE(merged, nullptr);
        const engine::MeshData& skinned = *merged->Skin();
        // An equal count also shows that the base added no vertices of its own.
        ASSERT_EQ(skinned.positions.size(), before.size());
        for (std::size_t v = 0; v < before.size(); ++v) {
            ASSERT_TRUE(Near(skinned.positions[v], before[v].world, 1e-3f))
                << man << " vertex " << v;
            const engine::BoneWeight& w = merged->boneWeights[v];
            std::map<std::string, float> bones;
            for (int k = 0; k < 4; ++k)
                if (w.weight[k] > 0)
                    bones[merged->bones[std::size_t(w.boneIndex[k])]->name()] += w.weight[k];
            // The maps are compared exactly, without a tolerance: weights must be carried over
            // unchanged, and only the bone numbering may differ.
            ASSERT_EQ(bones, before[v].bones) << man << " vertex " << v;
        }
        // The parts are gone (their holder too); the skeleton stays.
        for (const char* part : {"base", "body", "Heads", "uniform", "shirt"})
            EXPECT_EQ(model->transform().Find(part), nullptr) << part;
        // The bones are looked up by their full path, so this also holds the nesting of the
        // skeleton in place.
        EXPECT_NE(model->transform().Find("Hips/Spine/Chest/Neck/Head"), nullptr);
        // Posed by a cycle, it moves with its bones.
        Vec3 handBefore = skinned.positions.back();
        // The gait was switched off above, so it does not replace this cycle with its own choice.
        model->GetComponent<engine::Animation>()->Play("run");
        RunFrames(8);
        EXPECT_FALSE(Near(merged->Skin()->positions.back(), handBefore, 1e-2f));
        // The model hangs under the walker and goes with it, leaving the world clear for the
        // second driver.
        engine::DestroyImmediate(walker);
    }
}

TEST_F(CharacterTest, SkinGoesOnTheLeftHalfOfTheAtlasAndClothesOnTheRight) {
    GameObject* self = SmallCharacter({"base", "body", "cabeca", "uniform", "shirt"});
    // A raw pointer could not tell whether the character was destroyed along with its parts; this
    // reference can.
    engine::Ref<GameObject> alive = self;
    self->AddComponent<CharacterAssembler>();
    Frame();
    // The head's holder here is the character itself, which stays.
    ASSERT_TRUE(alive);
    auto* merged = self->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(merged, nullptr);
    const std::vector<Vec2>& uv = merged->sharedMesh->uvs;
    // Four parts with three vertices each; the base is left out.
    ASSERT_EQ(uv.size(), 12u);
    struct Case {
        const char* part;
        Vec2 first, second, third;  // the three vertices' coordinates in the atlas
    };
    // Skin parts get u / 2 and clothes 0.5 + u / 2, while v stays as it is. The second vertex, (1,
    // 0.3), lands on (0.5, 0.3) for the body and on (1, 0.3) for the uniform.
    const Case cases[] = {
        {"body", {0, 0}, {0.5f, 0.3f}, {0.25f, 1}},
        {"cabeca", {0, 0}, {0.5f, 0.3f}, {0.25f, 1}},
        {"uniform", {0.5f, 0}, {1, 0.3f}, {0.75f, 1}},
        {"shirt", {0.5f, 0}, {1, 0.3f}, {0.75f, 1}},
    };
    // The table is in merge order, so part p owns the three coordinates from p * 3 on.
    for (std::size_t p = 0; p < std::size(cases); ++p) {
        const Case& c = cases[p];
        EXPECT_EQ(uv[p * 3], c.first) << c.part;
        EXPECT_EQ(uv[p * 3 + 1], c.second) << c.part;
        EXPECT_EQ(uv[p * 3 + 2], c.third) << c.part;
    }
}

TEST_F(CharacterTest, WeightsAreRemappedOntoTheSkeletonByBoneName) {
    GameObject* self = SmallCharacter({"base", "body", "cabeca", "uniform", "shirt"});
    self->AddComponent<CharacterAssembler>();
    Frame();
    auto* merged = self->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(merged, nullptr);
    // The merged mesh takes the base's bone order, Root as 0 and Tip as 1, and lists each bone
    // once although every part named them again.
    ASSERT_EQ(merged->bones.size(), 2u);
    EXPECT_EQ(merged->bones[0]->name(), "Root");
    EXPECT_EQ(merged->rootBone.get(), merged->bones[0].get());
    // Each part listed Tip first: its index 1 was Root, its 0 was Tip.
    for (std::size_t p = 0; p < 4; ++p) {
        const auto& w = merged->boneWeights;
        EXPECT_EQ(w[p * 3].boneIndex[0], 0) << p;
        // The shared vertex had Tip in slot 0 and Root in slot 1, indices 0 and 1. They become 1
        // and 0, but the slots keep their places, so 0.75 is still the second weight and still
        // belongs to Root.
        EXPECT_EQ(w[p * 3 + 1].boneIndex[0], 1) << p;
        EXPECT_EQ(w[p * 3 + 1].boneIndex[1], 0) << p;
        EXPECT_FLOAT_EQ(w[p * 3 + 1].weight[1], 0.75f) << p;
        EXPECT_EQ(w[p * 3 + 2].boneIndex[0], 1) << p;
    }
}

TEST_F(CharacterTest, PartsAreFoundByANameThatContainsThePartsNameFirstInChildOrder) {
    GameObject* self = SmallCharacter({"base", "Somebody_LOD0", "body", "cabeca"});
    // A deeper "shirt" after them, and one without a renderer before it.
    GameObject* holder = GameObject::Create("Clothes", &self->transform());
    // It matches by name but has nothing to merge, so the search has to pass over it and go on to
    // the next match.
    GameObject::Create("shirt (empty)", &holder->transform());
    GameObject* deep = GameObject::Create("Clothes_shirt", &holder->transform());
    deep->AddComponent<SkinnedMeshRenderer>();
    struct Case {
        const char* name;
        const char* found;  // nullptr: none
    };
    const Case cases[] = {
        {"body", "Somebody_LOD0"},
        {"shirt", "Clothes_shirt"},
        {"uniform", nullptr},
        {"Character", nullptr},  // the assembler's own object is not one of its parts
    };
    for (const Case& c : cases) {
        // "Somebody_LOD0" wins over the exact "body" because it is the earlier child: a part's
        // name is searched for as a substring, and a better match further on does not count.
        SkinnedMeshRenderer* smr = CharacterAssembler::FindByName(*self, c.name);
        if (!c.found)
            EXPECT_EQ(smr, nullptr) << c.name;
        else
            EXPECT_EQ(smr ? smr->gameObject().name() : "", c.found) << c.name;
    }
}

TEST_F(CharacterTest, AMissingPieceIsLoggedAndLeavesTheCharacterAsItWas) {
    struct Case {
        std::vector<std::string> parts;
        std::string error;
        std::function<void(GameObject&)> spoil;
    };
    const Case cases[] = {
        {{"body", "cabeca", "uniform", "shirt"}, "Base mesh is invalid.", nullptr},
        {{"base", "body", "cabeca", "uniform"}, "SkinnedMeshRenderer shirt not found.", nullptr},
        {{"base", "body", "cabeca", "uniform", "shirt"},
         "SkinnedMeshRenderer uniform uses the bone Elbow, which the base skeleton does not have.",
         [](GameObject& self) {
             auto* part = CharacterAssembler::FindByName(self, "uniform");
             GameObject* stray = GameObject::Create("Elbow", &self.transform());
             // No vertex is weighted to the Elbow. Listing a bone that the base lacks is enough
             // for the part to be refused.
             part->bones.push_back(&stray->transform().gameObject());
         }},
        {{"base", "body", "cabeca", "uniform", "shirt"},
         "SkinnedMeshRenderer cabeca has 2 bone weights for 3 vertices.",
         [](GameObject& self) {
             // One entry fewer leaves 2 weights for the triangle's 3 vertices.
             CharacterAssembler::FindByName(self, "cabeca")->boneWeights.pop_back();
         }},
    };
    for (const Case& c : cases) {
        GameObject* self = SmallCharacter(c.parts);
        // Off the origin, so that a failed assembly which left the character somewhere else would
        // be noticed.
        self->transform().setPosition({3, 0, 4});
        if (c.spoil) c.spoil(*self);
        // Counted after the spoiling, which may itself add a child: the Elbow case has Root, five
        // parts and the Elbow, seven in all.
        int children = self->transform().childCount();
        engine::LogCapture log;
        auto* assembler = self->AddComponent<CharacterAssembler>();
        Frame();
        EXPECT_TRUE(log.contains(c.error)) << c.error;
        EXPECT_EQ(self->GetComponent<SkinnedMeshRenderer>(), nullptr) << c.error;
        EXPECT_EQ(self->transform().childCount(), children) << c.error;
        EXPECT_TRUE(Near(self->transform().position(), {3, 0, 4})) << c.error;
        // A second attempt, called directly, reports failure too, as the fault in the parts is
        // still there.
        EXPECT_FALSE(assembler->ConstructCharacter());
        engine::DestroyImmediate(self);
    }
}

TEST_F(CharacterTest, TheGarageShowsTheChosenDriverWithTheCarTriggerAndShadow) {
    for (bool man : {true, false}) {
        Config::isMan = man;
        GameObject* him = GameObject::Create("Man");
        GameObject* her = GameObject::Create("Woman");
        him->transform().setPosition({1, 0, 2});
        her->transform().setPosition({-3, 0, 5});
        // Both drivers start hidden, so the one seen later was switched on by the selection.
        him->SetActive(false);
        her->SetActive(false);
        GameObject* trigger = GameObject::Create("CarCheck");
        // Far from both drivers: a trigger that was given a new parent but kept its world position
        // would fail the check for a zero local position.
        trigger->transform().setPosition({50, 0, 50});
        GameObject* shadow = GameObject::Create("Shadow");
        shadow->AddComponent<FollowTarget>()->keepHeight = true;
        shadow->SetActive(false);
        // The fields are filled in after the component is added, but before the frame in which it
        // makes its choice.
        auto* select = GameObject::Create("SelectCharacter")->AddComponent<SelectCharacter>();
        select->Man = him;
        select->Girl = her;
        select->checkCar = trigger;
        select->shadow = shadow;
        Frame();
        GameObject* chosen = man ? him : her;
        EXPECT_EQ(select->selected.get(), chosen);
        EXPECT_TRUE(chosen->activeSelf());
        EXPECT_FALSE((man ? her : him)->activeSelf());
        EXPECT_EQ(trigger->transform().parent(), &chosen->transform());
        EXPECT_TRUE(Near(trigger->transform().localPosition(), {}));
        EXPECT_TRUE(shadow->activeSelf());
        // The shadow has to keep following the chosen driver, not just be placed once, so he is
        // moved and one more frame is run.
        chosen->transform().setPosition({7, 0, 8});
        Frame();
        EXPECT_TRUE(Near(shadow->transform().position(), {7, 0, 8}));
        // The trigger is not in the list because it is now a child of the chosen driver and is
        // destroyed with him.
        for (GameObject* go : {him, her, shadow, &select->gameObject()})
            engine::DestroyImmediate(go);
    }
}

TEST_F(CharacterTest, TheGaitPicksTheCycleByGroundSpeed) {
    struct Case {
        float speed;  // m/s along the ground
        const char* clip;
        float pace;  // the cycle's play speed
    };
    // The play speed rises with the ground speed inside a cycle and drops again when the next one
    // takes over: 4 m/s is a walk at 2.4, while 7.5 m/s is a run at only 1.25.
    const Case cases[] = {
        {0, "idle", 1},
        {1.6f, "walk", 1},
        {4.0f, "walk", 2.4f},
        {7.5f, "run", 1.25f},
    };
    for (const Case& c : cases) {
        GameObject* walker = GameObject::Create("Woman");
        GameObject* model = content::BuildDriverModel(false, walker->transform());
        auto* anim = model->GetComponent<engine::Animation>();
        for (int frame = 0; frame < 60; ++frame) {
            // Only the walker's position changes and no speed is handed over, so the gait has to
            // work it out from the distance covered. A step of speed * kFrame in each frame gives
            // the speed in the table.
            walker->transform().setPosition(walker->transform().position() +
                                            Vec3{0, 0, c.speed * kFrame});
            Frame();
        }
        EXPECT_TRUE(anim->IsPlaying(c.clip)) << c.speed;
        EXPECT_NEAR(anim->speed, c.pace, 0.02f) << c.speed;
        engine::DestroyImmediate(walker);
    }
}
