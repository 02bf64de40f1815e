#include "DemoHost.h"

#include "DemoScenes.h"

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
#include <thread>

#ifndef DORVEL_APP_DIR
#define DORVEL_APP_DIR "app"
#endif

namespace {
const std::string kAppDir = DORVEL_APP_DIR;
// Real seconds the simulated store takes for each review step.
constexpr double kReviewDelay = 0.5;
} // namespace

DemoHost::DemoHost(DemoOptions options)
    : options_(std::move(options)), server_(kAppDir + "/catalogue"), http_([] {
          CurlHttpClient::Settings s;
          s.userAgent = "dorvel-hub";
          return s;
      }()) {
    if (options_.scenario.empty()) options_.scenario = kAppDir + "/scenarios/demo.txt";
    links_.failSchemes.insert("market"); // this device has no store app: store pages fall back to the web
}

DemoHost::~DemoHost() {
    if (world_) (void)Shutdown();
    if (temporaryData_) {
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder_, ignored);
    }
}

int DemoHost::Run() {
    Scenario scenario;
    if (!LoadScenario(scenario) || !OpenDataFolder()) return 2;
    if (!StartCatalogue()) return 1;

    Launch();
    ScenarioHost host;
    host.world = world_.get();
    host.frameTime = options_.frameTime;
    host.length = options_.length;
    host.network = [this](bool up) { SetNetwork(up); };
    host.relaunch = [this, &host] {
        (void)Shutdown();
        Launch();
        host.world = world_.get();
    };
    host.beforeFrame = [this] { KeepPaceWithTheNetwork(); };
    host.review = [this](const std::string& answer) { ScriptReview(answer); };
    AddReports(host);
    RunScenario(scenario, host);

    const std::filesystem::path prefsFile = prefs_->FilePath();
    if (!Shutdown()) return 1;
    std::printf("dorvel-hub demo: preferences saved to %s:\n", prefsFile.string().c_str());
    std::ifstream saved(prefsFile);
    std::printf("%s\n", std::string(std::istreambuf_iterator<char>(saved), {}).c_str());
    return 0;
}

bool DemoHost::LoadScenario(Scenario& scenario) {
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
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "dorvel-hub-demo-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        std::fprintf(stderr, "dorvel-hub: cannot make a temporary data folder (%s); use --data DIR\n",
                     ec ? ec.message().c_str() : std::strerror(errno));
        return false;
    }
    dataFolder_ = pattern;
    temporaryData_ = true;
    std::printf("dorvel-hub demo: preferences in the fresh folder %s (removed at exit; --data DIR keeps one)\n",
                dataFolder_.string().c_str());
    return true;
}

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
    catalogueOrigin_ = server_.Origin();
    std::printf("dorvel-hub demo: catalogue served at %s\n", catalogueOrigin_.c_str());
    return true;
}

void DemoHost::Launch() {
    prefs_ = std::make_unique<FilePreferences>(dataFolder_, &log_);
    ads_ = std::make_unique<SimulatedAdService>(log_);
    webViews_ = std::make_unique<SimulatedWebViewService>();
    review_ = std::make_unique<SimulatedReviewService>(log_);
    Services services;
    services.log = &console_;
    services.preferences = prefs_.get();
    services.http = &http_;
    services.ads = ads_.get();
    services.webViews = webViews_.get();
    services.urls = &links_;
    services.review = review_.get();
    world_ = std::make_unique<World>(services);
    ads_->RunOnItsOwn(&world_->time);
    review_->RunOnItsOwn(&world_->time, kReviewDelay);
    console_.SetClock(&world_->time);
    DemoConfig config;
    config.catalogueOrigin = catalogueOrigin_;
    RegisterDemoScenes(*world_, config);
    world_->LoadSceneNow(0);
}

bool DemoHost::Shutdown() {
    world_.reset(); // orderly: every object's hooks run
    console_.SetClock(nullptr);
    webViews_.reset();
    review_.reset();
    ads_.reset();
    const bool saved = prefs_->Save();
    prefs_.reset();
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
        server_.Stop();
    }
}

void DemoHost::AddReports(ScenarioHost& host) {
    host.reports["screen"] = [this] { return DescribeScreen(world_->screen); };
    host.reports["clock"] = [this] { return DescribeClock(world_->time); };
    host.reports["ads"] = [this] { return ads_->Summary(); };
    host.reports["links"] = [this] {
        std::string all;
        for (const auto& url : links_.opened) all += (all.empty() ? "" : ", ") + url;
        return all.empty() ? std::string("none opened") : all;
    };
    host.reports["review"] = [this] { return review_->Summary(); };
    host.reports["carousel"] = [this] { return DescribeCarousel(*world_); };
    host.reports["webview"] = [this] {
        const auto* view = webViews_->Latest();
        return view ? SimulatedWebViewService::Describe(*view) : std::string("no web view yet");
    };
}

void DemoHost::ScriptReview(const std::string& answer) {
    // The store's next answer, after its usual delay: a failed request, a failed launch, or
    // a request that succeeds without review information.
    SimulatedReviewService::Answer next;
    next.delaySeconds = kReviewDelay;
    if (answer == "ErrorRequestingFlow" || answer == "PlayStoreNotFound") {
        next.error = answer == "PlayStoreNotFound" ? ReviewErrorCode::PlayStoreNotFound : ReviewErrorCode::ErrorRequestingFlow;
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
    // Frames run faster than real time; while a request is in flight they go at the pace
    // of real time, so the network answers within the game time it would take.
    if (http_.InFlight() > 0) std::this_thread::sleep_for(std::chrono::duration<double>(options_.frameTime));
}
