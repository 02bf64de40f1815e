// dorvel-hub: runs the hub's demo scene data headless, on the simulated services,
// following a scenario of timed inputs, and prints the log with the game time of each line.

#include "DemoScenes.h"
#include "DemoServer.h"
#include "Scenario.h"

#include "backends/ConsoleLog.h"
#include "backends/CurlHttpClient.h"
#include "backends/FilePreferences.h"
#include "backends/RecordingUrlOpener.h"
#include "backends/SimulatedAdService.h"
#include "backends/SimulatedWebView.h"
#include "platform/scene/World.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#ifndef DORVEL_APP_DIR
// Fallback for builds that do not define the macro. It is a relative path, so the scenario and
// catalogue are then looked up from the current working directory.
#define DORVEL_APP_DIR "app"
#endif

namespace {

struct Options {
    std::string scenario = std::string(DORVEL_APP_DIR) + "/scenarios/demo.txt";
    double frameTime = 0.02;
    double length = 0;
    // Left empty, main falls back to DefaultDataFolder("dorvel-hub").
    std::string dataFolder;
    std::string catalogue; // a real catalogue host; empty: the built-in loopback one
};

void Usage(std::FILE* out) {
    // The three %s take the arguments below in order: application folder, default data folder,
    // application folder again. The temporary string behind c_str() lives until the call ends.
    std::fprintf(out,
                 "Usage: dorvel-hub [options]\n"
                 "Runs the hub's demo headless on simulated services and prints its log.\n\n"
                 "  --scenario FILE    the scenario of timed inputs (default: %s/scenarios/demo.txt)\n"
                 "  --frame-time S     seconds per frame, above 0 and at most 1 (default: 0.02)\n"
                 "  --length S         run at least S seconds in all (default: as long as the scenario)\n"
                 "  --data DIR         folder of the preferences file (default: %s)\n"
                 "  --catalogue URL    a real catalogue host (http[s]://host[:port]) instead of the\n"
                 "                     built-in loopback server serving %s/catalogue\n"
                 "  --help             this text\n",
                 DORVEL_APP_DIR, DefaultDataFolder("dorvel-hub").string().c_str(), DORVEL_APP_DIR);
}

// Succeeds only if strtod consumed something and stopped at the terminator: "0.5" passes, while ""
// and "0.5s" fail. `out` is written even on failure, and "nan" or "inf" parse, so callers must
// check the range themselves.
bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// Returns 0 to go on, or the exit code.
int ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances `i` past the value, so the loop's own ++i lands on the next option. Gives null
        // when the option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        // Tested before a value is fetched, so --help works as the last argument. The -1 is
        // nonzero, which stops main, and main turns it into exit code 0.
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return -1;
        }
        // Fetched before the name is matched, so every option handled below must take a value; a
        // flag without one belongs above, next to --help.
        const char* v = value();
        if (!v) {
            std::fprintf(stderr, "dorvel-hub: %s needs a value (see --help)\n", a.c_str());
            return 2;
        }
        if (a == "--scenario") {
            o.scenario = v;
        } else if (a == "--data") {
            o.dataFolder = v;
        } else if (a == "--catalogue") {
            std::string url = v;
            while (!url.empty() && url.back() == '/') url.pop_back();
            // rfind with position 0 can match only at the start, which makes this a case-sensitive
            // prefix test.
            if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
                std::fprintf(stderr, "dorvel-hub: --catalogue wants an http:// or https:// URL, not '%s'\n", v);
                return 2;
            }
            o.catalogue = url;
        } else if (a == "--frame-time") {
            // The range is written as a negated "inside" test so that NaN, for which both
            // comparisons are false, is rejected too.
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

// Exit codes: 2 for a bad option or scenario, 1 when the catalogue server does not start or the
// preferences are not saved, 0 otherwise.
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
    const std::filesystem::path dataFolder =
        options.dataFolder.empty() ? DefaultDataFolder("dorvel-hub") : std::filesystem::path(options.dataFolder);

    // Constructed in either mode, but started only when no --catalogue was given.
    DemoServer server(std::string(DORVEL_APP_DIR) + "/catalogue");
    DemoConfig config;
    if (options.catalogue.empty()) {
        if (!server.Start(error)) {
            std::fprintf(stderr, "dorvel-hub: the demo's catalogue server: %s\n", error.c_str());
            return 1;
        }
        config.catalogueOrigin = server.Origin();
        std::printf("dorvel-hub demo: catalogue served at %s\n", config.catalogueOrigin.c_str());
    } else {
        config.catalogueOrigin = options.catalogue;
        std::printf("dorvel-hub demo: catalogue host %s\n", config.catalogueOrigin.c_str());
    }

    // The HTTP client and the link recorder sit outside Run, so they survive a relaunch: the
    // "links" report keeps the links opened by earlier runs.
    CurlHttpClient http;
    RecordingUrlOpener links(log); // the demo prints the links it would open
    // One program run: the preferences read from their file, the simulated services, the World.
    struct Run {
        // Members are destroyed in reverse order, so even without `shutdown` the World goes before
        // the services it was handed pointers to.
        std::unique_ptr<FilePreferences> prefs;
        std::unique_ptr<SimulatedAdService> ads;
        std::unique_ptr<SimulatedWebViewService> webViews;
        std::unique_ptr<World> world;
    } run;
    // Builds the services first, because the World receives raw pointers to them and Run keeps the
    // ownership.
    auto launch = [&] {
        run.prefs = std::make_unique<FilePreferences>(dataFolder, &log);
        std::printf("dorvel-hub demo: preferences in %s\n", run.prefs->FilePath().string().c_str());
        run.ads = std::make_unique<SimulatedAdService>(log);
        run.webViews = std::make_unique<SimulatedWebViewService>();
        Services services;
        services.log = &console;
        services.preferences = run.prefs.get();
        services.http = &http;
        services.ads = run.ads.get();
        services.webViews = run.webViews.get();
        services.urls = &links;
        run.world = std::make_unique<World>(services);
        // The ad service and the console borrow the World's clock, so they are connected once it
        // exists and before scene 0 loads, so that lines logged during the load already have a
        // clock.
        run.ads->RunOnItsOwn(&run.world->time);
        console.SetClock(&run.world->time);
        RegisterDemoScenes(*run.world, config);
        run.world->LoadSceneNow(0);
    };
    auto shutdown = [&] {
        run.world.reset(); // orderly: every object's hooks run
        // The clock was part of the World just destroyed; without this the console would hold a
        // dangling pointer until the next launch.
        console.SetClock(nullptr);
        run.webViews.reset();
        run.ads.reset();
        // Saved after the World is gone, so preferences set by its closing hooks are included. The
        // result is kept because the object is destroyed next.
        bool saved = run.prefs->Save();
        run.prefs.reset();
        ResetProgramState();
        return saved;
    };

    launch();
    ScenarioHost host;
    host.world = run.world.get();
    host.frameTime = options.frameTime;
    host.length = options.length;
    // Captures `host` by reference and reads host.world at each call, so it follows a relaunch.
    host.network = [&](bool up) {
        if (!options.catalogue.empty()) {
            host.world->log.Warning("network up/down only works with the built-in catalogue server");
        } else if (up) {
            std::string why;
            if (!server.Start(why)) host.world->log.Error(why);
        } else {
            server.Stop();
        }
    };
    host.relaunch = [&] {
        shutdown();
        launch();
        // The old pointer died with the previous World; RunScenario and the reports reach the new
        // one through this field.
        host.world = run.world.get();
    };
    host.reports["screen"] = [&] { return DescribeScreen(host.world->screen); };
    host.reports["clock"] = [&] { return DescribeClock(host.world->time); };
    host.reports["ads"] = [&] { return run.ads->Summary(); };
    host.reports["links"] = [&] {
        std::string all;
        // Joins with a separator before all but the first: "a", then "a, b".
        for (const auto& url : links.opened) all += (all.empty() ? "" : ", ") + url;
        return all.empty() ? std::string("none opened") : all;
    };
    host.reports["webview"] = [&] {
        const auto* view = run.webViews->Latest();
        return view ? SimulatedWebViewService::Describe(*view) : std::string("no web view yet");
    };
    // Frames run faster than real time; while a request is in flight they go at the pace
    // of real time, so the network answers within the game time it would take.
    host.beforeFrame = [&] {
        // With the default frame time, each frame begun with a request in flight waits at least 20
        // ms.
        if (http.InFlight() > 0) std::this_thread::sleep_for(std::chrono::duration<double>(options.frameTime));
    };
    RunScenario(scenario, host);

    // run.prefs no longer exists after `shutdown`, so the path is put together here instead of
    // asked from FilePath().
    const std::filesystem::path prefsFile = dataFolder / "preferences.json";
    if (!shutdown()) return 1;
    std::printf("dorvel-hub demo: preferences saved to %s:\n", prefsFile.string().c_str());
    std::ifstream saved(prefsFile);
    std::printf("%s\n", std::string(std::istreambuf_iterator<char>(saved), {}).c_str());
    return 0;
}
