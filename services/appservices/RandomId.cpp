/*
 * Builds an id by drawing each character independently from a 64-character alphabet.
 */
#include "services/appservices/RandomId.h"

#include <random>

namespace services {

std::string RandomId(std::size_t length) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::random_device source;
    // Both bounds are inclusive, so the terminating null is left out.
    std::uniform_int_distribution<int> pick(0, 63);
    std::string id(length, 'A');
    for (char& c : id) c = kAlphabet[pick(source)];
    return id;
}

}  // namespace services
