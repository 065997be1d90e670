#pragma once
// Random identifiers for the stand-ins (installation ids, messaging tokens).
#include <cstddef>
#include <string>

namespace services {

// `length` characters of the URL-safe Base64 alphabet, from the system's random source.
std::string RandomId(std::size_t length);

}  // namespace services
