#pragma once
// What a rewarded advert gives the player once it has been watched.
#include <string>

namespace services::ads {

struct Reward {
    std::string Type;
    double Amount = 0;
};

}  // namespace services::ads
