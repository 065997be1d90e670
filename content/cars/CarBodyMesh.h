#pragma once
// A car body shaped in code after its style: a lower body lofted through
// stations along its length (wheel arches cut into its sides, the bonnet and
// the boot at their own heights), a glasshouse on top with raked screens and
// pillars, bumpers, grille, mirrors and lamps.
//
// Submeshes, one material slot each:
//   0  the paint (white vertices: the body texture carries the colour)
//   1  trim and glass (vertex colours)
//   2  headlamps (unlit)
//   3  tail lamps (unlit; brighter while braking)
//   4  the glass, in a body built with clear glass only (the other bodies
//      keep it with the trim, behind no openings)
//
// The painted submesh has texture coordinates that never overlap: each face
// is projected along its main axis into its own part of the texture,
//   v 0.75..1.00  left side       (u from the nose to the tail, as seen from the left)
//   v 0.50..0.75  right side      (u from the tail to the nose, as seen from the right)
//   v 0.16..0.50  top, seen from above with the nose to the right
//   v 0.00..0.16  the nose (u 0..0.5) and the tail (u 0.5..1), as seen from each end
// so a stroke painted on one side of the car shows there and nowhere else.
#include "content/cars/CarSpec.h"
#include "engine/core/MeshData.h"

namespace content {

// Full near the camera; Coarse farther away (fewer stations, no chamfers or
// mirrors); Far for a car too far away to show its wheels: the fewest stations,
// the sides down over the wheels, no bumpers or grille.
enum class BodyDetail { Full, Coarse, Far };

inline constexpr int kPaintSubmesh = 0;
inline constexpr int kTrimSubmesh = 1;
inline constexpr int kHeadlampSubmesh = 2;
inline constexpr int kTailLampSubmesh = 3;
inline constexpr int kBodySubmeshCount = 4;
inline constexpr int kClearGlassSubmesh = 4;

// Around the car's origin at wheel-centre height, nose along +z. With
// clearGlass the panels round the windows have openings behind the glass, and
// the glass is a submesh of its own, so a see-through material on it shows
// who sits inside.
engine::MeshDataPtr BuildBodyMesh(const CarSpec& spec, BodyDetail detail = BodyDetail::Full,
                                  bool clearGlass = false);

// The room inside the glasshouse, for what sits in it: the glass's lower edge
// and the roof's height, the roof's rear and front ends, the half width at the
// glass's lower edge.
struct CabinPlacement {
    float glassBaseY, roofY;
    float roofRearZ, roofFrontZ;
    float halfWidth;
};
CabinPlacement CabinOf(const CarSpec& spec);

// Where a body's lamps sit (the centre height of the headlamps and tail
// lamps, the nose and the tail, the half width there), for lamps and lights
// put on top of it.
struct LampPlacement {
    float noseZ, tailZ;
    float headlampY, tailLampY;
    float noseHalfWidth, tailHalfWidth;
};
LampPlacement LampsOf(const CarSpec& spec);

// Where a spoiler stands on this body: on the boot lid near the tail, or at
// the roof's trailing edge of a body whose roof runs to its tail.
engine::Vec3 SpoilerMountOf(const CarSpec& spec);

// The texture regions of the painted body (see above).
struct PaintRegion {
    float u0, v0, u1, v1;
};
inline constexpr PaintRegion kLeftSideRegion{0, 0.75f, 1, 1};
inline constexpr PaintRegion kRightSideRegion{0, 0.5f, 1, 0.75f};
inline constexpr PaintRegion kTopRegion{0, 0.16f, 1, 0.5f};
inline constexpr PaintRegion kNoseRegion{0, 0, 0.5f, 0.16f};
inline constexpr PaintRegion kTailRegion{0.5f, 0, 1, 0.16f};

}  // namespace content
