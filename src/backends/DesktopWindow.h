#pragma once
// DesktopWindow: a World shown in a GTK 4 window, fed with the window's mouse, touch and keys.
//
//   Opening   Open: a display and a window of the asked size; false with a reason when there
//             is no display or no GL
//   World     Attach: the World shown and fed (nullptr: none, between launches)
//   Frame     Pump: between two World::Step calls: the window's size becomes the screen's,
//             the main context is drained (input, drawing, web views); Closed
//   Pictures  SavePng: the whole window as it is drawn now
//   Figures   Stats: the host's own time per frame and the time the window took to come up;
//             Lap: the same since the last Lap, which starts a new one
//
// Created by the app's desktop host before its first World and destroyed after the last;
// GtkWebViewService places its views in this window. GTK types stay inside the .cpp files.
//
// Drawing. The 3D view (GL) from the main camera is at the bottom, the UI over it, the web
// views on top. Each is drawn again only when what it shows changed: a still frame costs
// GTK no paint at all. UI objects are drawn in hierarchy order: a RectTransform's rectangle (screen
// pixels, y up, flipped for the window) with its Image (colour, sprite), Text, Button and
// Slider. An object with UI components but no RectTransform gets a box from the host: the
// children of a plain object are stacked as rows in its box, a plain object that holds rows
// under another is drawn as a card, and a button or label shares its box with its children.
// Host boxes take clicks and slider drags themselves (as Click and SetSlider input); the
// rest of the window feeds the engine's pointer.
//
// Keys: the arrows and W A S D set the "Horizontal" and "Vertical" axes; Escape clicks the
// active object named "BackButton", when it has a Button.

#include <memory>
#include <string>

class World;

class DesktopWindow {
public:
    struct Settings {
        std::string title = "Window";
        int width = 1920; // pixels; the World's screen follows the window from then on
        int height = 1080;
    };
    struct Stats {
        long frames = 0;           // Pump calls
        double meanHostMs = 0;     // the host's time in a Pump: events, layout, drawing
        double longestHostMs = 0;
        double drawMeanMs = 0;     // of it, building the UI and 3D drawing
        long uiDraws = 0;          // frames whose UI changed and was drawn again
        long sceneDraws = 0;       // frames whose 3D view changed and was drawn again
        double startSeconds = 0;   // from Open to the first drawn frame
    };

    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    [[nodiscard]] bool Open(const Settings& settings, std::string& error);
    void Attach(World* world);
    void Pump();
    [[nodiscard]] bool Closed() const;
    [[nodiscard]] bool SavePng(const std::string& path, std::string& error);
    [[nodiscard]] Stats GetStats() const;
    [[nodiscard]] Stats Lap();

    struct Impl;
    // For the web view backend: the window's internals.
    [[nodiscard]] Impl& Internals() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};
