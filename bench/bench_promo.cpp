// Animated advert conversion, whole process against apngdis on the same file: a 60-frame
// 320x320 RGBA APNG, side by side in one run. Goal: our process at most 0.05x the time of
// apngdis (the command writes frames on several threads; the game converts one at a time).
//   build/bench/bench_promo            (Release build)
// The program also runs the conversion itself when called as
//   bench_promo --apng-frames IN.png OUTDIR
// so "whole process" means a fresh process for both tools. BENCH_PROMO_KEEP_INPUT=FILE keeps
// the generated animation there for profiling.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/promo/ApngConversion.h"
#include "game/promo/ApngFramesCommand.h"
#include "game/promo/IAS_Manager.h"
#include "game/promo/PngBytes.h"
#include "game/promo/PngFrameFile.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

}  // namespace
// Parameters further down reuse these two names, so their defaults are written ::kSize and
// ::kFrames; without the :: the name would mean the parameter itself.
constexpr int kSize = 320;
constexpr int kFrames = 60;
namespace {

// main fills in these paths before any benchmark runs.
fs::path g_self;
fs::path g_work;
fs::path g_input;
// Best time of each tool in seconds; 0 means it has no successful run yet, and main then prints no
// ratio.
double g_oursSeconds = 0;
double g_apngdisSeconds = 0;

// A banner-like animation: a colour gradient, a translucent disc sweeping across it and
// fine grain, every frame a full-size frame as exporters of video-like adverts write them.
Bytes FramePixels(int frame, int kSize = ::kSize, int kFrames = ::kFrames) {
    Bytes rgba(static_cast<size_t>(kSize) * kSize * 4);
    // The seed depends only on the frame number, so every run builds the same pixels. The unsigned
    // arithmetic wraps by design.
    uint32_t grain = 12345u + static_cast<uint32_t>(frame) * 7919u;
    // At 320 pixels and 60 frames the disc's centre moves from x = 64 in frame 0 to x = 252.8 in
    // frame 59. Its radius stays 70 pixels at any image size.
    double cx = kSize * (0.2 + 0.6 * frame / kFrames), cy = kSize * 0.5;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            grain = grain * 1103515245u + 12345u;
            // Four bits give 0 to 15, so the noise runs from -8 to 7.
            int noise = static_cast<int>((grain >> 16) & 15) - 8;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            double d = std::hypot(x - cx, y - cy);
            bool inDisc = d < 70;
            // The clamp matters at both ends: at x = 319 the gradient is 254, and noise of 7 would
            // make 261, which would wrap to 5 in a byte.
            p[0] =
                static_cast<uint8_t>(std::clamp((inDisc ? 250 : x * 255 / kSize) + noise, 0, 255));
            p[1] =
                static_cast<uint8_t>(std::clamp((inDisc ? 200 : y * 255 / kSize) + noise, 0, 255));
            p[2] = static_cast<uint8_t>(std::clamp(((x + y + frame * 4) & 255) + noise, 0, 255));
            // Alpha rises from 160 at the disc's centre to 229 at its rim (d just under 70) and is
            // 255 outside.
            p[3] = static_cast<uint8_t>(inDisc ? 160 + static_cast<int>(d) : 255);
        }
    }
    return rgba;
}

// Turns pixels into PNG scanlines: each row is one filter byte followed by its filtered bytes. For
// 320 x 320 that is 409,600 + 320 bytes, just what is reserved.
Bytes Scanlines(const Bytes& rgba, int kSize = ::kSize) {
    Bytes raw;
    raw.reserve(rgba.size() + kSize);
    for (int y = 0; y < kSize; ++y) {
        raw.push_back(1);  // Sub, as encoders pick for gradients
        const uint8_t* row = &rgba[static_cast<size_t>(y) * kSize * 4];
        // Each byte is stored as the difference from the same channel one pixel (4 bytes) to the
        // left; the first pixel has no neighbour and subtracts 0. The cast wraps modulo 256, as
        // the filter requires: 10 after 250 is stored as 16.
        for (int i = 0; i < kSize * 4; ++i)
            raw.push_back(static_cast<uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0)));
    }
    return raw;
}

Bytes Zlib(const Bytes& raw) {
    // size goes into compress2 as the buffer's capacity and comes back as the length written, so
    // the resize afterwards trims the unused tail.
    uLongf size = compressBound(raw.size());
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), raw.size(), 6);
    out.resize(size);
    return out;
}

// Writes the chunks in the order an APNG needs: header, animation control, then a frame control
// chunk ahead of each frame's data, and the end chunk.
Bytes BuildBenchmarkApng(int kSize = ::kSize, int kFrames = ::kFrames) {
    using promo::AppendUint32BE;
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendUint32BE(header, kSize);
    AppendUint32BE(header, kSize);
    // 8 bits a channel, colour type 6 (RGBA), then the standard compression and filter methods and
    // no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    promo::PngFrameFile::AppendChunk(file, "IHDR", header);
    Bytes actl;
    AppendUint32BE(actl, kFrames);
    // A play count of 0 loops for ever.
    AppendUint32BE(actl, 0);
    promo::PngFrameFile::AppendChunk(file, "acTL", actl);
    // fcTL and fdAT chunks share one numbering without gaps, while IDAT carries no number: frame 0
    // uses 0, frame 1 uses 1 and 2, frame 2 uses 3 and 4.
    uint32_t sequence = 0;
    for (int f = 0; f < kFrames; ++f) {
        Bytes fctl;
        AppendUint32BE(fctl, sequence++);
        AppendUint32BE(fctl, kSize);
        AppendUint32BE(fctl, kSize);
        AppendUint32BE(fctl, 0);
        AppendUint32BE(fctl, 0);
        // A delay of 4/100 s, then dispose and blend modes 0: the frame stays on the canvas and
        // the next one replaces its pixels, alpha included.
        fctl.insert(fctl.end(), {0, 4, 0, 100, 0, 0});
        promo::PngFrameFile::AppendChunk(file, "fcTL", fctl);
        Bytes stream = Zlib(Scanlines(FramePixels(f, kSize, kFrames), kSize));
        // The first frame is the plain PNG image, so it goes into IDAT. Later frames hold the same
        // kind of stream behind a sequence number.
        if (f == 0) {
            promo::PngFrameFile::AppendChunk(file, "IDAT", stream);
        } else {
            Bytes fdat;
            AppendUint32BE(fdat, sequence++);
            fdat.insert(fdat.end(), stream.begin(), stream.end());
            promo::PngFrameFile::AppendChunk(file, "fdAT", fdat);
        }
    }
    promo::PngFrameFile::AppendChunk(file, "IEND", {});
    return file;
}

// Single quotes make the shell take a path with spaces as one word.
std::string Quote(const fs::path& p) {
    std::string quoted = "'";
    quoted += p.string();
    quoted += "'";
    return quoted;
}

// Wall-clock seconds until the command ends, shell start-up included, or -1 if it did not exit
// with 0.
double RunTimed(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? seconds : -1;
}

// Shared by both whole-process benchmarks. It reports its own times, so they have to be registered
// with UseManualTime; best keeps the fastest run for main's ratio.
void ReportSeconds(benchmark::State& state, const std::string& command, double& best) {
    for (auto _ : state) {
        double seconds = RunTimed(command);
        if (seconds < 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
        state.SetIterationTime(seconds);
        if (best == 0 || seconds < best) best = seconds;
    }
}

void BM_ApngFramesWholeProcess(benchmark::State& state) {
    fs::path out = g_work / "ours";
    fs::create_directories(out);
    ReportSeconds(
        state,
        Quote(g_self) + " --apng-frames " + Quote(g_input) + " " + Quote(out) + " >/dev/null",
        g_oursSeconds);
}

void BM_ApngdisWholeProcess(benchmark::State& state) {
    if (std::system("command -v apngdis >/dev/null 2>&1") != 0) {
        state.SkipWithError("apngdis is not installed (scripts/deps installs it)");
        return;
    }
    fs::path dir = g_work / "apngdis";
    fs::create_directories(dir);
    // The copy is made before timing starts. Overwriting lets the benchmark function run more than
    // once in the same work folder.
    fs::copy_file(g_input, dir / "anim.png", fs::copy_options::overwrite_existing);
    ReportSeconds(state, "cd " + Quote(dir) + " && apngdis anim.png frame >/dev/null",
                  g_apngdisSeconds);
}

// The same conversion inside this process, without process start-up.
void BM_ApngFramesInProcess(benchmark::State& state) {
    // The file is read once, ahead of the loop, so only the conversion and its output are timed.
    std::ifstream in(g_input, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::path out = g_work / "inprocess";
    fs::create_directories(out);
    for (auto _ : state) {
        auto result = promo::ConvertApngToFrameFiles(bytes, "advert.png", out);
        if (!result.ok()) state.SkipWithError(result.error.c_str());
    }
}

// The game's own conversion, one step per frame inside a world: the longest frame is what
// the menu would stutter by. Goal: at most 8 ms.
void LongestConversionFrame(benchmark::State& state, const Bytes& apng) {
    // The benchmark's argument serves only to give each input its own folder: ingame_1 and
    // ingame_2.
    fs::path data = g_work / ("ingame_" + std::to_string(state.range(0)));
    for (auto _ : state) {
        // Emptying the folder makes every iteration convert from scratch.
        fs::remove_all(data);
        fs::create_directories(data);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the manager looks for it.
        std::ofstream(data / "IAS_1a_animated.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(apng.data()), apng.size());
        engine::Application::setPersistentDataPath(data.string());
        double longest = 0;
        int frames = 0;
        {
            engine::World world;
            world.setFixedFrameTime(1.0f / 60.0f);
            auto* manager = engine::GameObject::Create("IAS")->AddComponent<promo::IAS_Manager>();
            // The smallest catalogue that works: one slot with one advert, whose adTextureId 0
            // points at the single entry added to advertTextures.
            manager->advertData.slotInts.push_back({1, {}, 0, 0});
            promo::AdData advert;
            advert.fileName = "1a_animated.png";
            advert.hasAnimatedImage = true;
            advert.adTextureId = 0;
            manager->advertData.slotInts[0].advert.push_back(advert);
            manager->advertTextures.emplace_back();
            manager->LoadAnimatedTextures(0, promo::IASAdSize::Square, 0);
            // The frame limit ends the loop if the queue never empties.
            while (!manager->animatedTextureLoadQueue.empty() && frames < 100000) {
                auto start = std::chrono::steady_clock::now();
                world.Frame();
                longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                                std::chrono::steady_clock::now() - start)
                                                .count());
                ++frames;
                // Outside the measured span, so the sleep does not count towards the longest
                // frame.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // An empty queue alone does not prove success, so the result is checked too.
            if (manager->advertTextures[0].animationFrames == 0)
                state.SkipWithError("the conversion made no frames");
        }
        // Manual time is in seconds. What gets reported is the longest frame, not the whole
        // conversion; the counters below keep the last iteration's values.
        state.SetIterationTime(longest / 1000.0);
        state.counters["longest_frame_ms"] = longest;
        state.counters["frames"] = frames;
    }
}

void BM_InGameConversion320x320x60(benchmark::State& state) {
    std::ifstream in(g_input, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LongestConversionFrame(state, bytes);
}

void BM_InGameConversion2048x2048x4(benchmark::State& state) {
    // Static, so this large input is built once even if the function is called again.
    static const Bytes big = BuildBenchmarkApng(2048, 4);
    LongestConversionFrame(state, big);
}

BENCHMARK(BM_InGameConversion320x320x60)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_InGameConversion2048x2048x4)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_ApngFramesWholeProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ApngdisWholeProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ApngFramesInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before any set-up: the child process that BM_ApngFramesWholeProcess starts
    // should do the conversion and nothing else.
    if (argc == 4 && std::string(argv[1]) == "--apng-frames") {
        engine::Debug::SetEcho(true);
        return promo::RunApngFramesCommand(argv[2], argv[3]);
    }
    // The link is resolved here because within a shell command /proc/self/exe would name another
    // process's program.
    g_self = fs::canonical("/proc/self/exe");
    // The process id keeps runs at the same time apart.
    g_work = fs::temp_directory_path() / ("bench_promo_" + std::to_string(::getpid()));
    fs::create_directories(g_work);
    g_input = g_work / "advert.png";
    // A path outside g_work survives the clean-up at the end.
    if (const char* keep = std::getenv("BENCH_PROMO_KEEP_INPUT")) g_input = keep;
    Bytes apng = BuildBenchmarkApng();
    std::ofstream(g_input, std::ios::binary)
        .write(reinterpret_cast<const char*>(apng.data()), apng.size());
    std::printf("input: %d frames %dx%d RGBA, %zu bytes\n", kFrames, kSize, kSize, apng.size());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_oursSeconds > 0 && g_apngdisSeconds > 0)
        std::printf("apng-frames %.3f s, apngdis %.3f s (best runs): ratio %.3f (goal <= 0.05)\n",
                    g_oursSeconds, g_apngdisSeconds, g_oursSeconds / g_apngdisSeconds);
    // With an error code, a failed deletion does not throw.
    std::error_code ec;
    fs::remove_all(g_work, ec);
    return 0;
}
