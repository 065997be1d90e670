#pragma once
// The navigation mesh of the loaded scene, where components find it:
// world().GetSystem<NavMeshSystem>(). A scene builder bakes it; loading a
// scene whose builder bakes none drops the old one.
#include <memory>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshSystem : public WorldSystem {
public:
    // The mesh the builder of the scene being loaded baked; null when it has none.
    // Queries keep scratch state in the mesh: main thread only.
    const NavMesh* mesh() const { return mesh_.get(); }
    // Shared, so a scene loaded again can hand over the mesh it baked before.
    void setMesh(std::shared_ptr<const NavMesh> mesh) {
        mesh_ = std::move(mesh);
        setDuringLoad_ = true;
    }
    void OnSceneLoaded(int buildIndex) override {
        if (!setDuringLoad_) mesh_.reset();
        setDuringLoad_ = false;
    }

    // The world's system, added on first use.
    static NavMeshSystem& Of(World& world);

private:
    std::shared_ptr<const NavMesh> mesh_;
    bool setDuringLoad_ = false;
};

}  // namespace engine
