#pragma once
// Base of everything a scene owns (objects and components). It carries the
// life token that handles (Ref<T>) watch, so a handle reads empty once its
// target is destroyed.
#include <memory>

namespace engine {

class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    virtual ~Object() { *alive_ = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<bool>& lifeToken() const { return alive_; }
    // True once Destroy was asked for; the object still exists until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

protected:
    friend class World;
    void markDead() { *alive_ = false; }
    bool destroyRequested_ = false;

private:
    std::shared_ptr<bool> alive_;
};

}  // namespace engine
