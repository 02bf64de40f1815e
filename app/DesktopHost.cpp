#include "DesktopHost.h"

#include "backends/SimulatedWebView.h"
#include "platform/scene/World.h"

#include <chrono>
#include <cstdio>
#include <thread>

#ifdef DORVEL_DESKTOP
#include "backends/DesktopWindow.h"
#include "backends/GtkWebView.h"
#endif

#include <filesystem>

namespace {
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
} // namespace

#ifdef DORVEL_DESKTOP

DesktopHost::DesktopHost() = default;
// Defined here because deleting needs the full DesktopWindow type, which the header only declares.
// Deleting null does nothing, so a host that was never opened is fine.
DesktopHost::~DesktopHost() { delete window_; }

bool DesktopHost::Open(int width, int height, double frameTime, std::string& error) {
    frameTime_ = frameTime;
    window_ = new DesktopWindow();
    DesktopWindow::Settings settings;
    settings.title = "Dorvel hub";
    settings.width = width;
    settings.height = height;
    // A window that failed to open is dropped at once, so the null checks elsewhere treat the host
    // as having none.
    if (!window_->Open(settings, error)) {
        delete window_;
        window_ = nullptr;
        return false;
    }
    return true;
}

std::unique_ptr<WebViewService> DesktopHost::MakeWebViews(const Log& log, const std::string& assetsFolder) {
    GtkWebViewService::Settings settings;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(assetsFolder, ec);
    settings.addressMap.emplace_back("file:///android_asset/", "file://" + folder.lexically_normal().string() + "/");
    auto service = std::make_unique<GtkWebViewService>(*window_, std::move(settings), log);
    // Only borrowed: the caller owns the service, and Attach(nullptr) must clear this before the
    // service is destroyed.
    webViews_ = service.get();
    return service;
}

void DesktopHost::Attach(World* world) {
    if (!world) webViews_ = nullptr; // the launch's service goes with its World
    if (window_) window_->Attach(world);
    // Zero restarts the pacing, so time spent on a launch isn't counted as a late frame.
    nextFrame_ = 0;
}

void DesktopHost::BeforeFrame() {
    if (!window_) return;
    // Frames at the frame-rate target; a late frame starts the count again, never catches up.
    const double now = Now();
    // With 16.7 ms frames and a frame due at 10.000 s, arriving at 10.010 skips the sleep and
    // keeps the schedule, the next being due at 10.0167. Arriving at 10.030 is more than a frame
    // late, so the count restarts from there.
    if (nextFrame_ == 0 || now > nextFrame_ + frameTime_) nextFrame_ = now;
    if (nextFrame_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame_ - now));
    nextFrame_ += frameTime_;
    window_->Pump();
}

bool DesktopHost::Running() const { return window_ && !window_->Closed(); }

bool DesktopHost::Screenshot(const std::string& path, std::string& error) {
    if (!window_) {
        error = "no window";
        return false;
    }
    return window_->SavePng(path, error);
}

std::string DesktopHost::DescribeWebView() const { return webViews_ ? webViews_->DescribeLatest() : "no web view yet"; }

namespace {
std::string Describe(const DesktopWindow::Stats& s) {
    char line[320];
    std::snprintf(line, sizeof line,
                  "window up in %.2f s; host time per frame %.2f ms on average (drawing %.2f ms), longest %.1f ms, "
                  "over %ld frames (UI drawn in %ld, 3D view in %ld)",
                  s.startSeconds, s.meanHostMs, s.drawMeanMs, s.longestHostMs, s.frames, s.uiDraws, s.sceneDraws);
    return line;
}
} // namespace

std::string DesktopHost::Figures() const { return window_ ? Describe(window_->GetStats()) : "no window"; }

std::string DesktopHost::Lap() { return window_ ? Describe(window_->Lap()) : "no window"; }

#else // a build without GTK 4 and WebKitGTK 6.0

DesktopHost::DesktopHost() = default;
DesktopHost::~DesktopHost() = default;
bool DesktopHost::Open(int, int, double, std::string& error) {
    error = "this build has no desktop host: GTK 4, WebKitGTK 6.0 and epoxy were not found when it was configured "
            "(scripts/desktop-test.sh installs them)";
    return false;
}
std::unique_ptr<WebViewService> DesktopHost::MakeWebViews(const Log& log, const std::string&) {
    return std::make_unique<SimulatedWebViewService>(&log);
}
void DesktopHost::Attach(World*) {}
// Calling Now keeps it from being reported as an unused function in this build.
void DesktopHost::BeforeFrame() { (void)Now(); }
bool DesktopHost::Running() const { return false; }
bool DesktopHost::Screenshot(const std::string&, std::string& error) {
    error = "no window";
    return false;
}
std::string DesktopHost::DescribeWebView() const { return "no web view yet"; }
std::string DesktopHost::Figures() const { return "no window"; }
std::string DesktopHost::Lap() { return "no window"; }

#endif
