#pragma once
// Scenario: the demo's script of timed inputs, one step a line.
//
//   wait SECONDS        advance time (real time: it runs on while an ad freezes the game)
//   click NAME          click the Button on the active object NAME
//   slider NAME VALUE   set the Slider on the active object NAME
//   load INDEX          load the scene with that build index (at the end of the frame)
//   print NAME          print the state of the object NAME (also when inactive)
//   screen              print the screen's orientation and auto-rotation flags
//   say TEXT            print a line of narration
// Blank lines and lines starting with '#' are skipped.

#include <string>
#include <vector>

class World;

struct ScenarioStep {
    int line = 0;
    std::string command;
    std::string name;  // object name, or the narration
    double number = 0; // seconds, value or index
};

struct Scenario {
    std::vector<ScenarioStep> steps;
};

// Parses a scenario; on a bad line returns false with "line N: ..." in `error`.
bool ParseScenario(const std::string& text, Scenario& out, std::string& error);

// Runs the steps on `world`, frames of `frameTime` seconds; then, when `length` is over
// the time the steps took, runs on until `length` seconds of real time have passed.
void RunScenario(World& world, const Scenario& scenario, double frameTime, double length);

// One printed line of state, in the log's format.
void PrintState(const World& world, const std::string& text);
// The state of an object, as `print` shows it.
std::string DescribeObject(const World& world, const std::string& name);
