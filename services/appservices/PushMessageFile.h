#pragma once
// A push message written down for the desktop (citydrive --push FILE), as the
// service hands it to the app's message handler:
//
//   {"from": "<sender>", "openedFromTray": true, "data": {"store": "all", "url": "https://..."}}
//
// "from" is required; "openedFromTray" defaults to false and "data" to none. Data values
// are texts, as the service's data dictionary holds only texts.
#include <optional>
#include <string>

#include "services/appservices/Messaging.h"

namespace services {

// The message, or none with `error` saying what is wrong with the file.
std::optional<MessagingMessage> ReadPushMessageFile(const std::string& path, std::string& error);
// The same for the text of such a file.
std::optional<MessagingMessage> ParsePushMessage(const std::string& text, std::string& error);

}  // namespace services
