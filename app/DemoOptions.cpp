/*
 * Turns the command line into a DemoOptions in one pass from left to right. Flags and options with
 * several values are handled first, and whatever remains is taken as an option with exactly one
 * value. Rules that involve two options are checked after the loop, so the order of the arguments
 * does not matter to them. The result is 0 to carry on, -1 after printing the help, and 2 for a
 * mistake already reported on stderr, in which case the options may be partly filled.
 */
#include "DemoOptions.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The text is itself the format string, so a percent sign added to it has to be written twice.
void Usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: dorvel-hub [options]\n"
                 "Runs the hub's demo headless on simulated services and prints its log.\n\n"
                 "  --scenario FILE    the scenario of timed inputs (default: the demo's own)\n"
                 "  --frame-time S     seconds per frame, above 0 and at most 1 (default: 0.02)\n"
                 "  --length S         run at least S seconds in all (default: as long as the scenario)\n"
                 "  --data DIR         keep the preferences in DIR across runs (default: a fresh\n"
                 "                     temporary folder, removed at exit)\n"
                 "  --catalogue URL    a real catalogue host (http[s]://host[:port]) instead of the\n"
                 "                     built-in loopback server\n\n"
                 "Desktop window (GTK 4, with a real web view):\n"
                 "  --window           show the hub in a window: click through it yourself, or give a\n"
                 "                     --scenario; it stays open until closed, unless --length is given;\n"
                 "                     frames at 60 a second unless --frame-time is given\n"
                 "  --window-size WxH  the window's (and so the screen's) size (default: 1920x1080)\n"
                 "  --screenshot-dir DIR\n"
                 "                     where `screenshot FILE` steps write, and last.png at the end of\n"
                 "                     a --window run (default: the current folder, no last picture)\n\n"
                 "Edit mode (the scene is built for an editor, not played; the scenario is not run):\n"
                 "  --edit SCENE       open the scene with this build index; print its objects and\n"
                 "                     the inspector's view of their components, then the render state\n"
                 "  --set OBJECT COMPONENT FIELD VALUE\n"
                 "                     set a field through the inspector before printing (repeatable)\n"
                 "  --command OBJECT COMPONENT LABEL\n"
                 "                     run a component's command, e.g. \"Apply Scene Look\" (repeatable)\n"
                 "  --create-asset ENTRY NAME\n"
                 "                     make an asset from the asset menu's entry, e.g. \"Shooter/Level Data\"\n"
                 "  --help             this text\n");
}

// Accepts text only if all of it is one number: "0.5" passes, while "0.5s" leaves end at the "s"
// and an empty string leaves end at the start. strtod also reads "inf" and "nan", so callers check
// the range themselves. The output is written even when the result is false.
bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

} // namespace

int ParseDemoOptions(int argc, char** argv, DemoOptions& o) {
    // Remembers that a frame time was given, since its value alone cannot tell a default from the
    // same number typed by the user.
    bool frameTimeGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return -1;
        }
        if (a == "--window") {
            o.window = true;
            continue;
        }
        if (a == "--set" || a == "--command" || a == "--create-asset") {
            // The number of values each of these options takes, which is also how far the index
            // moves on below.
            const int need = a == "--set" ? 4 : (a == "--command" ? 3 : 2);
            // The last value sits at i + need and must be inside argv. For --set at index 1, argc
            // has to be at least 6.
            if (i + need >= argc) {
                std::fprintf(stderr, "dorvel-hub: %s needs %d values (see --help)\n", a.c_str(), need);
                return 2;
            }
            if (a == "--set") {
                o.changes.push_back({argv[i + 1], argv[i + 2], argv[i + 3], argv[i + 4]});
            } else if (a == "--create-asset") {
                o.newAssets.push_back({argv[i + 1], argv[i + 2]});
            } else {
                o.commands.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
            }
            // Stops on the last value, and the loop's own increment then steps to the next option.
            // --set at index 3 moves to 7 here and goes on at 8.
            i += need;
            continue;
        }
        // Moves on to the value and takes it whatever it looks like, even if it starts with
        // dashes. At the end of the line v is null and the index stays put.
        const char* v = i + 1 < argc ? argv[++i] : nullptr;
        if (!v) {
            std::fprintf(stderr, "dorvel-hub: %s needs a value (see --help)\n", a.c_str());
            return 2;
        }
        if (a == "--scenario") {
            o.scenario = v;
        } else if (a == "--data") {
            o.dataFolder = v;
        } else if (a == "--catalogue") {
            std::string url = v;
            while (!url.empty() && url.back() == '/') url.pop_back();
            if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
                std::fprintf(stderr, "dorvel-hub: --catalogue wants an http:// or https:// URL, not '%s'\n", v);
                return 2;
            }
            o.catalogue = url;
        } else if (a == "--edit") {
            double scene = -1;
            // The index is parsed as a double, so the last test is what turns away fractions: 2.5
            // becomes 2 as an integer and no longer compares equal.
            if (!ParseNumber(v, scene) || scene < 0 || scene > 1000 || scene != static_cast<int>(scene)) {
                std::fprintf(stderr, "dorvel-hub: --edit wants a scene's build index, not '%s'\n", v);
                return 2;
            }
            o.editScene = static_cast<int>(scene);
        } else if (a == "--screenshot-dir") {
            o.screenshotDir = v;
        } else if (a == "--window-size") {
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c catches trailing text. "1920x1080" fills two fields and passes,
            // "1920x1080p" fills three and is refused, and so is "1920", which fills one.
            if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 200 || h < 200 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "dorvel-hub: --window-size wants WIDTHxHEIGHT from 200 to 8192, not '%s'\n", v);
                return 2;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--frame-time") {
            frameTimeGiven = true;
            // Written as a negated range so that "nan" is refused as well: comparisons with it are
            // false, which makes the negation true.
            if (!ParseNumber(v, o.frameTime) || !(o.frameTime > 0 && o.frameTime <= 1)) {
                std::fprintf(stderr, "dorvel-hub: --frame-time wants seconds above 0 and at most 1, not '%s'\n", v);
                return 2;
            }
        } else if (a == "--length") {
            // Zero is allowed and sets no minimum length. In a window run it means the window
            // stays open until it is closed.
            if (!ParseNumber(v, o.length) || !(o.length >= 0 && o.length <= 86400)) {
                std::fprintf(stderr, "dorvel-hub: --length wants seconds from 0 to 86400, not '%s'\n", v);
                return 2;
            }
        } else {
            std::fprintf(stderr, "dorvel-hub: unknown option '%s' (see --help)\n", a.c_str());
            return 2;
        }
    }
    // Done after the loop so that it holds whether --window comes before or after --frame-time.
    if (o.window && !frameTimeGiven) o.frameTime = 1.0 / 60;
    if (o.window && o.editScene >= 0) {
        std::fprintf(stderr, "dorvel-hub: --window plays the demo; it does not go with --edit\n");
        return 2;
    }
    // A negative editScene means that edit mode was not asked for. These requests are carried out
    // by the editor alone, so without this check they would be silently ignored.
    if (o.editScene < 0 && (!o.changes.empty() || !o.commands.empty() || !o.newAssets.empty())) {
        std::fprintf(stderr, "dorvel-hub: --set, --command and --create-asset go with --edit SCENE\n");
        return 2;
    }
    return 0;
}
