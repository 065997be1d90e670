// citydrive: the game, and the one-shot commands a developer runs from a shell.
#include <cstdio>

#include "app/GameApp.h"
#include "app/Options.h"
#include "content/cars/VehicleTest.h"
#include "content/city/CheckLevelCommand.h"
#include "content/scenes/StuntTest.h"
#include "content/traffic/TrafficBench.h"
#include "content/vehicles/HoverTest.h"
#include "engine/store/DataFolder.h"
#include "game/promo/ApngFramesCommand.h"
#include "services/appservices/EventsCommand.h"

// Exit codes: 2 for a bad command line, with the usage on stderr; 0 for help, on stdout so it can
// be piped; otherwise what the command or the game returns.
int main(int argc, char** argv) {
    ParseResult parsed = ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "citydrive: %s\n%s", parsed.error.c_str(), UsageText());
        return 2;
    }
    const LaunchOptions& o = parsed.options;
    if (o.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    // The first option that matches wins and the rest are ignored. The hover test has to come
    // before the plain vehicle test, whose flag it also needs and which would otherwise take the
    // run.
    if (o.checkLevel) return city::RunCheckLevelCommand();
    if (o.vehicleTest && o.vehicleTestHover) return content::RunHoverTestCommand();
    if (o.vehicleTest) return content::RunVehicleTestCommand(o.vehicleTestCar);
    if (o.stuntTest) return scenes::RunStuntTestCommand(o.stuntTestCar);
    if (o.trafficBench > 0) return traffic::RunTrafficBenchCommand(o.trafficBench);
    if (!o.apngIn.empty()) return promo::RunApngFramesCommand(o.apngIn, o.apngOut);
    if (o.events) {
        // Reading the events creates nothing, not even the folder.
        auto folder = engine::DataFolder::Locate(o.dataDir);
        // Without a data folder there are no events to read, and the command ends with 1.
        return folder ? services::RunEventsCommand(folder->Root().string()) : 1;
    }
    GameApp app(o);
    return app.Run();
}
