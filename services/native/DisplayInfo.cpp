/*
 * Answers screen queries from a replaceable provider, or with default figures when none is set.
 */
#include "services/native/DisplayInfo.h"

#include <mutex>

namespace services {
namespace {

std::mutex g_mutex;
std::function<DisplayFacts()> g_provider;

}  // namespace

void DisplayInfo::SetProvider(std::function<DisplayFacts()> provider) {
    std::lock_guard lock(g_mutex);
    g_provider = std::move(provider);
}

DisplayFacts DisplayInfo::Current() {
    std::function<DisplayFacts()> provider;
    {
        // Only the copy happens under the lock, so a provider may itself call SetProvider or
        // Current without deadlocking.
        std::lock_guard lock(g_mutex);
        provider = g_provider;
    }
    return provider ? provider() : DisplayFacts{};
}

}  // namespace services
