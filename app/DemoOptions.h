#pragma once
// DemoOptions: what the command line of dorvel-hub chooses.

#include <string>
#include <vector>

struct DemoOptions {
    std::string scenario;  // the scenario file; empty: the built-in demo scenario
    double frameTime = 0.02;
    double length = 0;
    std::string dataFolder; // empty: a fresh temporary folder for this run
    std::string catalogue;  // a real catalogue host; empty: the built-in loopback one

    // The desktop window instead of the headless run: no scenario unless one is given, frames
    // at the frame-rate target, open until closed unless --length ends the run.
    bool window = false;
    int windowWidth = 1920, windowHeight = 1080;
    std::string screenshotDir; // where `screenshot` steps write, and the run's last picture; empty: here

    // Edit mode: open scene `editScene` for editing instead of playing the scenario.
    struct FieldChange {
        std::string object, component, field, value;
    };
    struct Command {
        std::string object, component, label;
    };
    struct NewAsset {
        std::string menuPath, name;
    };
    int editScene = -1; // -1: play
    std::vector<FieldChange> changes;
    std::vector<Command> commands;
    std::vector<NewAsset> newAssets;
};

// Fills `options` from the command line. Returns 0 to go on, -1 after printing the help,
// or an exit code after printing what was wrong.
int ParseDemoOptions(int argc, char** argv, DemoOptions& options);
