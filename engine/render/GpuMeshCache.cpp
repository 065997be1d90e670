/*
 * Keeps a vertex array with its buffers per mesh, keyed by the mesh's address. Get finds or
 * creates the entry and runs Upload when it is new, has another owner or holds another version.
 * Upload interleaves the vertices in reused scratch vectors, joins the submeshes into one index
 * buffer and works out a bounding sphere. Sweep drops the entries whose mesh has been freed.
 */
#include "engine/render/GpuMeshCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/render/GpuResources.h"

namespace engine {
namespace {

// Interleaved: position 3 floats, normal 3, uv 2, colour 4 bytes (as one float slot).
constexpr int kStrideFloats = 9;

// Neither pointer ordering before the other means they share one control block, which tells a new
// mesh from a freed one at the same address.
bool SameOwner(const std::weak_ptr<MeshData>& a, const MeshDataPtr& b) {
    return !a.owner_before(b) && !b.owner_before(a) && !a.expired();
}

// Red takes the lowest byte, so opaque red packs to 0xFF0000FF; adding 0.5 rounds to nearest,
// turning 0.5 into 128.
std::uint32_t PackColor(Color c) {
    auto byte = [](float v) { return std::uint32_t(Clamp01(v) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, gpu] : meshes_) Free(gpu);
}

void GpuMeshCache::Free(GpuMesh& gpu) {
    if (!gpu::contextAlive()) return;
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
}

const GpuMesh* GpuMeshCache::Get(const MeshDataPtr& mesh) {
    if (!mesh || mesh->positions.empty()) return nullptr;
    auto [it, inserted] = meshes_.try_emplace(mesh.get());
    GpuMesh& gpu = it->second;
    if (inserted || !SameOwner(gpu.source, mesh) || gpu.version != mesh->version) {
        gpu.source = mesh;
        Upload(gpu, *mesh);
    }
    return &gpu;
}

void GpuMeshCache::Upload(GpuMesh& gpu, const MeshData& mesh) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    const std::size_t n = mesh.positions.size();
    scratch_.resize(n * kStrideFloats);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &scratch_[i * kStrideFloats];
        Vec3 p = mesh.positions[i];
        Vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up();
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
        std::uint32_t c = PackColor(i < mesh.colors.size() ? mesh.colors[i] : Color::white());
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nrm.x, v[4] = nrm.y, v[5] = nrm.z;
        v[6] = uv.x, v[7] = uv.y;
        // Copies the raw bits: a conversion to float would change the four bytes that attribute 3
        // reads at offset 32.
        std::memcpy(&v[8], &c, 4);
    }
    Vec3 lo = mesh.positions[0], hi = lo;
    for (Vec3 p : mesh.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    gpu.boundsCentre = (lo + hi) * 0.5f;
    // Half the box's diagonal reaches its corners, so the sphere holds every vertex; a box from -1
    // to 1 on each axis gives about 1.73.
    gpu.boundsRadius = (hi - lo).length() * 0.5f;
    indexScratch_.clear();
    gpu.submeshes.clear();
    for (auto& s : mesh.submeshes) {
        // Ranges count indices, not bytes: submeshes of 6 and 3 indices become {0, 6} and {6, 3}.
        gpu.submeshes.push_back({std::uint32_t(indexScratch_.size()), std::uint32_t(s.size())});
        // An index past the last vertex becomes 0, so it cannot point outside the vertex buffer.
        for (std::uint32_t index : s) indexScratch_.push_back(index < n ? index : 0);
    }
    // Bound before the rest because the vertex array records the index buffer binding and the
    // attribute layout set below.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * 4), scratch_.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexScratch_.size() * 4),
                 indexScratch_.data(), GL_STATIC_DRAW);
    const GLsizei stride = kStrideFloats * 4;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(32));
    glBindVertexArray(0);
    gpu.version = mesh.version;
    gpu::countUpload();
}

void GpuMeshCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
