#include "content/vehicles/CarDriver.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "content/cars/CarBodyMesh.h"
#include "content/cars/CarDetail.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/camera/playersInside.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

struct DriverLook {
    Color skin, hair, shirt, trousers;
    bool longHair;
};
// As the walking drivers are dressed.
const DriverLook kMan{{0.86f, 0.66f, 0.5f, 1},
                      {0.2f, 0.13f, 0.08f, 1},
                      {0.16f, 0.36f, 0.78f, 1},
                      {0.17f, 0.19f, 0.27f, 1},
                      false};
const DriverLook kWoman{{0.94f, 0.77f, 0.64f, 1},
                        {0.42f, 0.2f, 0.08f, 1},
                        {0.82f, 0.2f, 0.32f, 1},
                        {0.26f, 0.2f, 0.36f, 1},
                        true};

constexpr float kSeatedHeight = 0.86f;  // m from the pelvis's middle to the top of the head
// Ahead of the roof's middle and under the roof: farther forward or higher,
// the roof hides the head from the chase camera.
constexpr float kAheadOfRoofMiddle = 0.1f;  // m
constexpr float kHeadClearance = 0.12f;     // m

enum class Paint { Skin, Hair, Shirt, Trousers };
// Ellipsoids, local to the pelvis, facing +z; sizes are the full extents.
struct Part {
    const char* name;
    Vec3 at, size, angles;  // m, m, degrees
    Paint paint;
};
const Part kBody[] = {
    {"Pelvis", {0, 0, 0.02f}, {0.36f, 0.26f, 0.3f}, {}, Paint::Trousers},
    {"Chest", {0, 0.34f, -0.04f}, {0.38f, 0.52f, 0.26f}, {-8, 0, 0}, Paint::Shirt},
    {"Head", {0, 0.71f, -0.02f}, {0.22f, 0.27f, 0.24f}, {}, Paint::Skin},
    {"Hair", {0, 0.78f, -0.04f}, {0.24f, 0.15f, 0.26f}, {}, Paint::Hair},
    {"ThighL", {-0.1f, -0.02f, 0.25f}, {0.15f, 0.5f, 0.15f}, {-85, 0, 0}, Paint::Trousers},
    {"ThighR", {0.1f, -0.02f, 0.25f}, {0.15f, 0.5f, 0.15f}, {-85, 0, 0}, Paint::Trousers},
    // Both hands on the wheel.
    {"ArmL", {-0.2f, 0.42f, 0.2f}, {0.11f, 0.52f, 0.11f}, {-68, 0, 12}, Paint::Shirt},
    {"ArmR", {0.2f, 0.42f, 0.2f}, {0.11f, 0.52f, 0.11f}, {-68, 0, -12}, Paint::Shirt},
};
const Part kLongHair{"LongHair", {0, 0.6f, -0.12f}, {0.22f, 0.34f, 0.09f}, {}, Paint::Hair};

// A sphere of few faces, shared by every part: seen through a car's window a
// part is a few dozen pixels across.
engine::MeshDataPtr PartMesh() {
    static engine::MeshDataPtr mesh = engine::primitives::Sphere(12, 8);
    return mesh;
}

// One material a colour, shared by every seating: parts of one colour go out
// as one instanced draw.
engine::MaterialPtr PaintMaterial(Color c) {
    static std::vector<std::pair<Color, engine::MaterialPtr>> made;
    for (auto& [colour, material] : made)
        if (colour.r == c.r && colour.g == c.g && colour.b == c.b) return material;
    made.emplace_back(c, engine::Material::Create(c));
    return made.back().second;
}

GameObject* Figure(const char* name, const DriverLook& look, engine::Transform& seat) {
    GameObject* root = GameObject::Create(name, &seat);
    // playersInside puts the figure's first child on the driver's layer with it.
    GameObject* body = GameObject::Create("Body", &root->transform());
    auto add = [&](const Part& p) {
        Color c = p.paint == Paint::Skin    ? look.skin
                  : p.paint == Paint::Hair  ? look.hair
                  : p.paint == Paint::Shirt ? look.shirt
                                            : look.trousers;
        GameObject* part = GameObject::Create(p.name, &body->transform());
        part->transform().setLocalPosition(p.at);
        part->transform().setLocalRotation(Quat::Euler(p.angles));
        part->transform().setLocalScale(p.size);
        part->AddComponent<engine::MeshFilter>()->mesh = PartMesh();
        part->AddComponent<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
            r.materials = {PaintMaterial(c)};
            // Inside a car's shadow: casting one of its own would cost and show nothing.
            r.castShadows = false;
        });
    };
    for (const Part& p : kBody) add(p);
    if (look.longHair) add(kLongHair);
    return root;
}

// The tinted glass the driver shows through.
engine::MaterialPtr ClearGlass() {
    static engine::MaterialPtr glass = [] {
        auto m = engine::Material::Create({1, 1, 1, 0.45f}, engine::RenderMode::Transparent);
        m->name = "clearGlass";
        return m;
    }();
    return glass;
}

// The car's full body with openings behind clear glass; its farther levels keep
// the tinted glass, too small to show anyone from there.
void ClearTheGlass(GameObject& car, const CarSpec& spec) {
    engine::Transform* bodyAt = car.transform().Find("Chassis/body");
    auto* filter = bodyAt ? bodyAt->gameObject().GetComponent<engine::MeshFilter>() : nullptr;
    auto* renderer = bodyAt ? bodyAt->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    if (!filter || !renderer || renderer->materials.size() != kBodySubmeshCount) return;
    static std::map<const CarSpec*, engine::MeshDataPtr> meshes;
    engine::MeshDataPtr& clear = meshes[&spec];
    if (!clear) clear = BuildBodyMesh(spec, BodyDetail::Full, true);
    if (auto* detail = car.GetComponent<CarDetail>())
        for (CarDetail::Part& part : detail->parts)
            if (part.filter.get() == filter) {
                if (filter->mesh == part.full) filter->mesh = clear;
                part.full = clear;
            }
    renderer->materials.push_back(ClearGlass());
}

}  // namespace

playersInside* SeatDriver(GameObject& car, const CarSpec& spec) {
    auto* controller = car.GetComponent<engine::RCC_CarControllerV3>();
    if (!controller) return nullptr;
    ClearTheGlass(car, spec);
    engine::Transform* chassis = car.transform().Find("Chassis");
    engine::Transform& holder = chassis ? *chassis : car.transform();
    // On the left, a little ahead of the roof's middle, the head just under the
    // roof; a figure too tall for a low car sits smaller.
    CabinPlacement cabin = CabinOf(spec);
    float floor = spec.bodyLift - spec.wheelRadius + 0.12f;
    float headTop = cabin.roofY - kHeadClearance;
    float scale = std::clamp((headTop - floor) / kSeatedHeight, 0.6f, 1.0f);
    float z = (cabin.roofRearZ + cabin.roofFrontZ) * 0.5f + kAheadOfRoofMiddle;
    GameObject* seat = GameObject::Create("Driver", &holder);
    seat->transform().setLocalPosition(
        {-cabin.halfWidth * 0.45f, headTop - kSeatedHeight * scale, z});
    seat->transform().setLocalScale({scale, scale, scale});
    GameObject* man = Figure("Man", kMan, seat->transform());
    GameObject* woman = Figure("Woman", kWoman, seat->transform());
    return seat->AddComponent<playersInside>([&](playersInside& p) {
        p.car = controller;
        p.man = man;
        p.girl = woman;
    });
}

}  // namespace content
