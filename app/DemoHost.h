#pragma once
// DemoHost: one run of the headless demo. It owns the catalogue server, the HTTP client and
// the data folder for the whole run, and the preferences, simulated services and World of
// each launch (the scenario's `relaunch` ends one launch and starts the next on the same
// data folder).
//
// With --window, a DesktopHost shows each launch's World in a window, drives its frames and
// gives it real web views in place of the simulated ones.
//
// Created by main() from the command line and destroyed when the run is over.

#include "DemoOptions.h"
#include "DesktopHost.h"
#include "DemoServer.h"
#include "Scenario.h"

#include "backends/BulletPhysics.h"
#include "backends/ConsoleLog.h"
#include "backends/CurlHttpClient.h"
#include "backends/FilePreferences.h"
#include "backends/RecordingUrlOpener.h"
#include "backends/SimulatedAdService.h"
#include "backends/SimulatedReviewService.h"
#include "backends/SimulatedWebView.h"
#include "platform/scene/World.h"

#include <filesystem>
#include <memory>

class DemoHost {
public:
    explicit DemoHost(DemoOptions options);
    ~DemoHost();
    DemoHost(const DemoHost&) = delete;
    DemoHost& operator=(const DemoHost&) = delete;

    // Runs the scenario, or the edit-mode session the options ask for; returns the process's
    // exit code.
    int Run();

private:
    int RunEditor();
    bool LoadScenario(Scenario& scenario);
    bool OpenDataFolder();
    bool StartCatalogue();
    void Launch();
    bool Shutdown();
    void SetNetwork(bool up);
    void AddReports(ScenarioHost& host);
    void ScriptReview(const std::string& answer);
    void KeepPaceWithTheNetwork();
    void RunWindow(ScenarioHost& host, const Scenario& scenario);

    DemoOptions options_;
    ConsoleLog console_;
    Log log_{&console_};
    std::filesystem::path dataFolder_;
    bool temporaryData_ = false; // a fresh folder of this run, removed at the end
    DemoServer server_;
    std::string catalogueOrigin_;
    CurlHttpClient http_;
    RecordingUrlOpener links_{log_}; // the demo prints the links it would open; no store app ("market:" fails)

    // One launch: the preferences read from their file, the simulated services, physics, the World.
    std::unique_ptr<FilePreferences> prefs_;
    std::unique_ptr<SimulatedAdService> ads_;
    std::unique_ptr<SimulatedReviewService> review_;
    std::unique_ptr<WebViewService> webViews_;
    SimulatedWebViewService* simulatedWebViews_ = nullptr; // webViews_, in a headless run
    std::unique_ptr<BulletPhysics> physics_; // outlives the World, whose bodies it holds
    std::unique_ptr<World> world_;
    std::unique_ptr<DesktopHost> desktop_; // a --window run's window, for every launch
};
