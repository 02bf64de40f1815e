#pragma once
// The desktop window's internals, shared by its parts (the window, the UI canvas, the 3D
// view, the web views). GTK types live here, never in a header the app includes.

#include "backends/DesktopCanvas.h"
#include "backends/DesktopScene3D.h"
#include "backends/DesktopWindow.h"

#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>
#include <vector>

struct DesktopWindow::Impl {
    using Clock = std::chrono::steady_clock;

    GtkWidget* window = nullptr;
    GtkWidget* overlay = nullptr; // the web views are added over the UI
    GtkWidget* gl = nullptr;      // the 3D view, at the bottom
    GtkWidget* canvas = nullptr;  // the UI, over the 3D view
    World* world = nullptr;
    bool closed = false;
    std::string glError;

    DesktopCanvas ui;
    DesktopScene3D scene;
    std::vector<SceneObject*> objects; // the World's live objects, refilled before each use
    std::uint64_t uiSignature = 0;     // of the UI last queued for drawing
    bool uiDirty = true;               // draw the UI at the next pump whatever its signature
    int glWidth = 0, glHeight = 0;

    // Input: keys held (left, right, down, up) and the pointer's press.
    bool keys[4] = {false, false, false, false};
    float axisH = 0, axisV = 0;
    bool hostPress = false;              // the press went to a host box
    DesktopCanvas::HostBox pressed;      // that box
    double pressX = 0, pressY = 0;       // window pixels, y down

    // Figures.
    Clock::time_point opened;
    bool firstDrawn = false;
    double startSeconds = 0;
    struct Figures {
        long frames = 0;
        long uiDraws = 0, sceneDraws = 0;
        double hostSeconds = 0, longestHost = 0, drawSeconds = 0;
    };
    Figures all, lap; // since Open, and since the last lap

    void OnKey(unsigned keyval, bool down);
    void PointerPress(double x, double y);
    void PointerMove(double x, double y);
    void PointerRelease(double x, double y);
    void SliderTo(const DesktopCanvas::HostBox& box, double x);
};
