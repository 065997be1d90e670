/*
 * Routes creation, lookup, activation and destruction of objects to the world that owns them.
 * Static lookups ask the current world, while calls made on an object use that object's own world.
 * Only the tag is changed here directly, together with the world's change count.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    // A child belongs in its parent's world, which need not be the current one.
    World& world = parent ? parent->gameObject().world() : World::current();
    return world.createObject(std::move(name), parent);
}
GameObject* GameObject::Find(std::string_view name) {
    return World::current().Find(name);
}
GameObject* GameObject::FindWithTag(std::string_view tag) {
    return World::current().FindWithTag(tag);
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return World::current().FindAllWithTag(tag);
}

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

// components_ is declared after transform_, so components are freed while the transform still
// exists.
GameObject::~GameObject() = default;

void GameObject::setTag(std::string t) {
    // Setting the same tag again leaves the change count alone.
    if (t == tag_) return;
    tag_ = std::move(t);
    ++world_.changeCount_;
}

void GameObject::SetActive(bool active) {
    world_.setActive(*this, active);
}

Component* GameObject::attach(std::unique_ptr<Component> c, unsigned hooks,
                              const std::function<void(Component&)>& init) {
    return world_.attach(*this, std::move(c), hooks, init);
}

// Null is ignored, so callers need not test first.
void Destroy(GameObject* object, float delay) {
    if (object) object->world().destroy(object, delay);
}
void Destroy(Component* component, float delay) {
    if (component) component->gameObject().world().destroy(component, delay);
}
void DestroyImmediate(GameObject* object) {
    if (object) object->world().destroyImmediate(object);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) object->world().dontDestroyOnLoad(object);
}

}  // namespace engine
