// dorvel-hub: runs the hub's demo scene data headless, on the simulated services,
// following a scenario of timed inputs, and prints the log with the game time of each line.

#include "DemoHost.h"
#include "DemoOptions.h"

int main(int argc, char** argv) {
    DemoOptions options;
    if (int code = ParseDemoOptions(argc, argv, options)) return code < 0 ? 0 : code;
    DemoHost host(std::move(options));
    return host.Run();
}
