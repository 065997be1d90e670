/*
 * Keeps pending notifications and channel ids in two lists behind one mutex, and logs what is
 * asked of them. Nothing here counts down the delay: an entry stays pending until Cancel, a Send
 * with the same id, or Reset removes it. The two readers return copies, so a caller can walk them
 * while other threads add or cancel.
 */
#include "services/native/LocalNotificationList.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"

namespace services {
namespace {

std::mutex g_mutex;
std::vector<LocalNotification> g_pending;
std::vector<std::string> g_channels;

}  // namespace

void LocalNotificationList::CreateGroup(const std::string& groupId, const std::string& groupName) {
    engine::Debug::Log("Local notifications: group " + groupId + " (" + groupName + ")");
}

void LocalNotificationList::CreateChannel(const std::string& channelId, const std::string& groupId,
                                          const std::string& channelName) {
    {
        std::lock_guard lock(g_mutex);
        // A repeated id adds no second entry, so Channels keeps the order of first creation; the
        // log line below is written either way.
        if (std::find(g_channels.begin(), g_channels.end(), channelId) == g_channels.end())
            g_channels.push_back(channelId);
    }
    engine::Debug::Log("Local notifications: channel " + channelId + " (" + channelName +
                       ") in group " + groupId);
}

void LocalNotificationList::Send(LocalNotification notification) {
    // Logged before the move further down, which leaves the notification's strings unspecified.
    engine::Debug::Log("Local notifications: #" + std::to_string(notification.id) + " \"" +
                       notification.title + "\" on " + notification.channelId + " in " +
                       std::to_string(notification.sendAfterSeconds) + " s");
    std::lock_guard lock(g_mutex);
    // Dropping the old entry first keeps ids unique and puts the replacement last: sending 1, 2,
    // then 1 again leaves 2, 1.
    std::erase_if(g_pending, [&](const auto& n) { return n.id == notification.id; });
    g_pending.push_back(std::move(notification));
}

void LocalNotificationList::Cancel(int notificationId) {
    engine::Debug::Log("Local notifications: cancelled #" + std::to_string(notificationId));
    std::lock_guard lock(g_mutex);
    std::erase_if(g_pending, [&](const auto& n) { return n.id == notificationId; });
}

std::vector<LocalNotification> LocalNotificationList::Pending() {
    std::lock_guard lock(g_mutex);
    return g_pending;
}

std::vector<std::string> LocalNotificationList::Channels() {
    std::lock_guard lock(g_mutex);
    return g_channels;
}

void LocalNotificationList::Reset() {
    std::lock_guard lock(g_mutex);
    g_pending.clear();
    g_channels.clear();
}

}  // namespace services
