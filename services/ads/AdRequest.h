#pragma once
// What an advert load asks for: network extras (key and value texts handed to
// the ad network with the request) and keywords for targeting.
#include <map>
#include <string>
#include <vector>

namespace services::ads {

struct AdRequest {
    std::map<std::string, std::string> extras;
    std::vector<std::string> keywords;

    AdRequest& AddExtra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
    AdRequest& AddKeyword(std::string keyword) {
        keywords.push_back(std::move(keyword));
        return *this;
    }
};

}  // namespace services::ads
