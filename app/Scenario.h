#pragma once
// Scenario: the demo's script of timed inputs, one step a line.
//
//   wait SECONDS        advance time (real time: it runs on while an ad freezes the game)
//   click NAME          click the Button on the active object NAME (delivered in one frame)
//   slider NAME VALUE   set the Slider on the active object NAME (delivered in one frame)
//   tap NAME | tap X Y  press and release the pointer at the centre of the active object
//                       NAME's rectangle, or at a screen point (delivered in one frame)
//   drag NAME DX DY N   press at the centre of NAME, move by (DX, DY) pixels in N equal
//                       steps, one a frame, then release in the next frame
//   stick NAME DX DY SECONDS
//                       press at the centre of NAME and move by (DX, DY) pixels in the same
//                       frame, print NAME's state, hold for SECONDS (at least that frame),
//                       then release in the next frame
//   hold NAME DX DY     press at the centre of NAME and move by (DX, DY) pixels in the same
//                       frame, and print NAME's state; the pointer stays down, so other steps
//                       run while the stick is held, until `release`
//   release NAME        release the pointer held on NAME where it was pulled to (one frame)
//   axis NAME VALUE     set the input axis NAME ("Horizontal" or "Vertical"; the value is
//                       clamped to [-1, 1]) and print both axes once delivered (one frame)
//   load INDEX          load the scene with that build index (at the end of the frame)
//   print NAME          print the state of the object NAME (also when inactive): its text,
//                       slider, button, rectangle, audio, stick, wheel, and for 3D objects
//                       the body's place and velocity, the camera's angles and the line
//                       renderer's state
//   tree NAME           print it with its children, theirs in brackets, "(inactive)" after
//                       each whose own flag is off
//   show WHAT           print one of the host's reports (screen, clock, ads, webview...)
//   network down|up     take the demo's catalogue host down, or bring it back
//   review ANSWER       the store's next review answer: ErrorRequestingFlow or
//                       PlayStoreNotFound (the request), ErrorLaunchingFlow (the launch),
//                       or no-info (a request without review information)
//   pref KEY VALUE      a tester's edit of the saved data: set the int preference KEY to
//                       VALUE, or delete it with "none"
//   relaunch            end the run and start the app again on the same data folder
//   say TEXT            print a line of narration
//   screenshot FILE     write a PNG of the window (a --window run; headless runs say so)
// Blank lines and lines starting with '#' are skipped.

#include <functional>
#include <map>
#include <string>
#include <vector>

class World;

struct ScenarioStep {
    int line = 0;
    std::string command;
    std::string name;  // object name, report name, or the narration
    double number = 0; // seconds, value or index
    double x = 0, y = 0; // a tap's point, or a drag's or stick's movement
    int frames = 0;      // a drag's steps
};

struct Scenario {
    std::vector<ScenarioStep> steps;
};

// Parses a scenario; on a bad line returns false with "line N: ..." in `error`.
bool ParseScenario(const std::string& text, Scenario& out, std::string& error);

// What the host does for the steps that reach beyond the World.
struct ScenarioHost {
    World* world = nullptr; // the running app; replaced by `relaunch`
    double frameTime = 0.02;
    double length = 0;
    std::function<void(bool up)> network;
    std::function<void(const std::string& answer)> review;
    std::function<void()> relaunch;
    std::map<std::string, std::function<std::string()>> reports;
    // Called before every frame; the demo uses it to keep pace with real network time.
    std::function<void()> beforeFrame;
    // False once the run should end early (its window was closed); unset: never.
    std::function<bool()> running;
    // Writes a picture of the window to FILE; false with a reason. Unset: no window.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
};

// Runs the steps, frames of `frameTime` seconds; then, when `length` is over the time the
// steps took, runs on until `length` seconds of real time have passed.
void RunScenario(const Scenario& scenario, ScenarioHost& host);

// The state of an object, as `print` shows it.
std::string DescribeObject(const World& world, const std::string& name);
// The object and its subtree, as `tree` shows it.
std::string DescribeTree(const World& world, const std::string& name);
