/*
 * Plays the hub's demo from command-line options to exit code, or opens one scene for inspection
 * without playing it. A played run reads the scenario, settles the data folder and the catalogue's
 * address, opens a window if asked, then passes a ScenarioHost full of callbacks to the scenario
 * runner. Launch and Shutdown form a pair: one builds the preferences, services and World of a
 * launch, the other saves and takes them down, and a relaunch is the second followed by the first.
 * The callbacks use members that are null outside such a pair. Edit mode builds a separate World
 * of its own.
 */
#include "DemoHost.h"

#include "DemoScenes.h"

#include "backends/MemoryPreferences.h"
#include "platform/scene/Inspector.h"

#include "platform/render/RenderDescription.h"

#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <typeinfo>

#ifndef DORVEL_APP_DIR
// Used when the build does not define the macro. The path is relative, so the catalogue, scenarios
// and assets are then looked up from the current working directory.
#define DORVEL_APP_DIR "app"
#endif

namespace {
const std::string kAppDir = DORVEL_APP_DIR;
// The limit for one call of KeepPaceWithTheNetwork, shared by all the requests it waits for.
constexpr double kNetworkWaitSeconds = 0.5;
// Real seconds the simulated store takes for each review step.
constexpr double kReviewDelay = 0.5;
} // namespace

// The parameter is moved from in the initialiser list, so the body has to read options_ instead.
// Once the body has run, an empty scenario path can only mean a window run, which LoadScenario
// relies on.
DemoHost::DemoHost(DemoOptions options)
    : options_(std::move(options)), server_(kAppDir + "/catalogue"), http_([] {
          CurlHttpClient::Settings s;
          s.userAgent = "dorvel-hub";
          return s;
      }()) {
    // A window without a scenario is a person's to click through.
    if (options_.scenario.empty() && !options_.window) options_.scenario = kAppDir + "/scenarios/demo.txt";
    links_.failSchemes.insert("market"); // this device has no store app: store pages fall back to the web
}

// Run normally ends with its own Shutdown, which leaves world_ null, so the call here is for a
// launch that is still up. Its result is dropped because a destructor has no one to report a
// failed save to.
DemoHost::~DemoHost() {
    if (world_) (void)Shutdown();
    desktop_.reset();
    // Drops kept-alive connections while server_ still exists: it is declared before http_ and so
    // is destroyed after it.
    http_.CloseIdleConnections();
    // A folder given with --data never sets this flag and is left on disk. The removal has to
    // follow Shutdown, which writes the preferences into this folder, and it takes an error_code
    // so that a failure cannot throw out of the destructor.
    if (temporaryData_) {
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder_, ignored);
    }
}

// Returns 0 on success, 2 when the scenario or the data folder cannot be used, and 1 when the
// catalogue server or the window fails to start or the preferences cannot be saved. Edit mode
// branches off first and so needs no scenario, data folder or server.
int DemoHost::Run() {
    if (options_.editScene >= 0) return RunEditor();
    Scenario scenario;
    if (!LoadScenario(scenario) || !OpenDataFolder()) return 2;
    if (!StartCatalogue()) return 1;
    if (options_.window) {
        desktop_ = std::make_unique<DesktopHost>();
        std::string error;
        if (!desktop_->Open(options_.windowWidth, options_.windowHeight, options_.frameTime, error)) {
            std::fprintf(stderr, "dorvel-hub --window: %s\n", error.c_str());
            return 1;
        }
    }

    // The window has to be open by now, because Launch picks the web view service and attaches the
    // World according to desktop_.
    Launch();
    ScenarioHost host;
    host.world = world_.get();
    host.frameTime = options_.frameTime;
    host.length = options_.length;
    host.network = [this](bool up) { SetNetwork(up); };
    // Shutdown destroys the World that host.world points to, so the pointer is renewed straight
    // after the new Launch. Capturing host by reference works because it lives in this function
    // until the scenario has ended.
    host.relaunch = [this, &host] {
        (void)Shutdown();
        Launch();
        host.world = world_.get();
    };
    // Runs ahead of a frame: answers from the network are collected first, so the frame about to
    // run can use them, and then the window does its part.
    host.beforeFrame = [this] {
        KeepPaceWithTheNetwork();
        if (desktop_) desktop_->BeforeFrame();
    };
    host.review = [this](const std::string& answer) { ScriptReview(answer); };
    AddReports(host);
    if (desktop_) {
        RunWindow(host, scenario);
    } else {
        RunScenario(scenario, host);
    }

    // Copied out now, because Shutdown destroys prefs_ and the path is still needed to print the
    // saved file.
    const std::filesystem::path prefsFile = prefs_->FilePath();
    if (!Shutdown()) return 1;
    std::printf("dorvel-hub demo: preferences saved to %s:\n", prefsFile.string().c_str());
    std::ifstream saved(prefsFile);
    std::printf("%s\n", std::string(std::istreambuf_iterator<char>(saved), {}).c_str());
    return 0;
}

namespace {

// The component of `object` whose type is `type` ("SceneLookNormalizer", or with its namespace).
Component* FindComponent(SceneObject& object, const std::string& type) {
    // A type can be given in full or by what follows its last "::". With a label "a::b::C", both
    // "a::b::C" and "C" match, but "b::C" does not. The first match wins, so a second component of
    // the same type on the object cannot be reached.
    for (const auto& c : object.Components()) {
        const std::string label = c->TypeLabel();
        const std::size_t colon = label.rfind("::");
        if (label == type || (colon != std::string::npos && label.substr(colon + 2) == type)) return c.get();
    }
    return nullptr;
}

// Inactive objects are found too. When several objects share a name, the first in the World's
// order is taken.
SceneObject* FindAnyObject(const World& world, const std::string& name) {
    for (SceneObject* o : world.Objects()) {
        if (o->name == name) return o;
    }
    return nullptr;
}

// Climbs to the root first and adds names on the way back, so a Plank under Bookcase gives
// "Bookcase/Plank".
std::string Path(const SceneObject& o) {
    return o.Parent() ? Path(*o.Parent()) + "/" + o.name : o.name;
}

} // namespace

// Applies the changes, then the commands, then the new assets, whatever their order on the command
// line, and prints the result. A refused request is counted and the rest still run. Returns 2 for
// an unknown scene, 1 if anything was refused, otherwise 0.
int DemoHost::RunEditor() {
    // Kept in memory, so an edit session leaves no preferences on disk. Declared before the World,
    // which holds a pointer to it through services and must be destroyed first.
    MemoryPreferences prefs;
    Services services;
    services.log = &console_;
    services.preferences = &prefs;
    World world(services);
    DemoConfig config;
    config.catalogueOrigin = "http://127.0.0.1:1"; // nothing is fetched in edit mode
    RegisterDemoScenes(world, config);
    // Checked after registration, since that is what fills the list of scenes.
    if (!world.IsSceneRegistered(options_.editScene)) {
        std::fprintf(stderr, "dorvel-hub: no scene has the build index %d\n", options_.editScene);
        return 2;
    }
    world.OpenSceneForEditing(options_.editScene);
    std::printf("dorvel-hub editor: scene %d opened for editing (nothing plays)\n", options_.editScene);

    int failures = 0;
    for (const auto& change : options_.changes) {
        SceneObject* object = FindAnyObject(world, change.object);
        Component* component = object ? FindComponent(*object, change.component) : nullptr;
        std::string error;
        if (!component) {
            // One message covers both a missing object and an object without that component, as
            // component is null in either case.
            error = "no component " + change.component + " on an object named '" + change.object + "'";
        } else if (Inspector::SetField(*component, change.field, change.value, error)) {
            std::printf("set %s %s.%s = %s\n", change.object.c_str(), change.component.c_str(), change.field.c_str(),
                        change.value.c_str());
            continue;
        }
        std::printf("refused: %s\n", error.c_str());
        ++failures;
    }
    for (const auto& command : options_.commands) {
        SceneObject* object = FindAnyObject(world, command.object);
        Component* component = object ? FindComponent(*object, command.component) : nullptr;
        std::string error;
        if (!component) {
            error = "no component " + command.component + " on an object named '" + command.object + "'";
        } else if (Inspector::RunCommand(*component, command.label, error)) {
            std::printf("ran %s %s \"%s\"\n", command.object.c_str(), command.component.c_str(), command.label.c_str());
            continue;
        }
        std::printf("refused: %s\n", error.c_str());
        ++failures;
    }

    for (const auto& wanted : options_.newAssets) {
        if (Asset* made = world.assets.CreateFromMenu(wanted.menuPath, wanted.name)) {
            std::printf("made %s from the asset menu's '%s'\n", TypeName(typeid(*made)).c_str(), wanted.menuPath.c_str());
        } else {
            std::printf("refused: the asset menu has no entry '%s'\n", wanted.menuPath.c_str());
            ++failures;
        }
    }
    std::printf("objects:\n");
    for (SceneObject* o : world.Objects()) {
        std::printf("  %s%s\n", Path(*o).c_str(), o->ActiveInHierarchy() ? "" : " (inactive)");
        for (const auto& c : o->Components()) {
            // Components with neither fields nor commands to show are left out of the listing.
            if (Inspector::List(*c).empty() && Inspector::Commands(*c).empty()) continue;
            std::string view = Inspector::Describe(*c);
            // Indents the second and later lines of a multi-line view to line up under the first.
            // The search resumes just past the newline it handled, and the inserted spaces hold no
            // newline, so the loop ends.
            for (std::size_t at = view.find('\n'); at != std::string::npos; at = view.find('\n', at + 1)) {
                view.insert(at + 1, "    ");
            }
            std::printf("    %s\n", view.c_str());
        }
    }
    std::printf("asset menu:\n");
    for (const AssetStore::MenuEntry& entry : world.assets.MenuEntries()) {
        std::printf("  %s (makes a %s)\n", entry.path.c_str(), entry.typeName.c_str());
    }
    std::printf("assets:\n");
    for (const auto& asset : world.assets.All()) {
        std::string view = Inspector::Describe(*asset);
        for (std::size_t at = view.find('\n'); at != std::string::npos; at = view.find('\n', at + 1)) {
            view.insert(at + 1, "  ");
        }
        std::printf("  %s\n", view.c_str());
    }
    std::printf("render state:\n%s\n", DescribeRenderState(world).c_str());
    return failures == 0 ? 0 : 1;
}

// Adds the window's callbacks to the host and plays the scenario, which may be empty. The window
// is then stepped by hand until closed, unless a length was given.
void DemoHost::RunWindow(ScenarioHost& host, const Scenario& scenario) {
    const std::filesystem::path pictures = options_.screenshotDir.empty() ? "." : options_.screenshotDir;
    if (!options_.screenshotDir.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(pictures, ignored);
    }
    host.running = [this] { return desktop_->Running(); };
    // A relative file name lands in the pictures folder: with --screenshot-dir shots, "a.png"
    // becomes "shots/a.png". An absolute path is used unchanged. The folder is captured by value
    // because the host outlives this function.
    host.screenshot = [this, pictures](const std::string& file, std::string& error) {
        const std::filesystem::path path = std::filesystem::path(file).is_absolute() ? std::filesystem::path(file) : pictures / file;
        return desktop_->Screenshot(path.string(), error);
    };
    RunScenario(scenario, host);
    // Without a length, the window is the user's until they close it.
    if (options_.length <= 0) {
        while (desktop_->Running()) {
            // The scenario runner is finished, so this loop has to call the hook itself. Without
            // it neither the network wait nor the window's part of the frame would happen.
            host.beforeFrame();
            world_->Step(host.frameTime);
        }
    }
    // A closed window cannot be pictured, so this applies while it is still open, as after a run
    // ended by --length.
    if (!options_.screenshotDir.empty() && desktop_->Running()) {
        std::string error;
        const std::string last = (pictures / "last.png").string();
        if (!desktop_->Screenshot(last, error)) std::fprintf(stderr, "dorvel-hub: %s\n", error.c_str());
    }
    std::printf("dorvel-hub window: %s\n", desktop_->Figures().c_str());
}

// With no scenario path, the scenario is left as the caller made it and that counts as success.
// Otherwise the whole file is read before parsing, and a failure is reported here, so the caller
// only has to stop.
bool DemoHost::LoadScenario(Scenario& scenario) {
    if (options_.scenario.empty()) return true; // a window without a scenario
    std::ifstream file(options_.scenario);
    if (!file) {
        std::fprintf(stderr, "dorvel-hub: cannot read the scenario '%s'\n", options_.scenario.c_str());
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    if (!ParseScenario(text.str(), scenario, error)) {
        std::fprintf(stderr, "dorvel-hub: %s: %s\n", options_.scenario.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool DemoHost::OpenDataFolder() {
    if (!options_.dataFolder.empty()) {
        dataFolder_ = options_.dataFolder;
        std::printf("dorvel-hub demo: preferences kept in %s\n", dataFolder_.string().c_str());
        return true;
    }
    // A fresh folder each run, so every run starts as a first launch and tells the same story.
    std::error_code ec;
    // mkdtemp overwrites the six X characters in place, which is why it gets the string's own
    // writable buffer and why pattern holds the real folder name afterwards. If the temporary
    // directory cannot be found, ec is set and mkdtemp is not called.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "dorvel-hub-demo-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        std::fprintf(stderr, "dorvel-hub: cannot make a temporary data folder (%s); use --data DIR\n",
                     ec ? ec.message().c_str() : std::strerror(errno));
        return false;
    }
    dataFolder_ = pattern;
    // Set only once the folder exists, because the destructor deletes dataFolder_ on the strength
    // of this flag.
    temporaryData_ = true;
    std::printf("dorvel-hub demo: preferences in the fresh folder %s (removed at exit; --data DIR keeps one)\n",
                dataFolder_.string().c_str());
    return true;
}

// Settles catalogueOrigin_, which Launch copies into the scenes' configuration. An address from
// the command line is taken without contacting it, and the built-in server then stays stopped.
bool DemoHost::StartCatalogue() {
    if (!options_.catalogue.empty()) {
        catalogueOrigin_ = options_.catalogue;
        std::printf("dorvel-hub demo: catalogue host %s\n", catalogueOrigin_.c_str());
        return true;
    }
    std::string error;
    if (!server_.Start(error)) {
        std::fprintf(stderr, "dorvel-hub: the demo's catalogue server: %s\n", error.c_str());
        return false;
    }
    // Read after Start has succeeded, when the server is listening.
    catalogueOrigin_ = server_.Origin();
    std::printf("dorvel-hub demo: catalogue served at %s\n", catalogueOrigin_.c_str());
    return true;
}

// Builds one launch from the bottom up: services first, then the World that uses them, then the
// clocks that services take from the World. Preferences are opened again from the same folder,
// which is how they carry over a relaunch.
void DemoHost::Launch() {
    prefs_ = std::make_unique<FilePreferences>(dataFolder_, &log_);
    ads_ = std::make_unique<SimulatedAdService>(log_);
    if (desktop_) {
        webViews_ = desktop_->MakeWebViews(log_, kAppDir + "/assets");
        simulatedWebViews_ = nullptr;
    } else {
        auto simulated = std::make_unique<SimulatedWebViewService>();
        // The raw pointer is taken before ownership moves to webViews_. It gives the reports
        // access to the simulated type and stays null in a window run.
        simulatedWebViews_ = simulated.get();
        webViews_ = std::move(simulated);
    }
    review_ = std::make_unique<SimulatedReviewService>(log_);
    physics_ = std::make_unique<BulletPhysics>();
    // Services holds plain pointers. What they point to belongs to this object and has to outlive
    // the World, so Shutdown destroys the World first.
    Services services;
    services.log = &console_;
    services.preferences = prefs_.get();
    services.http = &http_;
    services.ads = ads_.get();
    services.webViews = webViews_.get();
    services.urls = &links_;
    services.review = review_.get();
    services.physics = physics_.get();
    world_ = std::make_unique<World>(services);
    ads_->RunOnItsOwn(&world_->time);
    review_->RunOnItsOwn(&world_->time, kReviewDelay);
    console_.SetClock(&world_->time);
    if (desktop_) desktop_->Attach(world_.get()); // the screen takes the window's size before the scene is built
    DemoConfig config;
    config.catalogueOrigin = catalogueOrigin_;
    RegisterDemoScenes(*world_, config);
    // Scene 0 is loaded last, when the services, clocks and window are all connected and the
    // scenes are registered.
    world_->LoadSceneNow(0);
}

// Undoes Launch and returns whether the preferences were saved. It uses prefs_ without a check, so
// it must follow a Launch and must not run twice in a row.
bool DemoHost::Shutdown() {
    if (desktop_) desktop_->Attach(nullptr);
    world_.reset(); // orderly: every object's hooks run
    physics_.reset();
    // The console lives for the whole run, while the clock it was given belonged to the World just
    // destroyed.
    console_.SetClock(nullptr);
    webViews_.reset();
    simulatedWebViews_ = nullptr;
    review_.reset();
    ads_.reset();
    // Saved after the World is gone, so values that objects store in their closing hooks are
    // included.
    const bool saved = prefs_->Save();
    prefs_.reset();
    // Comes after the last object of this launch is destroyed, so none of them can act after the
    // reset, and before a relaunch builds new ones.
    ResetProgramState();
    return saved;
}

void DemoHost::SetNetwork(bool up) {
    if (!options_.catalogue.empty()) {
        world_->log.Warning("network up/down only works with the built-in catalogue server");
    } else if (up) {
        std::string why;
        if (!server_.Start(why)) world_->log.Error(why);
    } else {
        http_.CloseIdleConnections(); // else the server's shutdown waits out their keep-alive
        server_.Stop();
    }
}

// The lambdas capture this and look members up when called, so they still work after a relaunch
// has replaced the World and the services. A captured pointer to either would dangle.
void DemoHost::AddReports(ScenarioHost& host) {
    host.reports["screen"] = [this] { return DescribeScreen(world_->screen); };
    host.reports["clock"] = [this] { return DescribeClock(world_->time); };
    host.reports["ads"] = [this] { return ads_->Summary(); };
    // links_ belongs to the run and not to a launch, so this list keeps growing across relaunches,
    // unlike the ad and review summaries.
    host.reports["links"] = [this] {
        std::string all;
        for (const auto& url : links_.opened) all += (all.empty() ? "" : ", ") + url;
        return all.empty() ? std::string("none opened") : all;
    };
    host.reports["review"] = [this] { return review_->Summary(); };
    host.reports["carousel"] = [this] { return DescribeCarousel(*world_); };
    host.reports["webview"] = [this] {
        if (!simulatedWebViews_) return desktop_ ? desktop_->DescribeWebView() : std::string("no web view yet");
        const auto* view = simulatedWebViews_->Latest();
        return view ? SimulatedWebViewService::Describe(*view) : std::string("no web view yet");
    };
    host.reports["render"] = [this] { return DescribeRenderState(*world_); };
    host.reports["shooter"] = [this] { return DescribeShooter(*world_); };
    host.reports["prefs"] = [this] { return DescribePreferences(*world_); };
    host.reports["frames"] = [this] { return desktop_ ? desktop_->Lap() : std::string("no window"); };
}

void DemoHost::ScriptReview(const std::string& answer) {
    // The store's next answer, after its usual delay: a failed request, a failed launch, or
    // a request that succeeds without review information.
    SimulatedReviewService::Answer next;
    next.delaySeconds = kReviewDelay;
    if (answer == "ErrorRequestingFlow" || answer == "PlayStoreNotFound") {
        next.error = answer == "PlayStoreNotFound" ? ReviewErrorCode::PlayStoreNotFound : ReviewErrorCode::ErrorRequestingFlow;
        // The request and the launch of a review are separate steps with separate scripts. Both
        // request errors and "no-info" go to the first, and ErrorLaunchingFlow goes to the second.
        review_->ScriptRequest(next);
    } else if (answer == "ErrorLaunchingFlow") {
        next.error = ReviewErrorCode::ErrorLaunchingFlow;
        review_->ScriptLaunch(next);
    } else if (answer == "no-info") {
        next.withoutInfo = true;
        review_->ScriptRequest(next);
    } else {
        world_->log.Error("scenario: no review answer '" + answer +
                          "' (ErrorRequestingFlow, PlayStoreNotFound, ErrorLaunchingFlow or no-info)");
    }
}

void DemoHost::KeepPaceWithTheNetwork() {
    // Frames run faster than real time. While requests are in flight, the next frame waits
    // for them (half a second of real time at most, for a host that never answers), so an
    // answer lands in the same frame on every run and the story stays the same.
    using Clock = std::chrono::steady_clock;
    // Fixed once, before the loop, so that several requests share a single wait. If one answer
    // arrives after 0.2 s, the others have 0.3 s left. Requests still open at the deadline are not
    // cancelled, and the next frame waits for them again.
    const auto deadline = Clock::now() + std::chrono::duration<double>(kNetworkWaitSeconds);
    while (http_.InFlight() > 0) {
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0) break;
        if (http_.Wait(left)) http_.Poll(); // results reach their routines in the next frame
    }
}
