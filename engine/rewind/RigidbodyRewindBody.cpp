#include "engine/rewind/RigidbodyRewindBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rewind/TimeRewindRecorder.h"

namespace engine {
namespace {

// Kinematic while the recorder places the body, so the simulation does not
// pull it away from the recorded pose; its own setting comes back afterwards.
class RigidbodyRewindBody : public RewindBody {
public:
    explicit RigidbodyRewindBody(Rigidbody* body) : body_(body) {}
    Vec3 velocity() const override { return body_ ? body_->velocity() : Vec3{}; }
    Vec3 angularVelocity() const override { return body_ ? body_->angularVelocity() : Vec3{}; }
    void setVelocities(Vec3 linear, Vec3 angular) override {
        if (!body_) return;
        body_->setVelocity(linear);
        body_->setAngularVelocity(angular);
    }
    void setFrozen(bool frozen) override {
        if (!body_) return;
        if (frozen) {
            wasKinematic_ = body_->isKinematic;
            body_->isKinematic = true;
        } else {
            body_->isKinematic = wasKinematic_;
        }
    }

private:
    Ref<Rigidbody> body_;
    bool wasKinematic_ = false;
};

}  // namespace

void RegisterRigidbodyRewind() {
    TimeRewindRecorder::SetBodyBinder([](GameObject& go) -> std::unique_ptr<RewindBody> {
        Rigidbody* body = go.GetComponent<Rigidbody>();
        if (!body) return nullptr;
        return std::make_unique<RigidbodyRewindBody>(body);
    });
}

}  // namespace engine
