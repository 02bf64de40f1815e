#include "backends/SystemUrlOpener.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
bool HasAllowedScheme(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "market";
}
} // namespace

SystemUrlOpener::SystemUrlOpener(Log log, std::string program) : log_(log), program_(std::move(program)) {}

bool SystemUrlOpener::Open(const std::string& url) {
    // Reap earlier openers without blocking; only our own, never another child's status.
    std::erase_if(children_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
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
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log_.Warning("cannot open the link '" + url + "': " + program_ + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}
