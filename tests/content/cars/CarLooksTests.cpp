// The cars' looks: the mounts the garage and the spawner use, a body texture
// that paints where it is painted, silhouettes of their own, lamps and the
// level of detail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/cars/CarBodyMesh.h"
#include "content/cars/CarDetail.h"
#include "content/cars/CarLamps.h"
#include "content/cars/CarMeshes.h"
#include "content/cars/CarParts.h"
#include "content/cars/CarSpec.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureResources.h"
#include "tests/content/cars/CarTestWorld.h"

using namespace engine;

namespace {

struct NamedSpec {
    std::string resource;
    content::CarSpec spec;
};

std::vector<NamedSpec> AllCars() {
    std::vector<NamedSpec> out;
    for (int i = 0; i < content::kPlayerCarCount; ++i)
        out.push_back({"car" + std::to_string(i), content::PlayerCarSpec(i)});
    for (int i = 0; i < content::kTrafficCarCount; ++i)
        out.push_back({"traffic" + std::to_string(i), content::TrafficCarSpec(i)});
    for (int i = 0; i < content::kParkedCarCount; ++i)
        out.push_back({"parked" + std::to_string(i), content::ParkedCarSpec(i)});
    return out;
}

// The painted triangles of a body in texture space, with their area in the world.
struct UvTriangle {
    Vec2 a, b, c;
    float worldArea;
};

std::vector<UvTriangle> PaintTriangles(const MeshData& m) {
    std::vector<UvTriangle> out;
    const auto& idx = m.submeshes[content::kPaintSubmesh];
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec3 p0 = m.positions[idx[i]], p1 = m.positions[idx[i + 1]], p2 = m.positions[idx[i + 2]];
        out.push_back({m.uvs[idx[i]], m.uvs[idx[i + 1]], m.uvs[idx[i + 2]],
                       Cross(p1 - p0, p2 - p0).length() * 0.5f});
    }
    return out;
}

float UvArea(const UvTriangle& t) {
    return std::fabs((t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y)) * 0.5f;
}

bool Inside(const UvTriangle& t, Vec2 p) {
    auto side = [](Vec2 a, Vec2 b, Vec2 q) {
        return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    };
    float d0 = side(t.a, t.b, p), d1 = side(t.b, t.c, p), d2 = side(t.c, t.a, p);
    // Strictly inside: triangles that only share an edge do not both claim a point on it.
    const float e = 1e-7f;
    return (d0 > e && d1 > e && d2 > e) || (d0 < -e && d1 < -e && d2 < -e);
}

// The share of the painted texture claimed by more than one triangle.
float OverlapShare(const std::vector<UvTriangle>& tris) {
    constexpr int kGrid = 384;
    std::vector<std::uint8_t> claims(kGrid * kGrid, 0);
    for (const UvTriangle& t : tris) {
        int x0 = std::max(0, int(std::min({t.a.x, t.b.x, t.c.x}) * kGrid));
        int x1 = std::min(kGrid - 1, int(std::max({t.a.x, t.b.x, t.c.x}) * kGrid));
        int y0 = std::max(0, int(std::min({t.a.y, t.b.y, t.c.y}) * kGrid));
        int y1 = std::min(kGrid - 1, int(std::max({t.a.y, t.b.y, t.c.y}) * kGrid));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (Inside(t, {(x + 0.5f) / kGrid, (y + 0.5f) / kGrid}))
                    claims[std::size_t(y) * kGrid + x] =
                        std::uint8_t(std::min(2, claims[std::size_t(y) * kGrid + x] + 1));
    }
    int used = 0, twice = 0;
    for (std::uint8_t c : claims) used += c > 0, twice += c > 1;
    return used ? float(twice) / float(used) : 1.0f;
}

// The top of the drawn body along its length: the highest point in each of
// `n` slices from tail to nose (m above the wheel centres).
std::vector<float> SideProfile(const MeshData& m, int n) {
    float zMin = 1e9f, zMax = -1e9f;
    for (Vec3 p : m.positions) zMin = std::min(zMin, p.z), zMax = std::max(zMax, p.z);
    std::vector<float> top(std::size_t(n), -1e9f);
    for (Vec3 p : m.positions) {
        int k = std::clamp(int((p.z - zMin) / (zMax - zMin) * n), 0, n - 1);
        top[std::size_t(k)] = std::max(top[std::size_t(k)], p.y);
    }
    return top;
}

// The highest point of a mesh straight above (x, z): a vertical line through its triangles.
float TopOf(const MeshData& m, float x, float z) {
    float top = -1e9f;
    for (const auto& idx : m.submeshes)
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            Vec3 a = m.positions[idx[i]], b = m.positions[idx[i + 1]], c = m.positions[idx[i + 2]];
            // Barycentric coordinates of (x, z) in the triangle's plan.
            float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            if (std::fabs(d) < 1e-9f) continue;
            float l0 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
            float l1 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            float l2 = 1 - l0 - l1;
            if (l0 < 0 || l1 < 0 || l2 < 0) continue;
            top = std::max(top, l0 * a.y + l1 * b.y + l2 * c.y);
        }
    return top;
}

}  // namespace

class CarLooksTest : public testing_support::CarTestWorld {};

// What the garage (rims, spoilers, paint) and the spawner (the painting) look
// up by name must be on every car, in the garage's wheel order.
TEST_F(CarLooksTest, EveryCarHasTheMountsTheGarageAndTheSpawnerUse) {
    for (const NamedSpec& car : AllCars()) {
        GameObject* go = world().Instantiate(car.resource, {0, 1, 0}, {});
        ASSERT_NE(go, nullptr) << car.resource;
        Transform* wheels = go->transform().Find("CAR_WHEELS");
        ASSERT_NE(wheels, nullptr) << car.resource;
        const char* order[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
        ASSERT_EQ(wheels->childCount(), 4) << car.resource;
        for (int k = 0; k < 4; ++k) {
            Transform* wheel = wheels->GetChild(k);
            EXPECT_EQ(wheel->gameObject().name(), order[k]) << car.resource;
            ASSERT_GE(wheel->childCount(), 1) << car.resource;
            auto* rim = wheel->GetChild(0)->gameObject().GetComponent<MeshFilter>();
            EXPECT_TRUE(rim && rim->mesh) << car.resource << " wheel " << k << " has no rim";
            EXPECT_TRUE(wheel->GetChild(0)->gameObject().GetComponent<MeshRenderer>());
        }
        Transform* spoiler = go->transform().Find("SPOILER");
        ASSERT_NE(spoiler, nullptr) << car.resource;
        EXPECT_NE(spoiler->gameObject().GetComponent<MeshFilter>(), nullptr) << car.resource;
        // The mount stands on the body: on the top surface right under it, neither
        // floating over the boot lid nor sunk into the glass.
        MeshDataPtr shape = content::SharedBodyMesh(car.spec);
        Vec3 at = spoiler->localPosition();
        float top = TopOf(*shape, at.x, at.z);
        EXPECT_NEAR(at.y, top, 0.06f) << car.resource << ": the spoiler mount is off the body";
        auto* body =
            go->transform().Find("Chassis/body")->gameObject().GetComponent<MeshRenderer>();
        ASSERT_TRUE(body && !body->materials.empty() && body->materials[0]) << car.resource;
        TexturePtr paint = body->materials[0]->mainTexture();
        EXPECT_TRUE(paint) << car.resource << ": the body's slot 0 takes the painting";
        engine::DestroyImmediate(go);
    }
    // The factory texture the spawner and the painter's restore fall back to is
    // the very one the car leaves the factory in.
    for (int i = 0; i <= 15; ++i) {
        GameObject* go = world().Instantiate("car" + std::to_string(i), {0, 1, 0}, {});
        auto* body =
            go->transform().Find("Chassis/body")->gameObject().GetComponent<MeshRenderer>();
        EXPECT_EQ(body->materials[0]->mainTexture(),
                  TextureResources::Load("scar" + std::to_string(i)))
            << "car " << i;
        engine::DestroyImmediate(go);
    }
}

// A painting lands on the body where the brush touched it: no two faces share
// a place on the texture, and a metre of body takes about as much texture
// anywhere, so a stroke is not stretched on one panel and squashed on another.
TEST_F(CarLooksTest, PaintedFacesHaveTheirOwnPlaceOnTheTextureAtAnEvenScale) {
    std::set<const MeshData*> seen;
    for (const NamedSpec& car : AllCars())
        for (content::BodyDetail detail :
             {content::BodyDetail::Full, content::BodyDetail::Coarse, content::BodyDetail::Far}) {
            MeshDataPtr mesh = content::SharedBodyMesh(car.spec, detail);
            if (!seen.insert(mesh.get()).second) continue;
            std::vector<UvTriangle> tris = PaintTriangles(*mesh);
            ASSERT_GT(tris.size(), 20u) << car.resource;
            for (const UvTriangle& t : tris)
                for (Vec2 uv : {t.a, t.b, t.c})
                    ASSERT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1)
                        << car.resource << ": " << uv.x << "," << uv.y;
            EXPECT_LT(OverlapShare(tris), 0.002f) << car.resource;
            // Texture per square metre on the larger faces, against the body's median.
            std::vector<float> density;
            for (const UvTriangle& t : tris)
                if (t.worldArea > 0.02f) density.push_back(UvArea(t) / t.worldArea);
            std::sort(density.begin(), density.end());
            float median = density[density.size() / 2];
            float lo = density[density.size() / 20], hi = density[density.size() * 19 / 20];
            EXPECT_GT(lo, median / 3.5f) << car.resource;
            EXPECT_LT(hi, median * 3.5f) << car.resource;
        }
}

// Styles are shapes, not labels: bodies of one size but another style stand
// apart in their side view, and so do player cars that share a style.
TEST_F(CarLooksTest, EachStyleAndEachCarHasASilhouetteOfItsOwn) {
    std::vector<NamedSpec> cars;
    std::set<content::BodyStyle> styles;
    for (int i = 0; i < content::kParkedCarCount; ++i) {
        content::CarSpec s = content::ParkedCarSpec(i);
        if (s.bodySize == content::ParkedCarSpec(0).bodySize && styles.insert(s.style).second)
            cars.push_back({"parked" + std::to_string(i), s});
    }
    ASSERT_GE(cars.size(), 3u) << "street cars of one size in several styles";
    for (int i = 0; i < content::kPlayerCarCount; ++i)
        cars.push_back({"car" + std::to_string(i), content::PlayerCarSpec(i)});
    std::vector<std::vector<float>> profiles;
    for (const NamedSpec& c : cars)
        profiles.push_back(SideProfile(*content::BuildBodyMesh(c.spec), 24));
    for (std::size_t a = 0; a < cars.size(); ++a)
        for (std::size_t b = a + 1; b < cars.size(); ++b) {
            float most = 0;
            for (std::size_t k = 0; k < profiles[a].size(); ++k)
                most = std::max(most, std::fabs(profiles[a][k] - profiles[b][k]));
            float lengths = std::fabs(cars[a].spec.bodySize.z - cars[b].spec.bodySize.z);
            EXPECT_TRUE(most > 0.04f || lengths > 0.15f)
                << cars[a].resource << " and " << cars[b].resource << " look alike";
        }
}

TEST_F(CarLooksTest, TailLampsLightUpWhileBrakingAndAWreckStaysBurnt) {
    auto* car = Spawn("car1");
    ASSERT_NE(car, nullptr);
    auto* body = car->transform().Find("Chassis/body")->gameObject().GetComponent<MeshRenderer>();
    auto tail = [&] { return body->materials[content::kTailLampSubmesh]; };
    struct Step {
        float brake, handbrake;
        bool lit;
    } steps[] = {{0, 0, false}, {1, 0, true}, {0, 0, false}, {0, 1, true}, {0.02f, 0, false}};
    for (const Step& s : steps) {
        car->brakeInput = s.brake;
        car->handbrakeInput = s.handbrake;
        RunFrames(1);
        EXPECT_EQ(tail(), s.lit ? content::CarLamps::BrakeLampMaterial()
                                : content::CarLamps::TailLampMaterial())
            << "brake " << s.brake << ", handbrake " << s.handbrake;
    }
    auto burnt = Material::Create(Color(0.1f, 0.1f, 0.1f));
    body->materials[content::kTailLampSubmesh] = burnt;
    car->brakeInput = 1;
    RunFrames(1);
    EXPECT_EQ(tail(), burnt);
}

TEST_F(CarLooksTest, FarCarsDrawCoarseThenWithoutWheelsAndComeBackInFullWithTheirOwnRims) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->setTag("MainCamera");
    eye->AddComponent<Camera>();
    GameObject* go = world().Instantiate("car2", {0, 1, 0}, {});
    auto* detail = go->GetComponent<content::CarDetail>();
    ASSERT_NE(detail, nullptr);
    auto* body = go->transform().Find("Chassis/body")->gameObject().GetComponent<MeshFilter>();
    auto* rim =
        go->transform().Find("CAR_WHEELS/FrontLeft/Rim")->gameObject().GetComponent<MeshFilter>();
    auto* tyre =
        go->transform().Find("CAR_WHEELS/FrontLeft")->gameObject().GetComponent<MeshFilter>();
    const MeshDataPtr full = body->mesh;
    // The garage put another rim model on.
    auto otherRim = content::RimMesh(1);
    rim->mesh = otherRim;
    using Level = content::CarDetail::Level;
    struct Step {
        float distance;
        Level level;
    } steps[] = {{10, Level::Full},
                 {detail->coarseFrom + 1, Level::Coarse},
                 {detail->coarseFrom - 1, Level::Coarse},  // inside the margin: stays
                 {detail->coarseFrom - detail->hysteresis - 1, Level::Full},
                 {detail->farFrom + 1, Level::Far},
                 {detail->farFrom - 1, Level::Far},  // inside the margin: stays
                 {detail->farFrom - detail->hysteresis - 1, Level::Coarse},
                 {detail->hiddenFrom + 1, Level::Hidden},
                 {detail->hiddenFrom - 1, Level::Hidden},
                 {detail->farFrom + 1, Level::Far},
                 {20, Level::Full}};
    for (const Step& s : steps) {
        eye->transform().setPosition({0, 1, -s.distance});
        RunFrames(1);
        EXPECT_EQ(detail->level(), s.level) << "at " << s.distance << " m";
        auto* renderer =
            go->transform().Find("Chassis/body")->gameObject().GetComponent<MeshRenderer>();
        EXPECT_EQ(renderer->enabled(), s.level != Level::Hidden);
        if (s.level == Level::Full) {
            EXPECT_EQ(body->mesh, full);
            EXPECT_EQ(rim->mesh, otherRim) << "the rim model survives the trip";
        } else if (s.level == Level::Coarse) {
            EXPECT_NE(body->mesh, full);
            EXPECT_LT(body->mesh->triangleCount(), full->triangleCount() / 2);
            EXPECT_EQ(rim->mesh, nullptr) << "far rims are not drawn";
            EXPECT_NE(tyre->mesh, nullptr);
        } else if (s.level == Level::Far) {
            EXPECT_LT(body->mesh->triangleCount(), full->triangleCount() / 3);
            EXPECT_EQ(tyre->mesh, nullptr) << "the farthest cars are drawn without wheels";
            EXPECT_EQ(rim->mesh, nullptr);
        }
    }
}
