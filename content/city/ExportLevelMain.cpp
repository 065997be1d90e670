// Writes the generated city's level data to a JSON file.
#include <cstdio>

#include "content/city/CityLevel.h"
#include "content/city/LevelJson.h"

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "level.json";
    std::string error;
    if (!city::SaveLevelFile(city::CityLevel(), path, error)) {
        std::fprintf(stderr, "city_export_level: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s\n", path);
    return 0;
}
