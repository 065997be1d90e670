/*
 * Starts the memory pressure monitor as a system of a test world, once with a path that does not
 * exist and once with its default file. Both tests read watching() right after AddSystem, then run
 * a few frames with the monitor in place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/MemoryPressureMonitor.h"
#include "tests/support/TestWorld.h"

using engine::MemoryPressureMonitor;

class MemoryPressureMonitorTest : public testing_support::TestWorld {};

TEST_F(MemoryPressureMonitorTest, WithoutPressureInformationItSaysSoAndStaysIdle) {
    engine::LogCapture log;
    const std::string missing = dataDir().path() + "/no-pressure-here";
    auto& monitor = world().AddSystem<MemoryPressureMonitor>(missing);
    EXPECT_FALSE(monitor.watching());
    EXPECT_TRUE(log.containsPart("Memory pressure: " + missing + " cannot be opened"));
    RunFrames(3);
}

// Where the kernel offers pressure triggers, the monitor sets one and its
// waiting thread stops when the world goes.
TEST_F(MemoryPressureMonitorTest, SetsAKernelTriggerWhereThereIsOne) {
    // Whether the file can be written depends on the machine, so the test is skipped where it
    // cannot, rather than failed.
    if (access(MemoryPressureMonitor::kPressureFile, W_OK) != 0)
        GTEST_SKIP() << "no writable " << MemoryPressureMonitor::kPressureFile;
    auto& monitor = world().AddSystem<MemoryPressureMonitor>();
    EXPECT_TRUE(monitor.watching());
    RunFrames(3);
}
