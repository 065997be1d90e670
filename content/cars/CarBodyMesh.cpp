#include "content/cars/CarBodyMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {

using engine::Color;
using engine::MeshData;
using engine::Vec2;
using engine::Vec3;

namespace {

// A style's silhouette. Positions along the body are shares of its length
// from the tail (0) to the nose (1); heights are shares of the lower body.
struct StyleShape {
    float baseRear, roofRear, roofFront, baseFront;  // the glasshouse at the waist and at the roof
    float noseTop;    // bonnet height at the nose
    float tailTop;    // boot lid height at the tail
    float roofShare;  // roof height over the waist, as a share of the cabin height
    float roofInset;  // how much narrower the roof is than the waist, each side (m)
    float sillDrop;   // the drawn sill hangs this far below the collision box (m)
    float bedFront = 0;    // a pickup's load bed reaches from the tail to here
    float cargoFront = 0;  // a lorry's box reaches from the tail to here
    bool softTop = false;  // a fabric roof in the trim colour
};

StyleShape ShapeOf(BodyStyle style) {
    switch (style) {
        case BodyStyle::Hatchback: return {0.03f, 0.10f, 0.50f, 0.66f, 0.72f, 1.0f, 1.0f, 0.12f, 0.2f};
        case BodyStyle::Saloon: return {0.20f, 0.31f, 0.58f, 0.70f, 0.78f, 0.92f, 1.0f, 0.12f, 0.2f};
        case BodyStyle::Coupe: return {0.14f, 0.36f, 0.58f, 0.70f, 0.72f, 0.92f, 0.9f, 0.14f, 0.2f};
        case BodyStyle::Estate: return {0.02f, 0.05f, 0.56f, 0.69f, 0.78f, 1.0f, 1.0f, 0.10f, 0.2f};
        case BodyStyle::Muscle: return {0.20f, 0.30f, 0.50f, 0.60f, 0.88f, 0.95f, 0.9f, 0.12f, 0.18f};
        case BodyStyle::Roadster:
            return {0.30f, 0.36f, 0.50f, 0.60f, 0.72f, 0.95f, 1.0f, 0.15f, 0.15f, 0, 0, true};
        case BodyStyle::Sports: return {0.18f, 0.34f, 0.56f, 0.74f, 0.55f, 0.95f, 1.0f, 0.18f, 0.12f};
        case BodyStyle::Hypercar:
            return {0.24f, 0.42f, 0.60f, 0.80f, 0.42f, 0.88f, 0.95f, 0.2f, 0.12f};
        case BodyStyle::Van: return {0.02f, 0.03f, 0.70f, 0.82f, 0.70f, 1.0f, 1.0f, 0.08f, 0.2f};
        case BodyStyle::Suv: return {0.03f, 0.05f, 0.58f, 0.70f, 0.85f, 1.0f, 1.0f, 0.08f, 0.15f};
        case BodyStyle::Pickup:
            return {0.42f, 0.44f, 0.62f, 0.72f, 0.85f, 1.0f, 1.0f, 0.08f, 0.15f, 0.41f};
        case BodyStyle::Bus: return {0.005f, 0.01f, 0.985f, 0.995f, 1.0f, 1.0f, 1.0f, 0.04f, 0.15f};
        case BodyStyle::Lorry:
            return {0.74f, 0.75f, 0.96f, 0.99f, 1.0f, 1.0f, 1.0f, 0.05f, 0.15f, 0, 0.72f};
    }
    return {0.20f, 0.31f, 0.58f, 0.70f, 0.78f, 0.92f, 1.0f, 0.12f, 0.2f};
}

const Color kWhite{1, 1, 1, 1};
const Color kGlass{0.1f, 0.14f, 0.2f, 1};
const Color kGrille{0.05f, 0.05f, 0.06f, 1};
const Color kUnderside{0.06f, 0.06f, 0.07f, 1};
const Color kHeadlamp{1.0f, 0.97f, 0.85f, 1};
const Color kTailLamp{1.0f, 1.0f, 1.0f, 1};  // the lamp materials give the red

// Which part of the texture a painted face takes: the one its normal points
// to, or (for the body's sides, whose faces tilt every way round the wheel
// arches) always the side.
enum class Projection { ByNormal, Side };

// One cross-section of the lower body.
struct Station {
    float z;
    float yb;    // underside: the sill, or the arch over a wheel
    float yTop;  // top: the bonnet, the waist or the boot lid
    float w;     // half width
};

class BodyBuilder {
public:
    BodyBuilder(const CarSpec& spec, BodyDetail detail, bool clearGlass = false)
        : s_(spec),
          shape_(ShapeOf(spec.style)),
          coarse_(detail != BodyDetail::Full),
          far_(detail == BodyDetail::Far),
          clearGlass_(clearGlass) {
        mesh_ = std::make_shared<MeshData>();
        mesh_->submeshes.resize(kBodySubmeshCount + (clearGlass_ ? 1 : 0));
        L_ = s_.bodySize.z;
        zr_ = -L_ * 0.5f;
        W_ = s_.bodySize.x;
        bottom_ = s_.bodyLift - s_.wheelRadius;
        waist_ = bottom_ + s_.bodySize.y;
        sill_ = std::max(bottom_ - shape_.sillDrop, -s_.wheelRadius + 0.14f);
        archRadius_ = s_.wheelRadius + 0.06f;
        float axle = s_.bodySize.z * s_.wheelBaseShare * 0.5f;
        axles_[0] = -axle;
        axles_[1] = axle;
        roofY_ = waist_ + s_.cabinHeight * shape_.roofShare;
        boxTop_ = shape_.cargoFront > 0 ? roofY_ + 0.45f : roofY_;
        yMin_ = sill_;
        yMax_ = std::max(roofY_, boxTop_);
    }

    LampPlacement Lamps() {
        buildStations();
        const Station &nose = stations_.back(), &tail = stations_.front();
        return {nose.z, tail.z, lampHeight(nose), lampHeight(tail), nose.w, tail.w};
    }

    Vec3 SpoilerMount() {
        buildStations();
        if (shape_.baseRear < 0.1f || shape_.cargoFront > 0) {
            // The roof reaches the tail: the wing rides on its trailing edge.
            float z = zAt(shape_.roofRear);
            return {0, roofY_ - 0.02f, z + 0.05f};
        }
        // A pickup's stands on its tailgate, behind the bed.
        if (shape_.bedFront > 0) return {0, stations_.front().yTop, zr_ + kTailgate * 0.5f};
        float t = std::min(0.06f, shape_.baseRear * 0.5f);
        float z = zAt(t) + 0.1f;
        return {0, topAt(tAt(z)), z};
    }

    CabinPlacement Cabin() {
        buildStations();
        return {glassBase_, roofY_, zAt(shape_.roofRear), zAt(shape_.roofFront), wBase_};
    }

    engine::MeshDataPtr Build() {
        buildStations();
        lowerBody();
        glasshouse();
        ends();
        extras();
        ++mesh_->version;
        return mesh_;
    }

private:
    float zAt(float t) const { return zr_ + t * L_; }
    float tAt(float z) const { return (z - zr_) / L_; }

    // Piecewise linear through (t, y) points in increasing t.
    static float Follow(const std::vector<Vec2>& pts, float t) {
        if (t <= pts.front().x) return pts.front().y;
        for (std::size_t i = 1; i < pts.size(); ++i)
            if (t <= pts[i].x) {
                float span = std::max(pts[i].x - pts[i - 1].x, 1e-5f);
                return engine::Lerp(pts[i - 1].y, pts[i].y, (t - pts[i - 1].x) / span);
            }
        return pts.back().y;
    }

    float topAt(float t) const {
        const StyleShape& k = shape_;
        float h = s_.bodySize.y;
        float tail = bottom_ + h * k.tailTop, nose = bottom_ + h * k.noseTop;
        std::vector<Vec2> pts{{0, tail - 0.05f}, {0.03f, tail}};
        if (k.baseRear > 0.08f) pts.push_back({k.baseRear - 0.05f, tail});
        pts.push_back({std::max(k.baseRear, 0.031f), waist_});
        pts.push_back({std::min(k.baseFront, 0.969f), waist_});
        pts.push_back({0.97f, nose});
        pts.push_back({1.0f, nose - 0.06f});
        return Follow(pts, t);
    }

    float halfWidthAt(float z) const {
        float fromEnd = std::min(z - zr_, zr_ + L_ - z);
        float round = 1 - engine::Clamp01(fromEnd / 0.3f);
        return W_ * 0.5f - 0.1f * round * round;
    }

    float undersideAt(float z) const {
        float fromEnd = std::min(z - zr_, zr_ + L_ - z);
        float y = sill_ + 0.08f * (1 - engine::Clamp01(fromEnd / 0.35f));
        for (float axle : axles_) {
            float dz = z - axle;
            if (!far_ && std::fabs(dz) < archRadius_)
                y = std::max(y, std::sqrt(archRadius_ * archRadius_ - dz * dz));
        }
        return y;
    }

    void buildStations() {
        std::vector<float> zs;
        const float ends[] = {0, 0.01f, 0.03f, 0.06f, 0.94f, 0.97f, 0.99f, 1};
        const float endsCoarse[] = {0, 0.03f, 0.97f, 1};
        if (coarse_)
            for (float t : endsCoarse) zs.push_back(zAt(t));
        else
            for (float t : ends) zs.push_back(zAt(t));
        const float arch[] = {-1, -0.92f, -0.7f, -0.38f, 0, 0.38f, 0.7f, 0.92f, 1};
        const float archCoarse[] = {-1, -0.6f, 0.6f, 1};
        for (float axle : axles_) {
            if (far_)
                break;  // no wheels to make room for
            else if (coarse_)
                for (float a : archCoarse) zs.push_back(axle + a * archRadius_);
            else
                for (float a : arch) zs.push_back(axle + a * archRadius_);
        }
        for (float t : {shape_.baseRear, shape_.baseFront, shape_.baseRear - 0.05f, 0.03f})
            zs.push_back(zAt(t));
        if (shape_.bedFront > 0) {
            zs.push_back(zAt(0) + kTailgate);
            zs.push_back(zAt(shape_.bedFront));
        }
        if (shape_.cargoFront > 0) zs.push_back(zAt(shape_.cargoFront));
        std::sort(zs.begin(), zs.end());
        for (float z : zs) {
            z = std::clamp(z, zr_, zr_ + L_);
            if (!stations_.empty() && z - stations_.back().z < 0.015f) continue;
            float t = tAt(z);
            float yb = undersideAt(z);
            // Fenders stand proud over the wheels even where the bonnet dips.
            float top = std::max(topAt(t), yb + 0.1f);
            stations_.push_back({z, yb, top, halfWidthAt(z)});
        }
        // The glasshouse starts and ends on stations, so the top can leave room for it.
        baseRearZ_ = stationAt(zAt(shape_.baseRear)).z;
        baseFrontZ_ = stationAt(zAt(shape_.baseFront)).z;
        wBase_ = std::min(glassBaseWidth(stationAt(baseRearZ_)),
                          glassBaseWidth(stationAt(baseFrontZ_)));
        // The glasshouse stands on the highest point under it (a fender may rise past the waist).
        glassBase_ = waist_;
        for (const Station& st : stations_)
            if (st.z >= baseRearZ_ && st.z <= baseFrontZ_) glassBase_ = std::max(glassBase_, st.yTop);
        roofY_ = std::max(roofY_, glassBase_ + 0.3f);
        yMax_ = std::max(yMax_, roofY_);
    }

    // --- faces ---

    Vec2 paintUv(Vec3 p, Vec3 n, Projection projection) const {
        float sz = (p.z - zr_) / L_;
        float sy = (p.y - yMin_) / std::max(yMax_ - yMin_, 0.01f);
        float sx = std::clamp(p.x / W_ + 0.5f, 0.0f, 1.0f);  // 0 at the left, 1 at the right
        auto in = [](const PaintRegion& r, float u, float v) {
            return Vec2{engine::Lerp(r.u0, r.u1, std::clamp(u, 0.0f, 1.0f)),
                        engine::Lerp(r.v0, r.v1, std::clamp(v, 0.0f, 1.0f))};
        };
        float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        if (projection == Projection::Side || (ax >= ay && ax >= az))
            return n.x < 0 ? in(kLeftSideRegion, 1 - sz, sy) : in(kRightSideRegion, sz, sy);
        if (ay >= az) return in(kTopRegion, sz, 1 - sx);
        return n.z > 0 ? in(kNoseRegion, 1 - sx, sy) : in(kTailRegion, sx, sy);
    }

    // A flat polygon (3 or 4 corners) facing away from `inside`.
    void face(std::vector<Vec3> pts, int submesh, Color color, Vec3 inside,
              Projection projection = Projection::ByNormal) {
        Vec3 n{};
        for (std::size_t i = 1; i + 1 < pts.size(); ++i)
            n += Cross(pts[i + 1] - pts[0], pts[i] - pts[0]);
        if (n.sqrLength() < 1e-12f) return;  // collapsed
        Vec3 centre{};
        for (Vec3 p : pts) centre += p;
        centre = centre / float(pts.size());
        if (Dot(n, centre - inside) < 0) {
            std::reverse(pts.begin(), pts.end());
            n = -n;
        }
        n = n.normalized();
        auto base = static_cast<std::uint32_t>(mesh_->positions.size());
        for (Vec3 p : pts) {
            mesh_->positions.push_back(p);
            mesh_->normals.push_back(n);
            mesh_->uvs.push_back(submesh == kPaintSubmesh ? paintUv(p, n, projection)
                                                          : Vec2{0.5f, 0.5f});
            mesh_->colors.push_back(submesh == kPaintSubmesh ? kWhite : color);
        }
        auto& idx = mesh_->submeshes[submesh];
        for (std::uint32_t i = 1; i + 1 < pts.size(); ++i)
            idx.insert(idx.end(), {base, base + i, base + i + 1});
    }

    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, int submesh, Color color, Vec3 inside,
              Projection projection = Projection::ByNormal) {
        if (Distance(a, d) < 1e-4f) {
            face({a, b, c}, submesh, color, inside, projection);
        } else if (Distance(b, c) < 1e-4f) {
            face({a, b, d}, submesh, color, inside, projection);
        } else {
            face({a, b, c, d}, submesh, color, inside, projection);
        }
    }

    void box(Vec3 c, Vec3 size, int submesh, Color color) {
        Vec3 h = size * 0.5f;
        auto P = [&](float x, float y, float z) {
            return Vec3{c.x + x * h.x, c.y + y * h.y, c.z + z * h.z};
        };
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                Vec3 q[4];
                for (int k = 0; k < 4; ++k) {
                    float a = (k == 1 || k == 2) ? 1.0f : -1.0f, b = k >= 2 ? 1.0f : -1.0f;
                    float v[3];
                    v[axis] = sign;
                    v[(axis + 1) % 3] = a;
                    v[(axis + 2) % 3] = b;
                    q[k] = P(v[0], v[1], v[2]);
                }
                quad(q[0], q[1], q[2], q[3], submesh, color, c);
            }
    }

    // --- the lower body ---

    // The right half of a station's section, bottom to top; the left is its mirror.
    void ring(const Station& st, Vec3 out[4]) const {
        float height = st.yTop - st.yb;
        float chamfer = coarse_ ? 0.0f : std::min(0.07f, height * 0.3f);
        float tuck = coarse_ ? 0.0f : 0.05f;
        out[0] = {st.w - tuck, st.yb, st.z};
        out[1] = {st.w, st.yb + std::min(0.1f, height * 0.3f), st.z};
        out[2] = {st.w, st.yTop - chamfer, st.z};
        out[3] = {st.w - chamfer, st.yTop, st.z};
    }

    static Vec3 Mirror(Vec3 p) { return {-p.x, p.y, p.z}; }

    Vec3 insideOf(const Station& a, const Station& b) const {
        return {0, (a.yb + a.yTop + b.yb + b.yTop) * 0.25f, (a.z + b.z) * 0.5f};
    }

    void lowerBody() {
        for (std::size_t i = 0; i + 1 < stations_.size(); ++i) {
            const Station &a = stations_[i], &b = stations_[i + 1];
            Vec3 ra[4], rb[4];
            ring(a, ra);
            ring(b, rb);
            Vec3 inside = insideOf(a, b);
            for (int e = 0; e < 3; ++e)
                for (bool left : {false, true}) {
                    auto M = [left](Vec3 p) { return left ? Mirror(p) : p; };
                    quad(M(ra[e]), M(ra[e + 1]), M(rb[e + 1]), M(rb[e]), kPaintSubmesh, kWhite,
                         inside, Projection::Side);
                }
            quad(ra[0], Mirror(ra[0]), Mirror(rb[0]), rb[0], kTrimSubmesh, kUnderside,
                 inside + Vec3{0, 1, 0});
            top(a, b, ra[3], rb[3], inside);
        }
    }

    float middleZ(const Station& a, const Station& b) const { return (a.z + b.z) * 0.5f; }

    // The top between two stations: whole, with room left for the glasshouse,
    // a load bed, or nothing under a lorry's box.
    void top(const Station& a, const Station& b, Vec3 ea, Vec3 eb, Vec3 inside) {
        float z = middleZ(a, b);
        auto strip = [&](float xa, float xb, int submesh, Color color) {
            // From |x| = xa to the edge at ea/eb, on both sides at the station heights.
            for (bool left : {false, true}) {
                auto M = [left](Vec3 p) { return left ? Mirror(p) : p; };
                Vec3 pa{xa, ea.y, ea.z}, pb{xb, eb.y, eb.z};
                quad(M(pa), M(ea), M(eb), M(pb), submesh, color, inside);
            }
        };
        if (shape_.cargoFront > 0 && z < zAt(shape_.cargoFront)) return;  // under the box
        if (z > baseRearZ_ && z < baseFrontZ_) {
            if (ea.x > wBase_ + 0.001f || eb.x > wBase_ + 0.001f)
                strip(std::min(wBase_, ea.x), std::min(wBase_, eb.x), kPaintSubmesh, kWhite);
            return;
        }
        if (shape_.bedFront > 0 && z > zr_ + kTailgate && z < zAt(shape_.bedFront)) {
            tub(a, b, ea, eb, inside);
            return;
        }
        quad(ea, Mirror(ea), Mirror(eb), eb, kPaintSubmesh, kWhite, inside - Vec3{0, 1, 0});
    }

    static constexpr float kTailgate = 0.08f;
    static constexpr float kBedWall = 0.1f;

    float bedFloor() const { return std::max(archRadius_ + 0.06f, waist_ - 0.5f); }

    void tub(const Station& a, const Station& b, Vec3 ea, Vec3 eb, Vec3 inside) {
        float wa = ea.x - kBedWall, wb = eb.x - kBedWall, floor = bedFloor();
        for (bool left : {false, true}) {
            auto M = [left](Vec3 p) { return left ? Mirror(p) : p; };
            Vec3 ia{wa, ea.y, a.z}, ib{wb, eb.y, b.z};
            quad(M(ia), M(ea), M(eb), M(ib), kPaintSubmesh, kWhite, inside - Vec3{0, 1, 0});
            // The wall's inner face, looking into the bed.
            Vec3 fa{wa, floor, a.z}, fb{wb, floor, b.z};
            quad(M(ia), M(ib), M(fb), M(fa), kTrimSubmesh, s_.trim, M(Vec3{W_, floor, ia.z}));
        }
        Vec3 fa{wa, floor, a.z}, fb{wb, floor, b.z};
        quad(fa, Mirror(fa), Mirror(fb), fb, kTrimSubmesh, s_.trim, {0, floor - 1, fa.z});
    }

    // --- the glasshouse ---

    float glassBaseWidth(const Station& st) const {
        float chamfer = coarse_ ? 0.0f : std::min(0.07f, (st.yTop - st.yb) * 0.3f);
        return std::max(st.w - chamfer - 0.03f, 0.2f);
    }

    const Station& stationAt(float z) const {
        auto it = std::min_element(stations_.begin(), stations_.end(), [z](auto& a, auto& b) {
            return std::fabs(a.z - z) < std::fabs(b.z - z);
        });
        return *it;
    }

    void glasshouse() {
        const Station& rear = stationAt(baseRearZ_);
        const Station& front = stationAt(baseFrontZ_);
        float wBase = wBase_;
        float wRoof = std::max(wBase - shape_.roofInset, 0.2f);
        float y0 = glassBase_, y1 = roofY_;
        float z0 = rear.z, z1 = zAt(shape_.roofRear), z2 = zAt(shape_.roofFront), z3 = front.z;
        // Corners: base rear, roof rear, roof front, base front (right side).
        Vec3 br{wBase, y0, z0}, rr{wRoof, y1, z1}, rf{wRoof, y1, z2}, bf{wBase, y0, z3};
        Vec3 inside{0, (y0 + y1) * 0.5f, (z1 + z2) * 0.5f};
        const float pillar = coarse_ ? 0.06f : 0.08f;
        std::vector<Window> windows = sideWindows(br, rr, rf, bf, pillar);
        // Sides: the pillars and the panels round the windows.
        for (bool left : {false, true}) {
            auto M = [left](Vec3 p) { return left ? Mirror(p) : p; };
            if (clearGlass_)
                sideFrame(M(br), M(rr), M(rf), M(bf), windows, left, inside);
            else
                face({M(br), M(rr), M(rf), M(bf)}, kPaintSubmesh, kWhite, inside, Projection::Side);
        }
        // A lorry's cab backs onto its box: its rear is out of sight and off the paint.
        bool trimRear = shape_.cargoFront > 0;
        panel(br, Mirror(br), Mirror(rr), rr, pillar, trimRear ? kTrimSubmesh : kPaintSubmesh,
              trimRear ? s_.trim : kWhite, inside);  // rear screen
        Color roofColor = shape_.softTop ? s_.trim : kWhite;
        quad(rr, Mirror(rr), Mirror(rf), rf, shape_.softTop ? kTrimSubmesh : kPaintSubmesh,
             roofColor, inside);
        panel(Mirror(bf), bf, rf, Mirror(rf), pillar, kPaintSubmesh, kWhite, inside);  // windscreen
        // The glass: just proud of the panels, inside their edges.
        screen(Mirror(bf), bf, rf, Mirror(rf), pillar, inside);  // windscreen
        screen(br, Mirror(br), Mirror(rr), rr, pillar, inside);  // rear screen
        for (const Window& w : windows) {
            glass({w.a, w.d, w.c, w.b}, inside);
            glass({Mirror(w.a), Mirror(w.d), Mirror(w.c), Mirror(w.b)}, inside);
        }
    }

    // A side window's corners on the right side: low rear, low front, high front, high rear.
    struct Window {
        Vec3 a, b, c, d;
    };
    static constexpr float kScreenLow = 0.08f, kScreenHigh = 0.9f;  // of a screen's height
    static constexpr float kSideLow = 0.12f, kSideHigh = 0.88f;     // of a side's height

    // A screen's share of its width left to the pillars on either side.
    static float screenMargin(Vec3 a, Vec3 b, float pillar) {
        float across = std::max(Distance(a, b), 0.01f);
        return std::min(pillar / across, 0.3f);
    }

    // The panel under a screen (the trapezoid a-b bottom, c-d top): whole, or
    // with clear glass a frame round the screen's opening.
    void panel(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float pillar, int submesh, Color color,
               Vec3 inside) {
        if (!clearGlass_) {
            quad(a, b, c, d, submesh, color, inside);
            return;
        }
        float m = screenMargin(a, b, pillar);
        auto at = [&](float sAcross, float sUp) {
            return engine::Lerp(engine::Lerp(a, b, sAcross), engine::Lerp(d, c, sAcross), sUp);
        };
        auto piece = [&](float s0, float u0, float s1, float u1) {
            quad(at(s0, u0), at(s1, u0), at(s1, u1), at(s0, u1), submesh, color, inside);
        };
        piece(0, 0, 1, kScreenLow);
        piece(0, kScreenHigh, 1, 1);
        piece(0, kScreenLow, m, kScreenHigh);
        piece(1 - m, kScreenLow, 1, kScreenHigh);
    }

    // One side (corners base rear, roof rear, roof front, base front) round its
    // windows' openings: a band under them, one over them, pillars between.
    void sideFrame(Vec3 br, Vec3 rr, Vec3 rf, Vec3 bf, const std::vector<Window>& windows,
                   bool left, Vec3 inside) {
        auto M = [left](Vec3 p) { return left ? Mirror(p) : p; };
        auto piece = [&](Vec3 p, Vec3 q, Vec3 r, Vec3 t) {
            quad(p, q, r, t, kPaintSubmesh, kWhite, inside, Projection::Side);
        };
        Vec3 lowRear = engine::Lerp(br, rr, kSideLow), highRear = engine::Lerp(br, rr, kSideHigh);
        Vec3 lowFront = engine::Lerp(bf, rf, kSideLow), highFront = engine::Lerp(bf, rf, kSideHigh);
        piece(br, bf, lowFront, lowRear);
        piece(highRear, highFront, rf, rr);
        Vec3 low = lowRear, high = highRear;  // the rear edge of what is left of the band
        for (const Window& w : windows) {
            piece(low, M(w.a), M(w.d), high);
            low = M(w.b);
            high = M(w.c);
        }
        piece(low, lowFront, highFront, high);
    }

    // Glass inset in the trapezoid a-b (bottom) c-d (top).
    void screen(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float pillar, Vec3 inside) {
        float m = screenMargin(a, b, pillar);
        auto at = [&](float sAcross, float sUp) {
            return engine::Lerp(engine::Lerp(a, b, sAcross), engine::Lerp(d, c, sAcross), sUp);
        };
        glass(
            {at(m, kScreenLow), at(1 - m, kScreenLow), at(1 - m, kScreenHigh), at(m, kScreenHigh)},
            inside);
    }

    void glass(std::vector<Vec3> pts, Vec3 inside) {
        Vec3 n = Cross(pts[2] - pts[0], pts[1] - pts[0]);
        Vec3 centre = (pts[0] + pts[2]) * 0.5f;
        if (Dot(n, centre - inside) < 0) n = -n;
        n = n.normalized() * 0.012f;
        for (Vec3& p : pts) p += n;
        face(pts, clearGlass_ ? kClearGlassSubmesh : kTrimSubmesh, kGlass, inside);
    }

    // The right side's windows (the left one's are their mirrors).
    std::vector<Window> sideWindows(Vec3 br, Vec3 rr, Vec3 rf, Vec3 bf, float pillar) const {
        const float h0 = kSideLow, h1 = kSideHigh;
        std::vector<Window> out;
        auto edge = [&](float h, bool front) {
            Vec3 base = front ? bf : br, roof = front ? rf : rr;
            Vec3 p = engine::Lerp(base, roof, h);
            p.z += front ? -pillar : pillar;
            return p;
        };
        Vec3 lowRear = edge(h0, false), highRear = edge(h1, false);
        Vec3 lowFront = edge(h0, true), highFront = edge(h1, true);
        float span = (lowFront.z - lowRear.z + highFront.z - highRear.z) * 0.5f;
        if (span < 0.3f) return out;
        // A pillar between every window of about a door's length.
        int windows = std::max(1, int(span / (s_.style == BodyStyle::Bus ? 1.3f : 1.1f)));
        if (coarse_) windows = std::min(windows, far_ ? 1 : 2);
        for (int k = 0; k < windows; ++k) {
            float s0 = float(k) / float(windows), s1 = float(k + 1) / float(windows);
            float gap = k + 1 < windows ? pillar * 0.5f : 0.0f, gap0 = k > 0 ? pillar * 0.5f : 0.0f;
            auto lerpZ = [](Vec3 a, Vec3 b, float s, float dz) {
                Vec3 p = engine::Lerp(a, b, s);
                p.z += dz;
                return p;
            };
            Vec3 a = lerpZ(lowRear, lowFront, s0, gap0), b = lerpZ(lowRear, lowFront, s1, -gap);
            Vec3 c = lerpZ(highRear, highFront, s1, -gap), d = lerpZ(highRear, highFront, s0, gap0);
            if (c.z - d.z < 0.05f || b.z - a.z < 0.05f) continue;
            out.push_back({a, b, c, d});
        }
        return out;
    }

    // --- the ends: nose and tail caps, bumpers, grille, lamps ---

    static float lampHeight(const Station& st) { return st.yb + (st.yTop - st.yb) * 0.72f; }

    void ends() {
        for (bool nose : {false, true}) {
            const Station& st = nose ? stations_.back() : stations_.front();
            Vec3 r[4];
            ring(st, r);
            Vec3 inside{0, (st.yb + st.yTop) * 0.5f, st.z + (nose ? -1.0f : 1.0f)};
            // A fan of the section, in quads that share its middle line.
            for (int e = 0; e + 1 < 4; ++e) {
                Vec3 a = r[e], b = r[e + 1];
                quad(Mirror(a), a, b, Mirror(b), kPaintSubmesh, kWhite, inside);
            }
            float dir = nose ? 1.0f : -1.0f;
            float height = st.yTop - st.yb;
            float bumperY = st.yb + std::min(0.12f, height * 0.25f);
            Color bumper = s_.style == BodyStyle::Saloon && s_.bodySize.y > 0.62f
                               ? Color{0.75f, 0.75f, 0.78f, 1}
                               : s_.trim;
            if (!far_)
                box({0, bumperY, st.z + dir * 0.03f}, {st.w * 2 * 0.98f, 0.16f, 0.12f},
                    kTrimSubmesh, bumper);
            float lampY = lampHeight(st);
            float lampW = std::min(0.34f, st.w * 0.3f);
            for (float side : {-1.0f, 1.0f}) {
                Vec3 at{side * (st.w - lampW * 0.5f - 0.1f), lampY, st.z + dir * 0.015f};
                box(at, {lampW, std::min(0.11f, height * 0.2f), 0.04f},
                    nose ? kHeadlampSubmesh : kTailLampSubmesh, nose ? kHeadlamp : kTailLamp);
            }
            if (nose && !far_) {
                float gy = (bumperY + lampY) * 0.5f + 0.02f;
                box({0, gy, st.z + 0.01f}, {st.w * 0.8f, std::max(0.06f, lampY - bumperY - 0.1f), 0.03f},
                    kTrimSubmesh, kGrille);
            }
        }
    }

    // --- what makes each style its own ---

    void extras() {
        if (far_) farWheels();
        const Station& front = stationAt(baseFrontZ_);
        float wBase = wBase_;
        if (!coarse_)
            for (float side : {-1.0f, 1.0f}) {
                // Mirrors on short stalks ahead of the front doors.
                Vec3 at{side * (wBase + 0.13f), waist_ + 0.12f, front.z - 0.22f};
                box(at, {0.13f, 0.1f, 0.07f}, kTrimSubmesh, s_.trim);
                box({side * (wBase + 0.04f), waist_ + 0.08f, front.z - 0.2f}, {0.08f, 0.03f, 0.03f},
                    kTrimSubmesh, s_.trim);
            }
        if (s_.style == BodyStyle::Muscle && !coarse_) {
            float z = zAt(0.84f);
            box({0, topAt(0.84f) + 0.03f, z}, {0.5f, 0.07f, 0.55f}, kTrimSubmesh, kGrille);
        }
        if (shape_.bedFront > 0) {
            // The bed's front and back walls, seen from inside it.
            float floor = bedFloor();
            for (bool tailgate : {true, false}) {
                float z = tailgate ? zr_ + kTailgate : zAt(shape_.bedFront);
                const Station& st = stationAt(z);
                float w = st.w - kBedWall;
                Vec3 a{-w, floor, z}, b{w, floor, z}, c{w, st.yTop, z}, d{-w, st.yTop, z};
                // Each faces into the bed: the tailgate forward, the front wall back.
                quad(a, b, c, d, kTrimSubmesh, s_.trim, {0, floor, z + (tailgate ? -2.0f : 2.0f)});
            }
        }
        if (shape_.cargoFront > 0) cargoBox();
    }

    // A far body has no wheels of its own: a dark patch where a wheel shows under
    // its arch, seen from the side, and across each axle, seen from an end (the
    // tyres and the shade under the car), is all of one a few pixels across can show.
    void farWheels() {
        const Color tyre{0.07f, 0.07f, 0.075f, 1};
        const float ground = -s_.wheelRadius, top = s_.wheelRadius * 0.6f;
        for (float axle : axles_) {
            const float w = halfWidthAt(axle);
            for (float side : {-1.0f, 1.0f}) {
                const float x = side * (w + 0.005f);
                const float z0 = axle - s_.wheelRadius, z1 = axle + s_.wheelRadius;
                quad({x, ground, z0}, {x, ground, z1}, {x, top, z1}, {x, top, z0}, kTrimSubmesh,
                     tyre, {0, 0, axle});
            }
            // Facing the nearer end of the car.
            const float z = axle, out = axle > 0 ? 1.0f : -1.0f;
            quad({-w, ground, z}, {w, ground, z}, {w, top, z}, {-w, top, z}, kTrimSubmesh, tyre,
                 {0, 0, z - out});
        }
    }

    void cargoBox() {
        float z0 = zr_ + 0.05f, z1 = zAt(shape_.cargoFront);
        float w = W_ * 0.5f - 0.02f, y0 = waist_, y1 = boxTop_;
        Vec3 inside{0, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f};
        auto P = [](float x, float y, float z) { return Vec3{x, y, z}; };
        quad(P(w, y0, z0), P(w, y0, z1), P(w, y1, z1), P(w, y1, z0), kPaintSubmesh, kWhite, inside,
             Projection::Side);
        quad(P(-w, y0, z0), P(-w, y0, z1), P(-w, y1, z1), P(-w, y1, z0), kPaintSubmesh, kWhite,
             inside, Projection::Side);
        quad(P(-w, y1, z0), P(w, y1, z0), P(w, y1, z1), P(-w, y1, z1), kPaintSubmesh, kWhite, inside);
        quad(P(-w, y0, z0), P(w, y0, z0), P(w, y1, z0), P(-w, y1, z0), kPaintSubmesh, kWhite, inside);
        quad(P(-w, y0, z1), P(w, y0, z1), P(w, y1, z1), P(-w, y1, z1), kTrimSubmesh, s_.trim, inside);
    }

    const CarSpec& s_;
    StyleShape shape_;
    bool coarse_;
    bool far_;  // seen from so far that the body stands on the road without wheels
    bool clearGlass_;  // openings behind the glass, which has a submesh of its own
    engine::MeshDataPtr mesh_;
    std::vector<Station> stations_;
    float L_ = 0, zr_ = 0, W_ = 0, bottom_ = 0, waist_ = 0, sill_ = 0, archRadius_ = 0;
    float axles_[2]{};
    float roofY_ = 0, boxTop_ = 0, yMin_ = 0, yMax_ = 0;
    float baseRearZ_ = 0, baseFrontZ_ = 0, wBase_ = 0, glassBase_ = 0;
};

}  // namespace

LampPlacement LampsOf(const CarSpec& spec) { return BodyBuilder(spec, BodyDetail::Full).Lamps(); }

engine::Vec3 SpoilerMountOf(const CarSpec& spec) {
    return BodyBuilder(spec, BodyDetail::Full).SpoilerMount();
}

CabinPlacement CabinOf(const CarSpec& spec) {
    return BodyBuilder(spec, BodyDetail::Full).Cabin();
}

engine::MeshDataPtr BuildBodyMesh(const CarSpec& spec, BodyDetail detail, bool clearGlass) {
    return BodyBuilder(spec, detail, clearGlass).Build();
}

}  // namespace content
