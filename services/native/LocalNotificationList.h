#pragma once
// Local notifications on the desktop: groups, channels and scheduled
// notifications are kept in a list (and logged) instead of reaching a tray.
#include <string>
#include <vector>

namespace services {

struct LocalNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string body;
    int sendAfterSeconds = 0;
    std::string smallIcon;
    std::string largeIcon;
    bool dismissAfterTapped = true;
};

class LocalNotificationList {
public:
    static void CreateGroup(const std::string& groupId, const std::string& groupName);
    static void CreateChannel(const std::string& channelId, const std::string& groupId,
                              const std::string& channelName);
    // A notification with the id of a pending one replaces it.
    static void Send(LocalNotification notification);
    static void Cancel(int notificationId);
    static std::vector<LocalNotification> Pending();
    static std::vector<std::string> Channels();
    static void Reset();
};

}  // namespace services
