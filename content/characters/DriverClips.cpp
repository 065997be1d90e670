// The drivers' cycles, made as a stride: the legs swing from the hips and bend
// at the knee while they come forward, the feet stay level, the arms swing
// against the legs and the body bobs twice a stride. Each cycle starts with
// the left leg forward, so walk and run can hand over at the same point.
#include <cmath>
#include <functional>
#include <map>

#include "content/characters/DriverModel.h"

namespace content {
namespace {

using engine::Quat;
using engine::Vec3;

struct Stride {
    float length;     // seconds per cycle (two steps)
    float legSwing;   // degrees forward and back from the hip
    float kneeBend;   // extra bend while a leg comes forward
    float kneeRest;   // bend at every moment
    float armSwing;   // degrees, against the legs
    float elbowBend;  // forearms held forward
    float lean;       // the body leans forward
    float bob;        // metres up between steps
    float twist;      // hips turn with the legs, degrees
};

// Euler angles (degrees) of each bone at a phase of the stride (0..2 pi).
using Pose = std::map<std::string, Vec3>;

Pose StridePose(const Stride& s, float phase) {
    float swing = std::cos(phase);  // 1: the left leg fully forward
    float liftL = std::max(0.0f, -std::sin(phase)), liftR = std::max(0.0f, std::sin(phase));
    Pose p;
    // A leg forward is a negative turn about X (the foot goes to +Z).
    float upperL = -s.legSwing * swing, upperR = s.legSwing * swing;
    float kneeL = s.kneeRest + s.kneeBend * liftL, kneeR = s.kneeRest + s.kneeBend * liftR;
    p["UpperLegL"] = {upperL - kneeL * 0.35f, 0, 0};
    p["UpperLegR"] = {upperR - kneeR * 0.35f, 0, 0};
    p["LowerLegL"] = {kneeL, 0, 0};
    p["LowerLegR"] = {kneeR, 0, 0};
    p["FootL"] = {-(upperL - kneeL * 0.35f + kneeL) * 0.8f, 0, 0};
    p["FootR"] = {-(upperR - kneeR * 0.35f + kneeR) * 0.8f, 0, 0};
    p["UpperArmL"] = {s.armSwing * swing, 0, 4};
    p["UpperArmR"] = {-s.armSwing * swing, 0, -4};
    p["LowerArmL"] = {-s.elbowBend - 0.4f * s.armSwing * std::max(0.0f, -swing), 0, 0};
    p["LowerArmR"] = {-s.elbowBend - 0.4f * s.armSwing * std::max(0.0f, swing), 0, 0};
    p["Hips"] = {0, s.twist * swing, 0};
    p["Spine"] = {s.lean, -s.twist * swing * 0.6f, 0};
    p["Chest"] = {0, -s.twist * swing * 0.6f, 0};
    p["Head"] = {-s.lean * 0.6f, 0, 0};
    return p;
}

Pose IdlePose(float phase) {
    float breath = std::sin(phase);
    return {{"Chest", {-1.5f * breath, 0, 0}}, {"Head", {1.0f * breath, 2.0f * breath, 0}},
            {"UpperArmL", {2 * breath, 0, 5}}, {"UpperArmR", {2 * breath, 0, -5}},
            {"LowerArmL", {-8, 0, 0}},         {"LowerArmR", {-8, 0, 0}},
            {"UpperLegL", {0, 0, 1}},          {"UpperLegR", {0, 0, -1}}};
}

engine::AnimationClipPtr MakeCycle(const std::string& name, float length, int samples,
                                   const std::function<Pose(float)>& poseAt,
                                   const std::function<float(float)>& hipsLift) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = true;
    for (const DriverBone& bone : DriverSkeleton()) {
        engine::TransformTrack track{bone.path, {}};
        for (int i = 0; i <= samples; ++i) {
            float t = length * float(i) / float(samples);
            float phase = 2 * engine::kPi * float(i % samples) / float(samples);
            Pose pose = poseAt(phase);
            auto it = pose.find(bone.name);
            Vec3 euler = it == pose.end() ? Vec3{} : it->second;
            Vec3 position = bone.offset;
            if (bone.parent < 0) position.y += hipsLift(phase);
            track.keys.push_back({t, position, Quat::Euler(euler)});
        }
        clip->tracks.push_back(std::move(track));
    }
    return clip;
}

}  // namespace

std::vector<engine::AnimationClipPtr> DriverClips() {
    static const std::vector<engine::AnimationClipPtr> clips = [] {
        const Stride walk{1.1f, 24, 38, 4, 16, 12, 3, 0.035f, 5};
        const Stride run{0.68f, 42, 85, 12, 38, 70, 12, 0.07f, 8};
        auto stride = [](const Stride& s) {
            return [s](float phase) { return StridePose(s, phase); };
        };
        auto bob = [](const Stride& s) {
            return [s](float phase) { return s.bob * std::fabs(std::sin(phase)) - s.bob * 0.5f; };
        };
        return std::vector<engine::AnimationClipPtr>{
            MakeCycle("idle", 3.2f, 8, IdlePose,
                      [](float phase) { return 0.006f * std::sin(phase); }),
            MakeCycle("walk", walk.length, 16, stride(walk), bob(walk)),
            MakeCycle("run", run.length, 16, stride(run), bob(run)),
        };
    }();
    return clips;
}

}  // namespace content
