// The seated driver on every player's car: the chase camera, behind and over
// the car, and a camera beside it see the driver's head through the glass, not
// through a painted panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/cars/CarBodyMesh.h"
#include "content/cars/CarDetail.h"
#include "content/cars/CarResources.h"
#include "content/cars/CarSpec.h"
#include "content/vehicles/CarDriver.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/playersInside.h"
#include "tests/support/TestWorld.h"

using engine::Vec3;

namespace {

// Whether the segment from `from` to `to` crosses the triangle a b c (Moller-Trumbore).
bool Crosses(Vec3 from, Vec3 to, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 d = to - from, e1 = b - a, e2 = c - a;
    Vec3 p = engine::Cross(d, e2);
    float det = engine::Dot(e1, p);
    if (std::fabs(det) < 1e-9f) return false;
    Vec3 s = from - a;
    float u = engine::Dot(s, p) / det;
    if (u < 0 || u > 1) return false;
    Vec3 q = engine::Cross(s, e1);
    float v = engine::Dot(d, q) / det;
    if (v < 0 || u + v > 1) return false;
    float t = engine::Dot(e2, q) / det;
    return t > 0 && t < 1;
}

// The first submesh of `mesh` drawn with an opaque material that the segment crosses, or -1.
int FirstOpaqueHit(const engine::MeshData& mesh, const engine::MeshRenderer& renderer, Vec3 from,
                   Vec3 to) {
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const engine::Material* m = renderer.materialFor(s);
        if (m && m->transparent()) continue;
        const auto& idx = mesh.submeshes[s];
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
            if (Crosses(from, to, mesh.positions[idx[i]], mesh.positions[idx[i + 1]],
                        mesh.positions[idx[i + 2]]))
                return int(s);
    }
    return -1;
}

// Whether a camera at `camera` (local to the body) sees some of the head: its
// middle, its crown, its chin, its face or the back of it.
bool SeesTheHead(const engine::MeshData& mesh, const engine::MeshRenderer& renderer,
                 const engine::Transform& body, const engine::Transform& head, Vec3 camera) {
    for (Vec3 p :
         {Vec3{}, Vec3{0, 0.4f, 0}, Vec3{0, -0.4f, 0}, Vec3{0, 0, 0.4f}, Vec3{0, 0, -0.4f}})
        if (FirstOpaqueHit(mesh, renderer, body.InverseTransformPoint(head.TransformPoint(p)),
                           camera) < 0)
            return true;
    return false;
}

class CarDriverTest : public testing_support::TestWorld, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        content::RegisterCarResources(world());
    }
};

TEST_P(CarDriverTest, TheChaseCameraSeesTheDriversHeadThroughTheGlass) {
    int n = GetParam();
    engine::GameObject* car = engine::Resources::Instantiate("car" + std::to_string(n));
    ASSERT_NE(car, nullptr);
    // Seated while the car is drawn coarse (far from the camera), it shows the
    // driver once it is near.
    auto* detail = car->GetComponent<content::CarDetail>();
    ASSERT_NE(detail, nullptr);
    detail->Show(content::CarDetail::Level::Coarse);
    playersInside* seated = content::SeatDriver(*car, content::PlayerCarSpec(n));
    ASSERT_NE(seated, nullptr);
    Frame();
    detail->Show(content::CarDetail::Level::Full);
    ASSERT_TRUE(seated->player);
    engine::Transform* head = seated->player->transform().Find("Body/Head");
    ASSERT_NE(head, nullptr);
    engine::Transform* body = car->transform().Find("Chassis/body");
    ASSERT_NE(body, nullptr);
    const auto& mesh = *body->gameObject().GetComponent<engine::MeshFilter>()->mesh;
    const auto& renderer = *body->gameObject().GetComponent<engine::MeshRenderer>();
    Vec3 middle = body->InverseTransformPoint(head->position());
    // Behind and over the car, where the chase camera follows it (its rig's
    // distance and height), and beside it, through the driver's window.
    EXPECT_TRUE(SeesTheHead(mesh, renderer, *body, *head, {0, 2, -6.5f})) << "hidden from behind";
    EXPECT_TRUE(SeesTheHead(mesh, renderer, *body, *head, middle + Vec3{-6, 0.5f, 0}))
        << "hidden from the side";
}

INSTANTIATE_TEST_SUITE_P(PlayerCars, CarDriverTest, testing::Range(0, content::kPlayerCarCount));

}  // namespace
