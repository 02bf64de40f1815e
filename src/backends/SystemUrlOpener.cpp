#include "backends/SystemUrlOpener.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>
#include <thread>

extern char** environ;

namespace {
// The URL's scheme in lower case, or "" when it has none.
std::string SchemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

bool IsAllowedScheme(const std::string& scheme) { return scheme == "http" || scheme == "https" || scheme == "market"; }

constexpr int kQueryMilliseconds = 2000; // a MIME database that takes longer is not waited for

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

SystemUrlOpener::SystemUrlOpener(Log log, std::string program, std::string handlerQuery)
    : log_(log), program_(std::move(program)), handlerQuery_(std::move(handlerQuery)) {}

bool SystemUrlOpener::HasHandler(const std::string& scheme) {
    if (handlerQuery_.empty()) return true;
    if (auto known = handlers_.find(scheme); known != handlers_.end()) return known->second;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return true;
    SpawnActions spawn;
    int rc = spawn.error;
    if (rc == 0) rc = posix_spawn_file_actions_addopen(&spawn.actions, 0, "/dev/null", O_RDONLY, 0);
    if (rc == 0) rc = posix_spawn_file_actions_adddup2(&spawn.actions, out[1], 1);
    if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&spawn.actions, 3);
    std::string program = handlerQuery_;
    std::string verb = "query", what = "default", type = "x-scheme-handler/" + scheme;
    char* argv[] = {program.data(), verb.data(), what.data(), type.data(), nullptr};
    pid_t pid = 0;
    if (rc == 0) rc = posix_spawnp(&pid, program.c_str(), &spawn.actions, nullptr, argv, environ);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return true; // no database to ask: the opener decides
    }
    std::string answer;
    char buffer[256];
    pollfd reader{out[0], POLLIN, 0};
    for (;;) {
        if (poll(&reader, 1, kQueryMilliseconds) <= 0) break;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0 || answer.size() > 4096) break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        Reap(pid);
    }
    const bool found = answer.find_first_not_of(" \t\r\n") != std::string::npos;
    handlers_[scheme] = found;
    return found;
}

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
    const std::string scheme = SchemeOf(url);
    if (!IsAllowedScheme(scheme)) {
        log_.Warning("refused to open the link '" + url + "': only http, https and market links are opened");
        return false;
    }
    if (!HasHandler(scheme)) {
        log_.Warning("cannot open the link '" + url + "': this system has no handler for " + scheme + ": links");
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
