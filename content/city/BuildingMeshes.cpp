// Buildings by style (window bands on towers and offices, gable roofs on
// houses, sawtooth roofs on factories), plain boxes for far away, and the
// landmarks each district is known by.
#include <algorithm>
#include <cmath>

#include "content/city/CityMeshParts.h"

namespace city {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// Scales each channel separately and caps it at 1; alpha is set to 1 whatever the input had. The
// tower glass uses 0.55, 0.65, 0.8, which darkens the wall colour and shifts it towards blue.
Color Tint(Color c, float r, float g, float b) {
    return {std::min(1.0f, c.r * r), std::min(1.0f, c.g * g), std::min(1.0f, c.b * b), 1};
}

// Four walls in horizontal bands: a solid strip, then a window strip, per floor.
void BandedWalls(MeshBuilder& b, Vec3 foot, Vec3 size, float yaw, Color wall, Color glass,
                 float floor, float solidShare) {
    // Yaw 0 faces +Z with +X on the right; the landmarks use the same convention.
    const float r = yaw * engine::kDeg2Rad;
    const Vec3 fwd{std::sin(r), 0, std::cos(r)}, right{std::cos(r), 0, -std::sin(r)};
    // Between 1 and 12 bands, which limits the walls to 4 * 12 * 2 = 96 quads however tall the
    // building is. The band height is then worked out again so the bands fill the wall exactly: 90
    // m at 3.6 m a floor would be 25, becomes 12, and each band is 7.5 m.
    int floors = std::max(1, std::min(12, int(size.y / floor)));
    float fh = size.y / float(floors);
    // Each wall's outward normal and the direction along its width. The table below pairs with it
    // row by row: the distance from the centre to the wall, then half the wall's width.
    const Vec3 faces[4][2] = {{fwd, right}, {-fwd, right}, {right, fwd}, {-right, fwd}};
    const float halves[4][2] = {{size.z / 2, size.x / 2},
                                {size.z / 2, size.x / 2},
                                {size.x / 2, size.z / 2},
                                {size.x / 2, size.z / 2}};
    for (int f = 0; f < 4; ++f) {
        Vec3 n = faces[f][0], u = faces[f][1];
        Vec3 centre = foot + n * halves[f][0];
        float hu = halves[f][1];
        // The two side walls are a little darker than the front and back, which makes the corners
        // stand out.
        Color w = (f >= 2) ? Darker(wall, 0.88f) : wall, g = (f >= 2) ? Darker(glass, 0.9f) : glass;
        for (int k = 0; k < floors; ++k) {
            // The solid strip runs from y0 to y1 and the glass from y1 to y2. With a band of 4 m
            // and a share of 0.65, that is 2.6 m of wall under 1.4 m of window.
            float y0 = fh * float(k), y1 = y0 + fh * solidShare, y2 = y0 + fh;
            Vec3 a = centre - u * hu, c = centre + u * hu;
            b.Quad(a + Vec3{0, y0, 0}, c + Vec3{0, y0, 0}, c + Vec3{0, y1, 0}, a + Vec3{0, y1, 0},
                   n, w);
            b.Quad(a + Vec3{0, y1, 0}, c + Vec3{0, y1, 0}, c + Vec3{0, y2, 0}, a + Vec3{0, y2, 0},
                   n, g);
        }
    }
}

// Draws the detailed building into `near` and a single box into `far`. The style picks the
// details; a style with no branch of its own still gets a plain box in its colour.
void Building(MeshBuilder& near, MeshBuilder& far, const BuildingData& bd) {
    const Box& box = bd.box;
    // The box is given by its centre, while walls, doors and signs are placed from the ground,
    // hence the half height taken off.
    const Vec3 foot{box.center.x, box.center.y - box.size.y / 2, box.center.z};
    const Vec3 top{box.center.x, box.center.y + box.size.y / 2, box.center.z};
    const Color c = bd.color;
    const std::string& st = bd.style;
    Color roof = Darker(c, 0.7f);
    if (st == "tower" || st == "office") {
        Color glass = st == "tower" ? Tint(c, 0.55f, 0.65f, 0.8f) : Color{0.22f, 0.26f, 0.3f};
        BandedWalls(near, foot, box.size, box.yaw, c, glass, 3.6f, st == "tower" ? 0.3f : 0.45f);
        near.Flat(top.x - box.size.x / 2, top.z - box.size.z / 2, top.x + box.size.x / 2,
                  top.z + box.size.z / 2, top.y, roof);
        // A block 3 m high on the roof; raising its centre by 1.5 m makes it rest on the surface.
        near.Box(top + Vec3{box.size.x * 0.15f, 1.5f, -box.size.z * 0.1f},
                 {box.size.x * 0.35f, 3, box.size.z * 0.3f}, box.yaw, palette::kConcrete);
    } else if (st == "brick") {
        BandedWalls(near, foot, box.size, box.yaw, c, {0.18f, 0.15f, 0.14f}, 4.0f, 0.65f);
        near.Flat(top.x - box.size.x / 2, top.z - box.size.z / 2, top.x + box.size.x / 2,
                  top.z + box.size.z / 2, top.y, Darker(c, 0.6f));
    } else if (st == "house") {
        near.Box(box.center, box.size, box.yaw, c);
        static const Color roofs[] = {
            {0.62f, 0.25f, 0.18f}, {0.35f, 0.33f, 0.32f}, {0.5f, 0.32f, 0.2f}};
        // The colour comes from the position, so a house keeps its roof each time the city is
        // built. At x = 10, z = 20 the sum is 130, and 130 % 3 picks the second colour. Taking the
        // absolute value keeps the index from going negative.
        roof = roofs[int(std::fabs(box.center.x * 7 + box.center.z * 3)) % 3];
        near.Gable(top, box.size.x, box.size.z, 3, box.yaw + 90, roof, c);
        const float r = box.yaw * engine::kDeg2Rad;
        Vec3 fwd{std::sin(r), 0, std::cos(r)};
        // The door is centred 0.02 m outside the front wall and is 0.05 m thick, so its outer face
        // stands clear of the wall and does not flicker against it. Half its 2.2 m height lifts it
        // onto the ground.
        near.Box(foot + fwd * (box.size.z / 2 + 0.02f) + Vec3{0, 1.1f, 0}, {1.2f, 2.2f, 0.05f},
                 box.yaw, {0.35f, 0.22f, 0.15f});
    } else if (st == "factory") {
        near.Box(box.center, box.size, box.yaw, c);
        // A sawtooth roof across the shorter side.
        bool alongX = box.size.x >= box.size.z;
        // The teeth are lined up along the longer side, about one for every 12 m and at least two.
        // A 50 m side gives 4 teeth of 12.5 m.
        float span = alongX ? box.size.x : box.size.z;
        int teeth = std::max(2, int(span / 12));
        for (int k = 0; k < teeth; ++k) {
            // Middle of tooth k, measured from the centre of the roof: for 50 m and 4 teeth the
            // first is at -25 + 6.25 = -18.75.
            float u = -span / 2 + span * (float(k) + 0.5f) / float(teeth);
            float w = span / float(teeth);
            Vec3 at = top + (alongX ? Vec3{u, 0, 0} : Vec3{0, 0, u});
            near.Gable(at, alongX ? w : box.size.x, alongX ? box.size.z : w, 2.5f,
                       alongX ? 0.0f : 90.0f, {0.45f, 0.5f, 0.55f}, Darker(c, 0.9f));
        }
    } else {
        near.Box(box.center, box.size, box.yaw, c);
        if (st == "shop")
            near.Box(foot + Vec3{0, 3.2f, -box.size.z / 2 - 1}, {box.size.x * 0.9f, 0.3f, 2},
                     box.yaw, {0.8f, 0.2f, 0.15f});
        if (st == "warehouse")
            for (float u : {-0.25f, 0.25f})
                near.Box(foot + Vec3{box.size.x * u, 2.5f, -box.size.z / 2 - 0.02f}, {5, 5, 0.06f},
                         box.yaw, {0.35f, 0.4f, 0.45f});
    }
    // From far away a house shows mostly its roof, so the box takes the roof colour chosen in the
    // house branch above; the other styles keep the wall colour.
    far.Box(box.center, box.size, box.yaw, st == "house" ? roof : c);
}

// Stacks cylinders of alternating colour into one tapering column. `taper` is the top radius as a
// share of the bottom one, and `bands` must be at least 1. Band 0 has colour `a`, so an odd number
// of bands ends in the colour it began with.
void Bands(MeshBuilder& b, Vec3 base, float radius, float height, int bands, Color a, Color c,
           float taper) {
    float h = height / float(bands);
    for (int k = 0; k < bands; ++k) {
        float t0 = float(k) / float(bands), t1 = float(k + 1) / float(bands);
        // The radius shrinks linearly over the whole height. Passing r1 / r0 as each cylinder's
        // own taper makes its top match the next one's bottom. With a radius of 10, a taper of 0.7
        // and 6 bands, the first goes from 10 to 9.5.
        float r0 = radius * (1 - (1 - taper) * t0), r1 = radius * (1 - (1 - taper) * t1);
        b.Cylinder(base + Vec3{0, h * float(k), 0}, r0, h, 10, k % 2 ? c : a, k % 2 ? c : a,
                   r1 / r0);
    }
}

// Where a landmark stands and which way it faces, as its drawers read it.
struct LandmarkSite {
    // The drawers unpack these fields by position, so their order is part of the contract:
    // swapping yaw and r, both floats, would still compile and turn everything wrongly.
    Vec3 p;           // the foot
    float yaw;        // degrees
    float r;          // the same in radians
    Vec3 fwd, right;  // the facing and its right hand
    Vec3 f;           // the footprint's size
};

// Four shrinking tiers take 0.35 + 3 * 0.17 = 0.86 of the height, and the needle takes what is
// left. At 200 m the tiers end at 172 and the needle is 28 m. The plan is square and uses only the
// footprint's x size.
void Spire(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    Color glass{0.35f, 0.48f, 0.62f}, frame{0.75f, 0.78f, 0.8f};
    float y = 0, w = f.x;
    for (int tier = 0; tier < 4; ++tier) {
        float h = f.y * (tier == 0 ? 0.35f : 0.17f);
        BandedWalls(b, p + Vec3{0, y, 0}, {w, h, w}, yaw, frame, glass, 4.0f, 0.25f);
        y += h;
        b.Flat(p.x - w / 2, p.z - w / 2, p.x + w / 2, p.z + w / 2, p.y + y, frame);
        // Shrinks after the roof is laid, so the roof still has the width of the tier it closes.
        w *= 0.78f;
    }
    b.Cylinder(p + Vec3{0, y, 0}, 1.2f, f.y - y, 6, frame, frame, 0.1f);
}

// The heights are fixed, and only the plan follows the footprint: the body reaches 16 m, the drum
// 22 m and the dome 30 m.
void CityHall(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    Color stone{0.86f, 0.82f, 0.72f};
    b.Box(p + Vec3{0, 8, 0}, {f.x, 16, f.z}, yaw, stone);
    // Eight columns need seven gaps, starting 4 m in from each end. For a 50 m front they stand
    // from -21 to +21, 6 m apart.
    for (int i = 0; i < 8; ++i)
        b.Cylinder(p + fwd * (f.z / 2 + 3) + right * (-f.x / 2 + 4 + float(i) * (f.x - 8) / 7),
                   0.9f, 12, 8, stone, stone);
    // The slab spans 12 to 13 m, so it lies on the 12 m columns; its 7 m depth reaches 0.5 m back
    // into the wall.
    b.Box(p + fwd * (f.z / 2 + 3) + Vec3{0, 12.5f, 0}, {f.x, 1, 7}, yaw, stone);
    b.Cylinder(p + Vec3{0, 16, 0}, 11, 6, 12, stone, stone);
    b.Cylinder(p + Vec3{0, 22, 0}, 11, 8, 12, {0.4f, 0.58f, 0.5f}, {0.4f, 0.58f, 0.5f}, 0.35f);
}

void Chimney(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    Bands(b, p, f.x / 2, f.y, 7, {0.85f, 0.85f, 0.85f}, {0.75f, 0.2f, 0.15f}, 0.7f);
}

void Tank(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    b.Cylinder(p, f.x / 2, f.y, 16, {0.82f, 0.82f, 0.8f}, {0.7f, 0.7f, 0.68f});
    // The sloping lid adds 2 m above the footprint's height.
    b.Cylinder(p + Vec3{0, f.y, 0}, f.x / 2, 2, 16, {0.7f, 0.7f, 0.68f}, {0.7f, 0.7f, 0.68f}, 0.6f);
}

void Crane(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    Color yellow{0.95f, 0.75f, 0.15f};
    b.Box(p + Vec3{0, f.y / 2, 0}, {2.5f, f.y, 2.5f}, yaw, yellow);
    // The jib is 44 m long and centred 14 m ahead of the mast, so it runs from 8 m behind to 36 m
    // in front. The counterweight below sits over its rear end, and the jib's underside is level
    // with the mast's top.
    b.Box(p + Vec3{0, f.y + 1, 0} + fwd * 14, {2, 2, 44}, yaw, yellow);
    b.Box(p + Vec3{0, f.y + 1, 0} - fwd * 10, {4, 4, 6}, yaw, palette::kConcrete);
    b.Box(p + Vec3{0, f.y + 3.5f, 0}, {1, 5, 1}, yaw, yellow);
}

void Gantry(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    Color red{0.75f, 0.2f, 0.15f};
    // One leg at each corner, its centre 1 m inside the footprint. The legs are 0.7 of the height,
    // so their centres lie at 0.35.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.Box(p + right * (sx * (f.x / 2 - 1)) + fwd * (sz * (f.z / 2 - 1)) +
                      Vec3{0, f.y * 0.35f, 0},
                  {1.5f, f.y * 0.7f, 1.5f}, yaw, red);
    b.Box(p + Vec3{0, f.y * 0.72f, 0}, {f.x, 3, f.z}, yaw, red);
    // The boom is longer than the footprint and centred 14 m to the right: it sticks out 31 m on
    // that side and 3 m on the other.
    b.Box(p + Vec3{0, f.y * 0.8f, 0} + right * 14, {f.x + 34, 2, 3}, yaw, red);
    b.Box(p + Vec3{0, f.y * 0.9f, 0}, {6, 5, 6}, yaw, {0.9f, 0.9f, 0.88f});
}

// Shaft, lamp and cap take 0.85, 0.1 and 0.05 of the height, which adds up to the whole. The
// lamp's radius of 0.3 is less than the shaft's top radius of 0.375, which leaves a ledge around
// it.
void Lighthouse(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    Bands(b, p, f.x / 2, f.y * 0.85f, 6, {0.95f, 0.95f, 0.95f}, {0.8f, 0.15f, 0.12f}, 0.75f);
    b.Cylinder(p + Vec3{0, f.y * 0.85f, 0}, f.x * 0.3f, f.y * 0.1f, 8, {1.0f, 0.92f, 0.5f},
               {0.3f, 0.3f, 0.3f});
    b.Cylinder(p + Vec3{0, f.y * 0.95f, 0}, f.x * 0.34f, f.y * 0.05f, 8, {0.2f, 0.2f, 0.2f},
               {0.2f, 0.2f, 0.2f}, 0.1f);
}

// Built along the world axes, so the landmark's yaw has no effect here. Positions scale with the
// height, while the thickness of deck, cabin and roof is fixed in metres.
void Tower(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    Color steel{0.45f, 0.42f, 0.4f};
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.Box(p + Vec3{sx * (f.x / 2 - 0.6f), f.y * 0.42f, sz * (f.z / 2 - 0.6f)},
                  {0.8f, f.y * 0.84f, 0.8f}, 0, steel);
    b.Box(p + Vec3{0, f.y * 0.86f, 0}, {f.x + 2, 1, f.z + 2}, 0, {0.6f, 0.45f, 0.3f});
    b.Box(p + Vec3{0, f.y * 0.93f, 0}, {f.x, 2.5f, f.z}, 0, {0.55f, 0.6f, 0.65f});
    b.Prism(p + Vec3{0, f.y * 0.99f, 0},
            {{-f.x / 2 - 1, -f.z / 2 - 1},
             {f.x / 2 + 1, -f.z / 2 - 1},
             {f.x / 2 + 1, f.z / 2 + 1},
             {-f.x / 2 - 1, f.z / 2 + 1}},
            3, {0.55f, 0.25f, 0.2f}, {0.55f, 0.25f, 0.2f}, 0);
}

// Takes only the height from the footprint; the radius always goes from 1.6 m to 0.64 m.
void Mast(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    Bands(b, p, 1.6f, f.y, 8, {0.95f, 0.95f, 0.95f}, {0.85f, 0.15f, 0.12f}, 0.4f);
}

void Letters(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    // H I L L S in blocks, standing on the slope facing the city.
    const Color white{0.96f, 0.96f, 0.94f};
    const float cell = 4;
    // Each row must have the same 20 characters, because the column alone decides where a block
    // stands.
    const char* rows[5] = {"X X XXX X   X   XXXX", "X X  X  X   X   X   ", "XXX  X  X   X   XXXX",
                           "X X  X  X   X      X", "X X XXX XXX XXX XXXX"};
    // Row 0 is the top one, centred 4 * 4 + 2 = 18 m up, and row 4 stands on the ground. Columns
    // run from -38 to +38 m, so the word is centred on p. They are laid out against `right`,
    // because someone facing the sign sees the landmark's right hand on the left.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; rows[row][col]; ++col)
            if (rows[row][col] == 'X')
                b.Box(p - right * (-38 + float(col) * cell) +
                          Vec3{0, float(4 - row) * cell + cell / 2, 0},
                      {cell, cell, 1.5f}, yaw, white);
}

void Mesa(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    std::vector<Vec2> outline;
    for (int i = 0; i < 9; ++i) {
        float a = 2 * engine::kPi * float(i) / 9 + r;
        // Varies the radius between 0.35 and 0.5 of the footprint's size for an uneven outline. It
        // depends only on the index, so the shape is the same at every build.
        float rr = 0.5f * (0.85f + 0.15f * std::sin(float(i) * 2.7f));
        outline.push_back({std::cos(a) * f.x * rr, std::sin(a) * f.z * rr});
    }
    // Starts 1 m below the foot so that uneven ground leaves no gap under it, and is 1 m taller to
    // make up for that: its top is at 0.7 of the height.
    b.Prism(p + Vec3{0, -1, 0}, outline, f.y * 0.7f + 1, palette::kRedRock, {0.78f, 0.55f, 0.38f},
            0.82f);
    // 0.82 brings the outline to the size of the lower block's top, and 0.8 sets the upper block
    // back from that edge as a ledge. If the taper above changes, this 0.82 must follow.
    for (Vec2& v : outline) v = v * 0.82f * 0.8f;
    b.Prism(p + Vec3{0, f.y * 0.7f, 0}, outline, f.y * 0.3f, Darker(palette::kRedRock, 0.9f),
            {0.78f, 0.55f, 0.38f}, 0.85f);
}

void Stands(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    // Each tier is a full block from the ground, since its centre is at half its height: the tops
    // are at 2, 5.2, 8.4 and 11.6 m. A depth of 2.6 m at steps of 2.5 m makes neighbours overlap
    // slightly.
    for (int tier = 0; tier < 4; ++tier)
        b.Box(p + fwd * (float(tier) * 2.5f - 4) + Vec3{0, 1 + float(tier) * 1.6f, 0},
              {f.x, 2 + float(tier) * 3.2f, 2.6f}, yaw,
              tier % 2 ? Color{0.85f, 0.25f, 0.2f} : Color{0.3f, 0.4f, 0.75f});
    // Six posts over five gaps, the first and last on the ends of the stand.
    for (int i = 0; i < 6; ++i)
        b.Box(p + right * (-f.x / 2 + f.x * float(i) / 5) + Vec3{0, 9, 4}, {0.4f, 18, 0.4f}, yaw,
              palette::kMetal);
}

// All sizes are fixed, and neither footprint nor yaw is read: legs to 18 m, the tank to 26 m, its
// pointed lid to 29 m. The legs stand 3.5 m out on both axes, about 4.95 m from the middle, and so
// stay under the tank's 6 m radius.
void WaterTower(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.Box(p + Vec3{sx * 3.5f, 9, sz * 3.5f}, {0.7f, 18, 0.7f}, 0, palette::kMetal);
    b.Cylinder(p + Vec3{0, 18, 0}, 6, 8, 12, {0.6f, 0.75f, 0.8f}, {0.6f, 0.75f, 0.8f});
    b.Cylinder(p + Vec3{0, 26, 0}, 6, 3, 12, {0.5f, 0.55f, 0.6f}, {0.5f, 0.55f, 0.6f}, 0.1f);
}

void Church(MeshBuilder& b, const LandmarkSite& s) {
    const auto& [p, yaw, r, fwd, right, f] = s;
    Color wall{0.9f, 0.87f, 0.8f}, roof{0.5f, 0.25f, 0.2f};
    b.Box(p + Vec3{0, 6, -4}, {f.x * 0.8f, 12, f.z * 0.7f}, yaw, wall);
    b.Gable(p + Vec3{0, 12, -4}, f.x * 0.8f, f.z * 0.7f, 6, yaw, roof, wall);
    // The bell tower is 22 m high and the spire on it takes the rest, so the footprint must be
    // higher than 22 m.
    b.Box(p + fwd * (f.z / 2 - 5) + Vec3{0, 11, 0}, {7, 22, 7}, yaw, wall);
    b.Prism(p + fwd * (f.z / 2 - 5) + Vec3{0, 22, 0},
            {{-3.5f, -3.5f}, {3.5f, -3.5f}, {3.5f, 3.5f}, {-3.5f, 3.5f}}, f.y - 22, roof, roof, 0);
}

// Each landmark kind with its drawer; an unknown kind is a plain concrete block.
struct LandmarkKind {
    const char* kind;
    void (*draw)(MeshBuilder&, const LandmarkSite&);
};
// A new landmark needs a drawer with this signature and a row here; the names must be those used
// in the level data.
constexpr LandmarkKind kLandmarkKinds[] = {
    {"spire", Spire},
    {"cityhall", CityHall},
    {"chimney", Chimney},
    {"tank", Tank},
    {"crane", Crane},
    {"gantry", Gantry},
    {"lighthouse", Lighthouse},
    {"tower", Tower},
    {"mast", Mast},
    {"letters", Letters},
    {"mesa", Mesa},
    {"stands", Stands},
    {"watertower", WaterTower},
    {"church", Church},
};

// Works out the site once, so that the drawers share one reading of the pose. Only the turn about
// the vertical is used; any tilt in the rotation is ignored.
void Landmark(MeshBuilder& b, const LandmarkData& l) {
    const float yaw = l.pose.rotation.eulerAngles().y;
    const float r = yaw * engine::kDeg2Rad;
    const LandmarkSite site{.p = l.pose.position,
                            .yaw = yaw,
                            .r = r,
                            .fwd = {std::sin(r), 0, std::cos(r)},
                            .right = {std::cos(r), 0, -std::sin(r)},
                            .f = l.footprint.size};
    // The first matching row draws and leaves the function, so the block below is reached only by
    // an unknown kind.
    for (const LandmarkKind& kind : kLandmarkKinds)
        if (l.kind == kind.kind) return kind.draw(b, site);
    // Uses the footprint's centre rather than the foot, because Box is placed by its centre.
    b.Box(l.footprint.center, site.f, yaw, palette::kConcrete);
}

}  // namespace

// The chunk is chosen by the building's centre, so a building that crosses a chunk border still
// goes into one chunk as a whole, and its near and far versions use the same spot.
void AddBuildings(const LevelData& level, ChunkedMeshes& out) {
    for (const BuildingData& b : level.buildings)
        Building(out.Near("Buildings", b.box.center.x, b.box.center.z),
                 out.Far("Buildings", b.box.center.x, b.box.center.z), b);
}

// Landmarks are drawn once, through Both, with no simplified version of the kind Building makes
// for the distance.
void AddLandmarks(const LevelData& level, ChunkedMeshes& out) {
    for (const LandmarkData& l : level.landmarks)
        Landmark(out.Both("Landmarks", l.pose.position.x, l.pose.position.z), l);
}

}  // namespace city
