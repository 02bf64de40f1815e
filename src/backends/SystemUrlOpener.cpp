#include "backends/SystemUrlOpener.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include <system_error>
#include <thread>

extern char** environ;

namespace {
bool HasAllowedScheme(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "market";
}

// Waits for exactly this child, never another one's status.
void Reap(pid_t child) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Closes the spawn file actions on every path out.
struct SpawnActions {
    posix_spawn_file_actions_t actions;
    int error = posix_spawn_file_actions_init(&actions);

    SpawnActions() = default;
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() {
        if (error == 0) posix_spawn_file_actions_destroy(&actions);
    }
};
} // namespace

SystemUrlOpener::SystemUrlOpener(Log log, std::string program) : log_(log), program_(std::move(program)) {}

bool SystemUrlOpener::Open(const std::string& url) {
    std::erase_if(unreaped_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
    if (url.empty() || url.front() == '-') {
        log_.Warning("refused to open the link '" + url + "': it is empty or starts with '-'");
        return false;
    }
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            log_.Warning("refused to open a link with control characters");
            return false;
        }
    }
    // Links come from remote documents: only web and store pages, never a local file or
    // whatever else the desktop would run for an unknown scheme.
    if (!HasAllowedScheme(url)) {
        log_.Warning("refused to open the link '" + url + "': only http, https and market links are opened");
        return false;
    }
    // Descriptors opened without close-on-exec (by this code or a library's) would reach
    // the opener and the browser it starts; close all but the standard three in the child.
    SpawnActions spawn;
    int rc = spawn.error;
    if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&spawn.actions, 3);
    if (rc != 0) {
        log_.Warning("cannot open the link '" + url + "': " + std::strerror(rc));
        return false;
    }
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    rc = posix_spawnp(&pid, program.c_str(), &spawn.actions, nullptr, argv, environ);
    if (rc != 0) {
        log_.Warning("cannot open the link '" + url + "': " + program_ + ": " + std::strerror(rc));
        return false;
    }
    try {
        std::thread(Reap, pid).detach();
    } catch (const std::system_error&) {
        unreaped_.push_back(pid);
    }
    return true;
}
