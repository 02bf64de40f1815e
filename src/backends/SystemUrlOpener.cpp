#include "backends/SystemUrlOpener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

SystemUrlOpener::SystemUrlOpener(Log log, std::string program) : log_(log), program_(std::move(program)) {}

bool SystemUrlOpener::Open(const std::string& url) {
    // Reap earlier openers without blocking.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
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
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log_.Warning("cannot open the link '" + url + "': " + program_ + ": " + std::strerror(rc));
        return false;
    }
    return true;
}
