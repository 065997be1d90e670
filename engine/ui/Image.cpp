/*
 * Turns an image's rectangle into textured triangles for the batch. Paint works out the tint and
 * texture coordinates, then picks a shape: a cut-down quad for a partial straight fill, a fan of
 * triangles for a partial radial fill, or the whole quad, which may be turned. Vertices come from
 * one helper that maps 0..1 fractions of the rectangle to a position and a texture coordinate
 * together.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

BatchVertex At(const UiRect& r, Vec2 uv0, Vec2 uv1, float fx, float fy, Color32 c) {
    // Position and texture use the same fractions, so a partial fill crops the picture instead of
    // squeezing it.
    return {{r.x + r.width * fx, r.y + r.height * fy, 0},
            {Lerp(uv0.x, uv1.x, fx), Lerp(uv0.y, uv1.y, fy)},
            c};
}

// Where a ray from the centre at `angle` leaves the unit square, in 0..1 coordinates.
Vec2 EdgePoint(float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    // Stretches the longer component to 0.5, the distance from centre to side. At 45 degrees both
    // are about 0.707, so t is about 0.707 and the point is the corner (1, 1). The divisor cannot
    // be zero, as a sine and cosine are never both small.
    float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}

}  // namespace

void Image::Paint(DynamicBatch& batch, const UiRect& r, float, float alpha) {
    Color tint = color;
    tint.a *= alpha;
    Color32 c = ToColor32(tint);
    Vec2 uv0 = sprite ? sprite->uvMin() : Vec2{0, 0};
    Vec2 uv1 = sprite ? sprite->uvMax() : Vec2{1, 1};
    batch.SetTexture(sprite ? sprite->texture.get() : nullptr);
    float fill = Clamp01(fillAmount);
    if (type == ImageType::Filled && fill <= 0) return;
    if (type == ImageType::Filled && fill < 1) {
        if (fillMethod == FillMethod::Radial360) return paintRadial(batch, r, c, uv0, uv1);
        // Only the filled axis is cut: a horizontal fill of 0.25 on a rectangle 200 pixels wide
        // gives a quad 50 pixels wide.
        float fx = fillMethod == FillMethod::Horizontal ? fill : 1;
        float fy = fillMethod == FillMethod::Vertical ? fill : 1;
        batch.AddQuad(At(r, uv0, uv1, 0, 0, c), At(r, uv0, uv1, fx, 0, c),
                      At(r, uv0, uv1, fx, fy, c), At(r, uv0, uv1, 0, fy, c));
        return;
    }
    BatchVertex corners[4] = {At(r, uv0, uv1, 0, 0, c), At(r, uv0, uv1, 1, 0, c),
                              At(r, uv0, uv1, 1, 1, c), At(r, uv0, uv1, 0, 1, c)};
    // A whole image turned about z (a spinner) turns about its centre.
    float turn = transform().localEulerAngles().z * kDeg2Rad;
    // A half turn has a sine near 0, so the cosine test is needed to catch it.
    if (std::fabs(std::sin(turn)) > 1e-4f || std::cos(turn) < 0) {
        float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
        float cs = std::cos(turn), sn = std::sin(turn);
        for (BatchVertex& v : corners) {
            float dx = v.position.x - cx, dy = v.position.y - cy;
            v.position.x = cx + dx * cs - dy * sn;
            v.position.y = cy + dx * sn + dy * cs;
        }
    }
    batch.AddQuad(corners[0], corners[1], corners[2], corners[3]);
}

void Image::paintRadial(DynamicBatch& batch, const UiRect& r, Color32 c, Vec2 uv0, Vec2 uv1) {
    // Angles grow anticlockwise with y up, so clockwise is negative: a fill of 0.25 gives -pi/2,
    // from the top to the right side in eight steps.
    float sweep = 2 * kPi * Clamp01(fillAmount) * (fillClockwise ? -1.0f : 1.0f);
    const float start = kPi / 2;  // from the top
    // Steps small enough that each stays on one side of the square.
    int steps = std::max(1, int(std::ceil(std::fabs(sweep) / (kPi / 16))));
    BatchVertex centre = At(r, uv0, uv1, 0.5f, 0.5f, c);
    Vec2 prev = EdgePoint(start);
    for (int i = 1; i <= steps; ++i) {
        Vec2 next = EdgePoint(start + sweep * float(i) / float(steps));
        // Keep the corner when a step crosses one, so the fill follows the square.
        float a0 = start + sweep * float(i - 1) / float(steps);
        float a1 = start + sweep * float(i) / float(steps);
        for (float corner :
             {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4, -kPi / 4, -3 * kPi / 4}) {
            if ((corner - a0) * (corner - a1) < 0) {
                Vec2 k = EdgePoint(corner);
                batch.AddTriangle(centre, At(r, uv0, uv1, prev.x, prev.y, c),
                                  At(r, uv0, uv1, k.x, k.y, c));
                prev = k;
                break;
            }
        }
        batch.AddTriangle(centre, At(r, uv0, uv1, prev.x, prev.y, c),
                          At(r, uv0, uv1, next.x, next.y, c));
        prev = next;
    }
}

}  // namespace engine::ui
