// dorvel-hub: runs the hub's demo scene data headless, on the simulated services,
// following a scenario of timed inputs, and prints the log with the game time of each line.

#include "DemoScenes.h"
#include "Scenario.h"

#include "backends/ConsoleLog.h"
#include "backends/FilePreferences.h"
#include "platform/World.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#ifndef DORVEL_APP_DIR
#define DORVEL_APP_DIR "app"
#endif

namespace {

struct Options {
    std::string scenario = std::string(DORVEL_APP_DIR) + "/scenarios/demo.txt";
    double frameTime = 0.02;
    double length = 0;
    std::string dataFolder;
};

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: dorvel-hub [options]\n"
                 "Runs the hub's demo headless on simulated services and prints its log.\n\n"
                 "  --scenario FILE    the scenario of timed inputs (default: %s/scenarios/demo.txt)\n"
                 "  --frame-time S     seconds per frame, above 0 and at most 1 (default: 0.02)\n"
                 "  --length S         run at least S seconds in all (default: as long as the scenario)\n"
                 "  --data DIR         folder of the preferences file (default: %s)\n"
                 "  --help             this text\n",
                 DORVEL_APP_DIR, DefaultDataFolder().string().c_str());
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// Returns 0 to go on, or the exit code.
int ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return -1;
        }
        const char* v = value();
        if (!v) {
            std::fprintf(stderr, "dorvel-hub: %s needs a value (see --help)\n", a.c_str());
            return 2;
        }
        if (a == "--scenario") {
            o.scenario = v;
        } else if (a == "--data") {
            o.dataFolder = v;
        } else if (a == "--frame-time") {
            if (!ParseNumber(v, o.frameTime) || !(o.frameTime > 0 && o.frameTime <= 1)) {
                std::fprintf(stderr, "dorvel-hub: --frame-time wants seconds above 0 and at most 1, not '%s'\n", v);
                return 2;
            }
        } else if (a == "--length") {
            if (!ParseNumber(v, o.length) || !(o.length >= 0 && o.length <= 86400)) {
                std::fprintf(stderr, "dorvel-hub: --length wants seconds from 0 to 86400, not '%s'\n", v);
                return 2;
            }
        } else {
            std::fprintf(stderr, "dorvel-hub: unknown option '%s' (see --help)\n", a.c_str());
            return 2;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (int code = ParseOptions(argc, argv, options)) return code < 0 ? 0 : code;

    std::ifstream file(options.scenario);
    if (!file) {
        std::fprintf(stderr, "dorvel-hub: cannot read the scenario '%s'\n", options.scenario.c_str());
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    Scenario scenario;
    std::string error;
    if (!ParseScenario(text.str(), scenario, error)) {
        std::fprintf(stderr, "dorvel-hub: %s: %s\n", options.scenario.c_str(), error.c_str());
        return 2;
    }

    ConsoleLog console;
    Log log(&console);
    FilePreferences prefs(options.dataFolder.empty() ? DefaultDataFolder() : std::filesystem::path(options.dataFolder), &log);
    std::printf("dorvel-hub demo: preferences in %s\n", prefs.FilePath().string().c_str());

    Services services;
    services.log = &console;
    services.preferences = &prefs;
    {
        World world(services);
        console.SetClock(&world.time);
        RegisterDemoScenes(world);
        world.LoadSceneNow(0);
        RunScenario(world, scenario, options.frameTime, options.length);
        console.SetClock(nullptr);
    }
    if (!prefs.Save()) return 1;
    std::printf("dorvel-hub demo: preferences saved to %s:\n", prefs.FilePath().string().c_str());
    std::ifstream saved(prefs.FilePath());
    std::printf("%s\n", std::string(std::istreambuf_iterator<char>(saved), {}).c_str());
    return 0;
}
