#pragma once
// DesktopHost: the demo's window (dorvel-hub --window). The demo host keeps its launches,
// services and scenario; this part opens the window, makes the real web views, paces the
// frames to the frame-rate target and takes the pictures.
//
//   Opening   Open; false with a reason (no display, no GL, a build without the desktop host)
//   Launches  MakeWebViews, Attach (the World of each launch)
//   Frames    BeforeFrame: waits for the frame's time, then pumps the window; Running
//   Pictures  Screenshot
//   Reports   DescribeWebView, Figures, Lap
//
// Created by DemoHost for a --window run before the first launch, destroyed after the last.

#include <memory>
#include <string>

class Log;
class World;
class WebViewService;
class DesktopWindow;
class GtkWebViewService;

class DesktopHost {
public:
    DesktopHost();
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    [[nodiscard]] bool Open(int width, int height, double frameTime, std::string& error);
    // The web view service of one launch; the packaged pages' addresses
    // (file:///android_asset/...) map to `assetsFolder`.
    [[nodiscard]] std::unique_ptr<WebViewService> MakeWebViews(const Log& log, const std::string& assetsFolder);
    void Attach(World* world);

    void BeforeFrame();
    [[nodiscard]] bool Running() const;

    [[nodiscard]] bool Screenshot(const std::string& path, std::string& error);

    [[nodiscard]] std::string DescribeWebView() const;
    // The window's start time and the host's time per frame, one line.
    [[nodiscard]] std::string Figures() const;
    // The same for the frames since the last Lap, which starts a new one.
    [[nodiscard]] std::string Lap();

private:
    DesktopWindow* window_ = nullptr; // owned; a raw pointer, since a build may have no desktop host
    GtkWebViewService* webViews_ = nullptr; // the current launch's, owned by the demo host
    double frameTime_ = 1.0 / 60;
    double nextFrame_ = 0; // steady-clock seconds
};
