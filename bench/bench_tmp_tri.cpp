/*
 * Times how long a frame of a headless world takes on the CPU when it draws one mesh of many
 * separate quads. Run builds the camera and the grid once, warms up, then times each Frame call by
 * hand and reports the median beside the triangle count.
 */
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <chrono>
#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Material.h"
using namespace engine;
static void Run(benchmark::State& state) {
    World world; world.setFixedFrameTime(0.02f);
    WindowOptions o; o.headless = true;
    auto& r = world.AddSystem<RenderSystem>(o);
    // The size argument is in tenths: 10 gives 1.0, so quads 0.5 wide at a pitch of 0.6, which
    // never overlap.
    int quads = int(state.range(0)); float size = float(state.range(1)) / 10.0f;
    {
        BuildScope s;
        auto* cam = GameObject::Create("cam"); cam->AddComponent<Camera>()->farClipPlane = 1000;
        cam->transform().setPosition({0,0,-50});
        auto mesh = std::make_shared<MeshData>();
        int n = int(std::sqrt(quads));
        for (int i=0;i<quads;++i){ float x=(i%n-n/2)*0.6f*size, y=(i/n-n/2)*0.6f*size;
            // Taken before the four corners are pushed, so the indices below start at this quad's
            // first vertex.
            auto b=(uint32_t)mesh->positions.size();
            for (auto p: {Vec3{x,y,0},Vec3{x,y+size*0.5f,0},Vec3{x+size*0.5f,y+size*0.5f,0},Vec3{x+size*0.5f,y,0}}) { mesh->positions.push_back(p); mesh->normals.push_back({0,0,-1}); mesh->colors.push_back({1,1,1,1}); }
            mesh->submeshes[0].insert(mesh->submeshes[0].end(), {b,b+1,b+2,b,b+2,b+3}); }
        auto* go = GameObject::Create("m"); go->AddComponent<MeshFilter>()->mesh = mesh; go->AddComponent<MeshRenderer>();
    }
    world.RunFrames(3); glFinish();
    std::vector<double> t;
    // glFinish stays outside the timed span, yet drains the GPU so one frame's work cannot delay
    // the next.
    for (auto _ : state) { auto a=std::chrono::steady_clock::now(); world.Frame(); auto b=std::chrono::steady_clock::now(); glFinish(); t.push_back(std::chrono::duration<double>(b-a).count()); state.SetIterationTime(t.back()); }
    std::sort(t.begin(), t.end()); state.counters["median_ms"] = t[t.size()/2]*1000; state.counters["tris"]=r.lastFrameStats().triangles;
}
BENCHMARK(Run)->Args({10000,1})->Args({10000,10})->Args({40000,1})->Args({1000,100})->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
