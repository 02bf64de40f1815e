#pragma once
// DemoOptions: what the command line of dorvel-hub chooses.

#include <string>

struct DemoOptions {
    std::string scenario;  // the scenario file; empty: the built-in demo scenario
    double frameTime = 0.02;
    double length = 0;
    std::string dataFolder; // empty: a fresh temporary folder for this run
    std::string catalogue;  // a real catalogue host; empty: the built-in loopback one
};

// Fills `options` from the command line. Returns 0 to go on, -1 after printing the help,
// or an exit code after printing what was wrong.
int ParseDemoOptions(int argc, char** argv, DemoOptions& options);
