#pragma once
// An object in a scene: a name, a tag, a layer, an active flag, its transform
// and the components that give it behaviour. Objects are owned by the world;
// keep Ref<GameObject> handles, not raw pointers, in fields.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class World;
template <class T>
constexpr unsigned HooksOf();

class GameObject : public Object {
public:
    // Creates an object in the active scene (under `parent` when given).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The first active object with that name (a '/' path walks children from a root).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }
    int sceneHandle() const { return scene_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Adds a component. `init` runs before Awake, so tunables it sets are seen there.
    template <class T, class Init = std::nullptr_t>
    T* AddComponent(Init init = nullptr);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    Component* attach(std::unique_ptr<Component> c, unsigned hooks,
                      const std::function<void(Component&)>& init);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int scene_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int worldIndex_ = -1;
    bool doomed_ = false;   // in a tree that is being destroyed at once
    bool freeing_ = false;  // its OnDestroy hooks are running
};

// Destroys at the end of this frame, or after `delay` seconds of scaled time.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
// Frees at once, children first, running their OnDestroy hooks now (scene
// builders and tests); game code uses Destroy.
void DestroyImmediate(GameObject* object);
// Keeps the object (a root) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T, class Init>
T* GameObject::AddComponent(Init init) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    std::function<void(Component&)> initFn;
    if constexpr (!std::is_same_v<Init, std::nullptr_t>)
        initFn = [init](Component& c) { init(static_cast<T&>(c)); };
    return static_cast<T*>(attach(std::make_unique<T>(), HooksOf<T>(), initFn));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children())
        for (T* t : c->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
