/*
 * Turns a JSON text, usually read from a file, into a message for the messaging service. Reading
 * checks the file's kind and size before loading it, then leaves the content to the parser and
 * puts the path in front of its error. The first problem found ends the work, so a caller gets a
 * complete message or none, and unknown keys are ignored.
 */
#include "services/appservices/PushMessageFile.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace services {
namespace {

// A push payload is at most 4 KB on the service; anything much larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

}  // namespace

std::optional<MessagingMessage> ParsePushMessage(const std::string& text, std::string& error) {
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested
    // next.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "is not a JSON object";
        return std::nullopt;
    }
    MessagingMessage message;
    auto from = json.find("from");
    if (from == json.end() || !from->is_string() || from->get<std::string>().empty()) {
        error = "needs \"from\": the sender, as a text";
        return std::nullopt;
    }
    message.from = from->get<std::string>();
    if (auto opened = json.find("openedFromTray"); opened != json.end()) {
        if (!opened->is_boolean()) {
            error = "\"openedFromTray\" must be true or false";
            return std::nullopt;
        }
        message.notificationOpened = opened->get<bool>();
    }
    if (auto data = json.find("data"); data != json.end()) {
        if (!data->is_object()) {
            error = "\"data\" must be an object of texts";
            return std::nullopt;
        }
        for (const auto& [key, value] : data->items()) {
            if (!value.is_string()) {
                error = "\"data\" value of \"" + key + "\" must be a text";
                return std::nullopt;
            }
            message.data[key] = value.get<std::string>();
        }
    }
    return message;
}

std::optional<MessagingMessage> ReadPushMessageFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": no such file";
        return std::nullopt;
    }
    // If the size cannot be read, file_size returns the largest possible value, so that file is
    // refused here too. Exactly 65536 bytes still pass.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        error = path + ": too large for a push message";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A failed open shows up here, as a failure without end of file. An empty file gets through
    // and is refused by the parser as not a JSON object.
    if (!in && !in.eof()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::string why;
    auto message = ParsePushMessage(text.str(), why);
    if (!message) error = path + ": " + why;
    return message;
}

}  // namespace services
