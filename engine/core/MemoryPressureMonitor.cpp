#include "engine/core/MemoryPressureMonitor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

MemoryPressureMonitor::MemoryPressureMonitor(std::string pressureFile) {
    int fd = open(pressureFile.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Debug::Log("Memory pressure: " + pressureFile + " cannot be opened (" +
                   std::strerror(errno) + "); low-memory warnings come only from the window");
        return;
    }
    // The trigger text is written whole, with its terminating zero, as the kernel asks.
    if (write(fd, kTrigger, std::strlen(kTrigger) + 1) < 0) {
        Debug::Log("Memory pressure: no trigger on " + pressureFile + " (" + std::strerror(errno) +
                   "); low-memory warnings come only from the window");
        close(fd);
        return;
    }
    stopFd_ = eventfd(0, EFD_CLOEXEC);
    if (stopFd_ < 0) {
        Debug::LogError(std::string("Memory pressure: no eventfd (") + std::strerror(errno) + ")");
        close(fd);
        return;
    }
    pressureFd_ = fd;
    waiter_ = std::thread([this] { wait(); });
}

MemoryPressureMonitor::~MemoryPressureMonitor() {
    if (waiter_.joinable()) {
        std::uint64_t one = 1;
        if (write(stopFd_, &one, sizeof one) < 0) {
            // The waiter only ends through this; there is nothing else to try.
        }
        waiter_.join();
    }
    if (pressureFd_ >= 0) close(pressureFd_);
    if (stopFd_ >= 0) close(stopFd_);
}

void MemoryPressureMonitor::wait() {
    pollfd fds[2] = {{pressureFd_, POLLPRI, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        int n = poll(fds, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || fds[1].revents) return;
        if (fds[0].revents & (POLLERR | POLLNVAL)) {
            MainThread::Enqueue(
                [] { Debug::LogWarning("Memory pressure: the trigger went away"); });
            return;
        }
        if (fds[0].revents & POLLPRI)
            // The world is looked up when the queue runs: that may be after this
            // monitor and its world are gone.
            MainThread::Enqueue([] {
                if (World::exists()) World::current().SendLowMemory();
            });
    }
}

}  // namespace engine
