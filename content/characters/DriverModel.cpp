/*
 * Builds a driver from boxes hung on a small skeleton, with a painted atlas to colour them. One
 * table of rest offsets drives everything: the bone objects are created from it and the boxes are
 * placed in model space from its sums, so mesh and bones agree at the moment of binding. A second
 * set of shared values, the texture regions, ties the boxes' coordinates to the painter.
 * BuildDriverModel needs a fixed order: bones first, then the parts bound to them while they stand
 * at rest, then the components that merge, animate and watch the result.
 */
#include "content/characters/DriverModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/anim/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/menus/CharacterAssembler.h"
#include "game/menus/CharacterGait.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace content {
namespace {

// Rest offsets of the bones from their parents, for a driver 1.8 m tall facing +Z.
struct BoneRest {
    const char* name;
    int parent;
    Vec3 offset;
};
constexpr BoneRest kBones[] = {
    {"Hips", -1, {0, 0.98f, 0}},         {"Spine", 0, {0, 0.12f, 0}},
    {"Chest", 1, {0, 0.22f, 0}},         {"Neck", 2, {0, 0.20f, 0}},
    {"Head", 3, {0, 0.08f, 0}},          {"UpperArmL", 2, {-0.21f, 0.14f, 0}},
    {"LowerArmL", 5, {0, -0.29f, 0}},    {"HandL", 6, {0, -0.26f, 0}},
    {"UpperArmR", 2, {0.21f, 0.14f, 0}}, {"LowerArmR", 8, {0, -0.29f, 0}},
    {"HandR", 9, {0, -0.26f, 0}},        {"UpperLegL", 0, {-0.1f, -0.04f, 0}},
    {"LowerLegL", 11, {0, -0.44f, 0}},   {"FootL", 12, {0, -0.42f, 0}},
    {"UpperLegR", 0, {0.1f, -0.04f, 0}}, {"LowerLegR", 14, {0, -0.44f, 0}},
    {"FootR", 15, {0, -0.42f, 0}},
};
constexpr int kBoneCount = int(std::size(kBones));
// The values are indices into kBones, so both lists must keep the same order; a bone inserted in
// one alone would shift all that follow it onto the wrong offsets.
enum Bone {
    kHips,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kUpperArmL,
    kLowerArmL,
    kHandL,
    kUpperArmR,
    kLowerArmR,
    kHandR,
    kUpperLegL,
    kLowerLegL,
    kFootL,
    kUpperLegR,
    kLowerLegR,
    kFootR
};

// Sums offsets from the bone up to the root, whose parent of -1 ends the loop. HandL, for example,
// comes out at x = -0.21 and y = 1.46 - 0.29 - 0.26 = 0.91.
Vec3 RestPosition(int bone) {
    Vec3 p;
    for (int b = bone; b >= 0; b = kBones[b].parent) p += kBones[b].offset;
    return p;
}

// A rectangle of a part's own texture space (0..1 each way; the assembly moves it
// into the skin or the clothes half of the atlas).
struct UvRect {
    // Lower left corner, then upper right; v runs upwards.
    float u0, v0, u1, v1;
};
// Regions of the part textures, shared by the mesh layout and the atlas painter.
constexpr UvRect kSkin{0.02f, 0.02f, 0.98f, 0.48f};
// Equal to kShirtFront on purpose of layout: the same numbers name different pixels, because the
// skin and clothes parts live in different halves of the atlas.
constexpr UvRect kFace{0.0f, 0.5f, 0.5f, 1.0f};
constexpr UvRect kHeadSide{0.5f, 0.5f, 0.75f, 1.0f};
// Inset by 0.02 from the area that DriverAtlas paints with hair (0.75 to 1), so sampling at the
// edge of the region still meets hair colour. kShoes and kShirt keep the same kind of margin.
constexpr UvRect kHair{0.77f, 0.52f, 0.98f, 0.98f};
constexpr UvRect kTrousers{0.02f, 0.02f, 0.73f, 0.48f};
constexpr UvRect kShoes{0.77f, 0.02f, 0.98f, 0.48f};
constexpr UvRect kShirtFront{0.0f, 0.5f, 0.5f, 1.0f};
constexpr UvRect kShirt{0.52f, 0.52f, 0.98f, 0.98f};

// Everything that differs between the two drivers apart from the overall scale; the skeleton is
// the same for both.
struct Look {
    Color skin, hair, shirt, stripe, trousers, shoes, lips;
    // 1 leaves the torso as designed. It narrows the chest fully but the waist by only a tenth of
    // the difference: at 0.86 the waist factor is 0.9 + 0.086 = 0.986.
    float shoulders;  // torso width factor
    bool longHair;
};
Look LookOf(bool man) {
    if (man)
        return {{0.86f, 0.66f, 0.5f, 1},
                {0.2f, 0.13f, 0.08f, 1},
                {0.16f, 0.36f, 0.78f, 1},
                {0.95f, 0.95f, 0.95f, 1},
                {0.17f, 0.19f, 0.27f, 1},
                {0.12f, 0.1f, 0.09f, 1},
                {0.62f, 0.36f, 0.32f, 1},
                1.0f,
                false};
    return {{0.94f, 0.77f, 0.64f, 1},
            {0.42f, 0.2f, 0.08f, 1},
            {0.82f, 0.2f, 0.32f, 1},
            {0.98f, 0.9f, 0.3f, 1},
            {0.26f, 0.2f, 0.36f, 1},
            {0.93f, 0.93f, 0.95f, 1},
            {0.78f, 0.22f, 0.3f, 1},
            0.86f,
            true};
}

// One part's mesh and weights as they are being built, with the bones it uses in the
// order it lists them (its own order, not the skeleton's).
struct PartBuilder {
    engine::MeshDataPtr mesh = std::make_shared<engine::MeshData>();
    // One entry per vertex, in the order of mesh->positions; the two must grow together.
    std::vector<engine::BoneWeight> weights;
    std::vector<int> bones;  // skeleton indices

    // Returns the bone's place in this part's own list, adding it on first use. These places are
    // what the vertices store, so the renderer must be given its bones in exactly this order, as
    // addPart does.
    int local(int skeletonBone) {
        auto it = std::find(bones.begin(), bones.end(), skeletonBone);
        if (it != bones.end()) return int(it - bones.begin());
        bones.push_back(skeletonBone);
        return int(bones.size()) - 1;
    }

    // A box from `bottom` to `top` (centre points) with half widths x and z at each end,
    // following `bone`; with `joint` set, its top corners share their weight with it.
    void Box(Vec3 bottom, Vec3 top, Vec2 halfBottom, Vec2 halfTop, int bone,
             const std::array<UvRect, 6>& faces, int joint = -1) {
        // The corner number is a set of bits: 1 means +x, 2 means +z, 4 means the `top` end.
        // Corner 6 is therefore -x, +z, top. The face table and the weight test below both rely on
        // this.
        Vec3 c[8];
        for (int i = 0; i < 8; ++i) {
            bool up = i & 4;
            Vec2 h = up ? halfTop : halfBottom;
            Vec3 base = up ? top : bottom;
            // The second component of a half size is a depth, so h.y goes to z.
            c[i] = base + Vec3{(i & 1) ? h.x : -h.x, 0, (i & 2) ? h.y : -h.y};
        }
        // Faces: front (+Z), back, right (+X), left, top, bottom; corners counter-clockwise
        // seen from outside, starting bottom left, so u runs across and v runs up.
        const int quads[6][4] = {{3, 2, 6, 7}, {0, 1, 5, 4}, {1, 3, 7, 5},
                                 {2, 0, 4, 6}, {6, 7, 5, 4}, {0, 1, 3, 2}};
        // Without a joint, `shared` stays -1 and no second bone enters the list.
        int own = local(bone), shared = joint >= 0 ? local(joint) : -1;
        auto& tris = mesh->submeshes[0];
        for (int f = 0; f < 6; ++f) {
            // Each face gets four vertices of its own, 24 to a box, because neighbouring faces
            // differ in normal and texture region. `first` is where this face starts, since
            // earlier boxes already fill the same mesh.
            auto first = std::uint32_t(mesh->positions.size());
            Vec3 a = c[quads[f][0]], b = c[quads[f][1]], d = c[quads[f][3]];
            // Taken from two edges of the face, so it follows the slope of a tapered side.
            Vec3 n = Cross(d - a, b - a).normalized();
            const UvRect& r = faces[f];
            const Vec2 uv[4] = {{r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}, {r.u0, r.v1}};
            for (int k = 0; k < 4; ++k) {
                int corner = quads[f][k];
                mesh->positions.push_back(c[corner]);
                mesh->normals.push_back(n);
                mesh->uvs.push_back(uv[k]);
                engine::BoneWeight w;
                w.boneIndex = {own, 0, 0, 0};
                w.weight = {1, 0, 0, 0};
                // Only the corners at the `top` end are blended. The shin passes the knee as its
                // top and the thigh as its joint, so its knee end goes 0.6 with the shin and 0.4
                // with the thigh while the ankle end stays rigid. The weights must add up to 1.
                if (shared >= 0 && (corner & 4)) {
                    w.boneIndex = {own, shared, 0, 0};
                    w.weight = {0.6f, 0.4f, 0, 0};
                }
                weights.push_back(w);
            }
            // Two triangles on the diagonal from the first to the third corner.
            tris.insert(tris.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    void Box(Vec3 bottom, Vec3 top, Vec2 half, int bone, UvRect all, int joint = -1) {
        Box(bottom, top, half, half, bone, {all, all, all, all, all, all}, joint);
    }
};

// Model space position of a bone at rest, moved by `shift`. Since the rest pose has no rotations,
// the shift is along the model's own axes.
Vec3 At(int bone, Vec3 shift = {}) {
    return RestPosition(bone) + shift;
}

void BuildSkin(PartBuilder& p, const Look& look) {
    // From y = 1.50 to 1.62: it starts inside the shirt, whose top is at 1.52, and ends inside the
    // head, which begins at 1.60, so no gap shows at either end.
    p.Box(At(kNeck, {0, -0.02f, 0}), At(kHead, {0, 0.02f, 0}), {0.045f, 0.045f}, kNeck, kSkin);
    for (int side = 0; side < 2; ++side) {
        int lower = side ? kLowerArmR : kLowerArmL, hand = side ? kHandR : kHandL;
        int upper = side ? kUpperArmR : kUpperArmL;
        // Narrow shoulders pull the arm boxes slightly inwards while the bones stay put: 0.86
        // gives a factor of 0.9902. BuildClothes uses the same formula for the sleeves, and the
        // two must change together or the forearm leaves its sleeve.
        float x = RestPosition(lower).x * (0.93f + 0.07f * look.shoulders);
        // At y = 1.17 + 0.02 = 1.19, the height where the sleeve ends too.
        Vec3 elbow{x, RestPosition(lower).y + 0.02f, 0};
        Vec3 wrist{x, RestPosition(hand).y, 0};
        p.Box(elbow, wrist, {0.042f, 0.045f}, {0.036f, 0.038f}, lower,
              {kSkin, kSkin, kSkin, kSkin, kSkin, kSkin}, upper);
        p.Box(wrist, wrist + Vec3{0, -0.14f, 0.01f}, {0.035f, 0.022f}, {0.03f, 0.018f}, hand,
              {kSkin, kSkin, kSkin, kSkin, kSkin, kSkin});
    }
}

void BuildHead(PartBuilder& p, const Look& look) {
    // The chin is set 0.01 forward of the crown and is narrower, which slopes the face slightly.
    Vec3 chin = At(kHead, {0, 0.0f, 0.01f});
    Vec3 crown = At(kHead, {0, 0.25f, 0.0f});
    // Face in front, hair on top and at the back, skin and hair on the sides.
    p.Box(chin, crown, {0.085f, 0.1f}, {0.105f, 0.12f}, kHead,
          {kFace, kHair, kHeadSide, kHeadSide, kHair, kSkin});
    // A cap of hair over the crown.
    p.Box(crown + Vec3{0, -0.03f, -0.01f}, crown + Vec3{0, 0.035f, -0.01f}, {0.112f, 0.128f},
          {0.09f, 0.1f}, kHead, {kHair, kHair, kHair, kHair, kHair, kHair});
    // Both boxes follow the head bone alone, so the hair swings rigidly with it. DriverAtlas reads
    // the same flag to bring the hair lower on the sides of the head.
    if (look.longHair) {
        // Hair down to the shoulders at the back, and a ponytail.
        p.Box(At(kHead, {0, -0.02f, -0.1f}), crown + Vec3{0, -0.02f, -0.1f}, {0.11f, 0.035f},
              {0.11f, 0.035f}, kHead, {kHair, kHair, kHair, kHair, kHair, kHair});
        p.Box(At(kHead, {0, -0.12f, -0.15f}), At(kHead, {0, 0.14f, -0.16f}), {0.04f, 0.035f},
              {0.055f, 0.045f}, kHead, {kHair, kHair, kHair, kHair, kHair, kHair});
    }
}

// Fills two parts in one pass. Each builder keeps its own bone list, so the shirt and the trousers
// can be bound as separate renderers.
void BuildClothes(PartBuilder& shirt, PartBuilder& uniform, const Look& look) {
    float w = look.shoulders;
    const std::array<UvRect, 6> torso = {kShirtFront, kShirt, kShirt, kShirt, kShirt, kShirt};
    // The lower torso ends at 1.10 + 0.1 = 1.20, exactly where the chest box begins at 1.32 -
    // 0.12. Moving one of these edges opens a gap at the waist or makes the boxes overlap.
    shirt.Box(At(kSpine, {0, -0.14f, 0}), At(kSpine, {0, 0.1f, 0}),
              {0.16f * (0.9f + 0.1f * w), 0.1f}, {0.165f * w, 0.105f}, kSpine, torso);
    shirt.Box(At(kChest, {0, -0.12f, 0}), At(kChest, {0, 0.2f, 0}), {0.17f * w, 0.11f},
              {0.205f * w, 0.1f}, kChest, torso);
    for (int side = 0; side < 2; ++side) {
        int upper = side ? kUpperArmR : kUpperArmL, lower = side ? kLowerArmR : kLowerArmL;
        float x = RestPosition(upper).x * (0.93f + 0.07f * w);
        shirt.Box({x, RestPosition(upper).y + 0.04f, 0}, {x, RestPosition(lower).y + 0.02f, 0},
                  {0.06f, 0.06f}, {0.05f, 0.052f}, upper,
                  {kShirt, kShirt, kShirt, kShirt, kShirt, kShirt}, kChest);
    }
    const std::array<UvRect, 6> legs = {kTrousers, kTrousers, kTrousers,
                                        kTrousers, kTrousers, kTrousers};
    // Reaches up to y = 1.05 while the shirt comes down to 0.96, so the waist stays covered when
    // hips and spine turn against each other.
    uniform.Box(At(kHips, {0, -0.1f, 0}), At(kHips, {0, 0.07f, 0}), {0.17f, 0.1f},
                {0.16f * (0.9f + 0.1f * w), 0.1f}, kHips, legs);
    for (int side = 0; side < 2; ++side) {
        int upper = side ? kUpperLegR : kUpperLegL, lower = side ? kLowerLegR : kLowerLegL;
        int foot = side ? kFootR : kFootL;
        Vec3 hip = At(upper), knee = At(lower), ankle = At(foot);
        // The thigh spans 0.48 to 0.96 and the shin 0.10 to 0.52. The overlap of 0.04 at the knee
        // and the upper end buried in the hips keep the leg closed.
        uniform.Box(knee + Vec3{0, -0.02f, 0}, hip + Vec3{0, 0.02f, 0}, {0.062f, 0.068f},
                    {0.078f, 0.082f}, upper, legs);
        uniform.Box(ankle + Vec3{0, 0.02f, 0}, knee + Vec3{0, 0.02f, 0}, {0.05f, 0.055f},
                    {0.06f, 0.065f}, lower, legs, upper);
        // The sole lies at 0.08 - 0.08 = 0, the model's ground level. The forward shift puts more
        // of the shoe before the ankle than behind it.
        uniform.Box(ankle + Vec3{0, -0.08f, 0.04f}, ankle + Vec3{0, 0.01f, 0.03f}, {0.055f, 0.12f},
                    {0.05f, 0.09f}, foot, {kShoes, kShoes, kShoes, kShoes, kShoes, kShoes});
    }
}

// Paints `r` of a part texture into the atlas half (`clothes` = right half).
void FillRect(engine::Texture2D& atlas, UvRect r, bool clothes, Color c) {
    // The width serves for both axes, so the atlas must be square. Across, u is halved and the
    // clothes half starts at 0.5: with 256 pixels, u = 0.75 in clothes lands on column (0.375 +
    // 0.5) * 256 = 224.
    int size = atlas.width();
    auto px = [&](float u) { return int(std::lround((u * 0.5f + (clothes ? 0.5f : 0)) * size)); };
    auto py = [&](float v) { return int(std::lround(v * size)); };
    // The upper edges are left out, so rectangles that share an edge neither overlap nor leave a
    // seam. One that rounds to no width or height paints nothing.
    for (int y = py(r.v0); y < py(r.v1); ++y)
        for (int x = px(r.u0); x < px(r.u1); ++x) atlas.SetPixel(x, y, c);
}
// Within region `r`, the sub-rectangle (fractions of it).
UvRect Within(UvRect r, float u0, float v0, float u1, float v1) {
    // For kFace, a v of 0.84 becomes 0.5 + 0.5 * 0.84 = 0.92.
    float w = r.u1 - r.u0, h = r.v1 - r.v0;
    return {r.u0 + w * u0, r.v0 + h * v0, r.u0 + w * u1, r.v0 + h * v1};
}

// Each driver kind gets one material, made on first request and kept for the life of the program.
// All models of that kind share it, so a change to it shows on all of them.
engine::MaterialPtr AtlasMaterial(bool man) {
    static std::map<bool, engine::MaterialPtr> cache;
    auto& m = cache[man];
    if (!m) {
        m = engine::Material::Create();
        m->name = man ? "DriverManAtlas" : "DriverWomanAtlas";
        m->setMainTexture(DriverAtlas(man));
    }
    return m;
}

}  // namespace

// Built once. The paths name the animation tracks in DriverClips, so they must match the object
// hierarchy that BuildDriverModel creates from the same table.
const std::vector<DriverBone>& DriverSkeleton() {
    static const std::vector<DriverBone> bones = [] {
        std::vector<DriverBone> out;
        for (const BoneRest& b : kBones) {
            // Extends the parent's finished path: Chest becomes "Hips/Spine/Chest".
            std::string path = b.parent >= 0 ? out[std::size_t(b.parent)].path + "/" + b.name
                                             : std::string(b.name);
            out.push_back({b.name, path, b.parent, b.offset});
        }
        return out;
    }();
    return bones;
}

// Paints a new texture at each call; AtlasMaterial is what keeps one for reuse. Later fills cover
// earlier ones, so the order runs from base colours to details.
engine::Texture2DPtr DriverAtlas(bool man) {
    const Look look = LookOf(man);
    auto atlas = engine::Texture2D::Create(256, 256);
    atlas->Fill(look.skin);
    // Skin half: plain skin below, the face, the sides of the head, the hair.
    Color brow{look.hair.r * 0.8f, look.hair.g * 0.8f, look.hair.b * 0.8f, 1};
    FillRect(*atlas, Within(kFace, 0, 0.84f, 1, 1), false, look.hair);  // fringe
    // Left edges of the two eyes. Each is 0.22 wide, so they cover 0.18 to 0.40 and 0.60 to 0.82,
    // mirrored about the middle of the face. Brow, white and iris follow, the iris last because it
    // lies on the white.
    for (float x : {0.18f, 0.6f}) {
        FillRect(*atlas, Within(kFace, x, 0.68f, x + 0.22f, 0.72f), false, brow);
        FillRect(*atlas, Within(kFace, x + 0.04f, 0.56f, x + 0.18f, 0.64f), false,
                 {0.97f, 0.97f, 0.97f, 1});
        FillRect(*atlas, Within(kFace, x + 0.08f, 0.56f, x + 0.15f, 0.63f), false,
                 {0.18f, 0.24f, 0.32f, 1});
    }
    FillRect(*atlas, Within(kFace, 0.44f, 0.38f, 0.56f, 0.5f), false,
             {look.skin.r * 0.88f, look.skin.g * 0.82f, look.skin.b * 0.8f, 1});  // nose
    FillRect(*atlas, Within(kFace, 0.32f, 0.22f, 0.68f, 0.28f), false, look.lips);
    // Short hair covers the top 45% of the side, and the next fill brings part of it down to 0.3;
    // long hair starts already at 0.2.
    FillRect(*atlas, Within(kHeadSide, 0, look.longHair ? 0.2f : 0.55f, 1, 1), false, look.hair);
    FillRect(*atlas, Within(kHeadSide, look.longHair ? 0 : 0.6f, 0.3f, 1, 1), false, look.hair);
    FillRect(*atlas, {0.75f, 0.5f, 1, 1}, false, look.hair);
    // Clothes half: trousers and shoes, the shirt with a stripe across the chest.
    FillRect(*atlas, {0, 0, 0.75f, 0.5f}, true, look.trousers);
    FillRect(*atlas, {0.75f, 0, 1, 0.5f}, true, look.shoes);
    FillRect(*atlas, {0, 0.5f, 1, 1}, true, look.shirt);
    FillRect(*atlas, Within(kShirtFront, 0, 0.62f, 1, 0.72f), true, look.stripe);
    FillRect(*atlas, Within(kShirtFront, 0.42f, 0.9f, 0.58f, 1), true, look.skin);  // collar
    atlas->Apply();
    return atlas;
}

GameObject* BuildDriverModel(bool man, engine::Transform& parent) {
    const Look look = LookOf(man);
    GameObject* model = GameObject::Create("Model", &parent);
    // Scaling the model object shrinks bones and meshes together, so one skeleton and one set of
    // clips serve both drivers. It is set before binding, so the bound pose includes it.
    if (!man) model->transform().setLocalScale({0.95f, 0.95f, 0.95f});

    // The skeleton.
    std::vector<engine::Transform*> bones;
    for (const BoneRest& b : kBones) {
        engine::Transform* under =
            b.parent >= 0 ? bones[std::size_t(b.parent)] : &model->transform();
        GameObject* bone = GameObject::Create(b.name, under);
        bone->transform().setLocalPosition(b.offset);
        bones.push_back(&bone->transform());
    }

    // Makes one renderer under `holder`. A null part stands for the skeleton's own renderer, with
    // an empty mesh and all the bones.
    auto addPart = [&](const char* name, engine::Transform& holder, PartBuilder* part) {
        GameObject* go = GameObject::Create(name, &holder);
        auto* smr = go->AddComponent<engine::SkinnedMeshRenderer>();
        std::vector<engine::Transform*> own;
        if (part) {
            ++part->mesh->version;
            smr->sharedMesh = part->mesh;
            smr->boneWeights = part->weights;
            // Same order as the part's local indices; sorting or filtering here would attach
            // vertices to the wrong bones.
            for (int b : part->bones) own.push_back(bones[std::size_t(b)]);
        } else {
            own = bones;  // the skeleton, in its own order
            smr->sharedMesh = std::make_shared<engine::MeshData>();
        }
        smr->SetBones(own);
        // Must run after SetBones and while the bones still stand at rest, because the vertices
        // were laid out around RestPosition.
        smr->BindCurrentPose();
        smr->materials = {AtlasMaterial(man)};
    };
    PartBuilder skin, head, shirt, uniform;
    BuildSkin(skin, look);
    BuildHead(head, look);
    BuildClothes(shirt, uniform, look);
    addPart("base", model->transform(), nullptr);
    addPart("body", model->transform(), &skin);
    GameObject* heads = GameObject::Create("Heads", &model->transform());
    addPart("cabeca", heads->transform(), &head);
    addPart("uniform", model->transform(), &uniform);
    addPart("shirt", model->transform(), &shirt);

    model->AddComponent<CharacterAssembler>()->atlas = AtlasMaterial(man);
    auto* animation = model->AddComponent<engine::Animation>();
    // Nothing plays before the assembly: it merges the parts as they were bound.
    for (const auto& clip : DriverClips()) animation->AddClip(clip);
    // The gait watches the parent object, which is what moves through the world; the model only
    // sits under it.
    model->AddComponent<CharacterGait>()->body = &parent.gameObject();
    return model;
}

}  // namespace content
