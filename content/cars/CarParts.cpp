/*
 * Holds the rim and spoiler models as tables of a name and a build function, and makes each mesh
 * the first time its number is asked for. RimMesh and SpoilerMesh both go through `shared`, which
 * checks the number, runs the table's build function once and keeps the result until the program
 * ends. Rims are drawn through RimFace as flat layers at rising depths; spoilers are put together
 * from boxes by AddBox.
 */
#include "content/cars/CarParts.h"

#include <array>
#include <cmath>
#include <functional>

#include "content/cars/CarMeshes.h"

namespace content {

using engine::Color;
using engine::MeshData;
using engine::MeshDataPtr;
using engine::Vec2;
using engine::Vec3;

namespace {

// Rim pieces are flat shapes on planes x = depth, seen from +X; a point of the
// face is given by its angle (0 at +Z, growing towards +Y) and radius.
class RimFace {
public:
    // The mesh is borrowed and must outlive the face; RimMesh makes a face for one build only.
    explicit RimFace(MeshData& mesh) : m_(mesh) {}

    Vec3 at(float angle, float radius, float depth) const {
        return {depth, std::sin(angle) * radius, std::cos(angle) * radius};
    }
    // A triangle facing +X whatever order its corners come in.
    void triangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
        Vec3 n = engine::Cross(b - a, c - a);
        // The engine is left-handed: a face seen from +X has its cross product along -X.
        if (n.x > 0) std::swap(b, c);
        auto base = static_cast<std::uint32_t>(m_.positions.size());
        for (Vec3 p : {a, b, c}) {
            m_.positions.push_back(p);
            m_.normals.push_back({1, 0, 0});
            // Maps y and z from -1..1 to 0..1, so a point at radius 0.74 on the +Z side gets u =
            // 0.87.
            m_.uvs.push_back({p.z * 0.5f + 0.5f, p.y * 0.5f + 0.5f});
            m_.colors.push_back(color);
        }
        m_.submeshes[0].insert(m_.submeshes[0].end(), {base, base + 1, base + 2});
    }
    // The corners must run round the outline in order, in either direction, because the shape is
    // split along a to c. Each triangle then fixes its own winding.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
        triangle(a, b, c, color);
        triangle(a, c, d, color);
    }
    // An annulus (a disc when inner is 0) in `segments` pieces.
    void ring(float inner, float outer, float depth, Color color, int segments = 20) {
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * engine::kPi * i / segments, a1 = 2 * engine::kPi * (i + 1) / segments;
            if (inner <= 0) {
                triangle({depth, 0, 0}, at(a0, outer, depth), at(a1, outer, depth), color);
            } else {
                quad(at(a0, inner, depth), at(a0, outer, depth), at(a1, outer, depth),
                     at(a1, inner, depth), color);
            }
        }
    }
    // A straight spoke from r0 to r1 along `angle`, w0 and w1 half as wide as it is at each end.
    void spoke(float angle, float r0, float r1, float w0, float w1, float depth, Color color) {
        // `across` is `along` turned a quarter: at angle 0 the spoke runs along +Z and its width
        // lies along Y. With r0 = 0.1 and w0 = 0.11 the inner corners are at z 0.1, y -0.11 and
        // +0.11.
        Vec3 along{0, std::sin(angle), std::cos(angle)};
        Vec3 across{0, std::cos(angle), -std::sin(angle)};
        Vec3 base{depth, 0, 0};
        quad(base + along * r0 - across * w0, base + along * r1 - across * w1,
             base + along * r1 + across * w1, base + along * r0 + across * w0, color);
    }
    // A blade that turns by `sweep` radians on its way out.
    void blade(float angle, float sweep, float r0, float r1, float width, float depth,
               Color color) {
        // The curve is made of four straight pieces; a sweep of 0.6 turns 0.15 radians in each.
        constexpr int kSteps = 4;
        for (int i = 0; i < kSteps; ++i) {
            float t0 = float(i) / kSteps, t1 = float(i + 1) / kSteps;
            float ra = r0 + (r1 - r0) * t0, rb = r0 + (r1 - r0) * t1;
            float aa = angle + sweep * t0, ab = angle + sweep * t1;
            // `width` is half the blade's width, like w0 and w1 of a spoke. For 0.05 the half
            // angle falls from 0.3125 at radius 0.16 to about 0.074 at 0.68. Both radii must be
            // above 0, as they divide here.
            float ha = width / ra, hb = width / rb;  // the same width in angle at each radius
            quad(at(aa - ha, ra, depth), at(ab - hb, rb, depth), at(ab + hb, rb, depth),
                 at(aa + ha, ra, depth), color);
        }
    }

private:
    MeshData& m_;
};

constexpr Color kBarrel{0.12f, 0.12f, 0.13f};
constexpr Color kMetal{0.92f, 0.92f, 0.94f};
constexpr Color kHub{0.55f, 0.55f, 0.58f};
// The outer edge of the barrel and of each lip; the spokes and blades end inside it.
constexpr float kRimRadius = 0.74f;

// Every model starts from the dark barrel behind the spokes and ends with a hub.
void rimBase(RimFace& f) {
    // The barrel lies at depth 0, the lip at 0.03, spokes and blades at 0.035 to 0.04 and the hub
    // at 0.05. Separate depths keep layers that overlap from fighting for the same pixels.
    f.ring(0, kRimRadius, 0.0f, kBarrel);
}
// Spokes and blades start at a smaller radius than their model's hub, so the hub in front hides
// where they begin.
void hub(RimFace& f, float radius) {
    f.ring(0, radius, 0.05f, kHub, 12);
}
void lip(RimFace& f, float inner) {
    // Spokes and blades run 0.01 to 0.02 past `inner`, which leaves no gap between them and the
    // lip.
    f.ring(inner, kRimRadius, 0.03f, kMetal, 28);
}

using RimBuild = void (*)(RimFace&);
struct RimModel {
    const char* name;
    RimBuild build;
};

// The position in the table is the model number, so reordering entries changes which rim a number
// gives. An entry short of kRimModelCount would compile and leave a null name and build function
// at the end.
const std::array<RimModel, kRimModelCount> kRims{{
    {"CLASSIC",
     [](RimFace& f) {
         lip(f, 0.64f);
         for (int i = 0; i < 5; ++i)
             f.spoke(2 * engine::kPi * i / 5, 0.1f, 0.66f, 0.11f, 0.07f, 0.04f, kMetal);
         hub(f, 0.16f);
     }},
    {"MESH",
     [](RimFace& f) {
         lip(f, 0.66f);
         for (int i = 0; i < 12; ++i) {
             float a = 2 * engine::kPi * i / 12;
             // The two spokes of a step stand 0.7 radians apart while steps are about 0.52 apart,
             // so neighbouring steps interleave. Close to the hub such spokes overlap, and the two
             // depths keep them out of one plane.
             f.spoke(a + 0.35f, 0.12f, 0.67f, 0.02f, 0.02f, 0.035f, kMetal);
             f.spoke(a - 0.35f, 0.12f, 0.67f, 0.02f, 0.02f, 0.04f, kMetal);
         }
         hub(f, 0.14f);
     }},
    {"DEEP DISH",
     [](RimFace& f) {
         lip(f, 0.5f);
         for (int i = 0; i < 8; ++i)
             f.spoke(2 * engine::kPi * i / 8, 0.2f, 0.52f, 0.05f, 0.05f, 0.04f, kMetal);
         hub(f, 0.24f);
     }},
    {"TURBINE",
     [](RimFace& f) {
         lip(f, 0.67f);
         // Blades start about 0.7 radians apart and turn by 0.6, so each ends just short of the
         // angle where the next one starts.
         for (int i = 0; i < 9; ++i)
             f.blade(2 * engine::kPi * i / 9, 0.6f, 0.16f, 0.68f, 0.05f, 0.04f, kMetal);
         hub(f, 0.17f);
     }},
    {"STAR",
     [](RimFace& f) {
         lip(f, 0.62f);
         for (int i = 0; i < 3; ++i)
             f.spoke(2 * engine::kPi * i / 3, 0.05f, 0.64f, 0.2f, 0.3f, 0.04f, kMetal);
         hub(f, 0.12f);
     }},
    {"SPLIT SIX",
     [](RimFace& f) {
         lip(f, 0.65f);
         for (int i = 0; i < 6; ++i) {
             float a = 2 * engine::kPi * i / 6;
             // The pair is 0.18 radians apart: about 0.027 at radius 0.15, where the two overlap,
             // and about 0.12 at 0.66, where they stand clear of each other. The split therefore
             // opens towards the lip.
             f.spoke(a - 0.09f, 0.15f, 0.66f, 0.03f, 0.025f, 0.04f, kMetal);
             f.spoke(a + 0.09f, 0.15f, 0.66f, 0.03f, 0.025f, 0.04f, kMetal);
         }
         hub(f, 0.17f);
     }},
}};

// Spoiler pieces: boxes in the mount's frame (x across the car, y up from the
// body's top, z along the car with the tail at about -0.25).
constexpr Color kCarbon{0.08f, 0.08f, 0.09f};
constexpr Color kStripe{0.85f, 0.12f, 0.1f};
constexpr Color kPlate{0.75f, 0.75f, 0.78f};

void box(MeshData& m, Vec3 center, Vec3 size, Color color) {
    AddBox(m, center, size, color, 0);
}
// Posts stand on y = 0, so their centre is at half the height. In GT WING they reach 0.42, just
// into the wing, whose underside is at 0.415.
void struts(MeshData& m, float height, float apart, float z) {
    for (float side : {-1.0f, 1.0f})
        box(m, {side * apart, height * 0.5f, z}, {0.05f, height, 0.1f}, kCarbon);
}
void endPlates(MeshData& m, float halfWidth, float y, float height, float depth) {
    for (float side : {-1.0f, 1.0f})
        box(m, {side * halfWidth, y, -0.02f}, {0.03f, height, depth}, kPlate);
}

using SpoilerBuild = std::function<void(MeshData&)>;
struct SpoilerModel {
    const char* name;
    SpoilerBuild build;
};

// Indexed by model number like kRims. NONE adds no boxes, so its mesh is empty but not null; null
// is kept for numbers outside the table.
const std::array<SpoilerModel, kSpoilerModelCount> kSpoilers{{
    {"NONE", [](MeshData&) {}},
    {"DUCKTAIL",
     [](MeshData& m) {
         box(m, {0, 0.03f, -0.02f}, {1.62f, 0.06f, 0.3f}, kCarbon);
         box(m, {0, 0.08f, -0.15f}, {1.62f, 0.06f, 0.06f}, kStripe);
     }},
    {"LOW WING",
     [](MeshData& m) {
         struts(m, 0.2f, 0.45f, 0.0f);
         box(m, {0, 0.22f, 0}, {1.5f, 0.05f, 0.3f}, kCarbon);
     }},
    {"GT WING",
     [](MeshData& m) {
         struts(m, 0.42f, 0.5f, 0.02f);
         box(m, {0, 0.44f, -0.02f}, {1.84f, 0.05f, 0.4f}, kCarbon);
         // Ends flush with the wing's rear edge at z -0.22, and its base at 0.46 sinks 0.005 into
         // the wing's top.
         box(m, {0, 0.475f, -0.2f}, {1.84f, 0.03f, 0.04f}, kStripe);
         endPlates(m, 0.93f, 0.42f, 0.22f, 0.46f);
     }},
    {"SWAN NECK",
     [](MeshData& m) {
         // The posts come up behind the wing and hold it from above.
         for (float side : {-1.0f, 1.0f}) {
             box(m, {side * 0.4f, 0.25f, 0.1f}, {0.05f, 0.5f, 0.08f}, kPlate);
             // The arm's underside, 0.475, rests on the top of the wing, 0.45 + 0.025.
             box(m, {side * 0.4f, 0.5f, 0.0f}, {0.05f, 0.05f, 0.22f}, kPlate);
         }
         box(m, {0, 0.45f, -0.05f}, {1.7f, 0.05f, 0.36f}, kStripe);
     }},
    {"DOUBLE DECK",
     [](MeshData& m) {
         // One pair of posts carries both decks: it passes through the lower one and ends at the
         // upper one's underside, 0.42 - 0.02.
         struts(m, 0.4f, 0.55f, 0.0f);
         box(m, {0, 0.24f, 0}, {1.7f, 0.04f, 0.3f}, kCarbon);
         box(m, {0, 0.42f, -0.05f}, {1.7f, 0.04f, 0.3f}, kCarbon);
         endPlates(m, 0.86f, 0.33f, 0.3f, 0.42f);
     }},
    {"RALLY",
     [](MeshData& m) {
         box(m, {0, 0.16f, 0.05f}, {0.08f, 0.32f, 0.12f}, kCarbon);
         box(m, {0, 0.33f, -0.05f}, {1.76f, 0.04f, 0.55f}, kPlate);
         endPlates(m, 0.89f, 0.3f, 0.26f, 0.6f);
         box(m, {0, 0.36f, -0.05f}, {0.3f, 0.03f, 0.55f}, kStripe);
     }},
}};

template <class Model, std::size_t N, class Make>
MeshDataPtr shared(const std::array<Model, N>& models, int model, Make make) {
    // One array for each instantiation. Each caller passes its own lambda type, so rims and
    // spoilers could not mix even if their tables were equally long.
    static std::array<MeshDataPtr, N> built;
    if (model < 0 || model >= int(N)) return nullptr;
    auto& mesh = built[std::size_t(model)];
    // Only the first request builds; later ones get the same pointer, so an edit by one user would
    // show for all.
    if (!mesh) {
        mesh = std::make_shared<MeshData>();
        make(*mesh, models[std::size_t(model)]);
        ++mesh->version;
    }
    return mesh;
}

}  // namespace

// A number outside the table gives an empty string, not null, so the result can be printed
// unchecked.
const char* RimModelName(int model) {
    return model >= 0 && model < kRimModelCount ? kRims[std::size_t(model)].name : "";
}

const char* SpoilerModelName(int model) {
    return model >= 0 && model < kSpoilerModelCount ? kSpoilers[std::size_t(model)].name : "";
}

// Null for a number outside the table. The barrel is added here, so a table entry supplies only
// the lip, the spokes or blades, and the hub.
MeshDataPtr RimMesh(int model) {
    return shared(kRims, model, [](MeshData& m, const RimModel& rim) {
        RimFace face(m);
        rimBase(face);
        rim.build(face);
    });
}

MeshDataPtr SpoilerMesh(int model) {
    return shared(kSpoilers, model,
                  [](MeshData& m, const SpoilerModel& spoiler) { spoiler.build(m); });
}

}  // namespace content
