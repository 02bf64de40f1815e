#include "backends/ConsoleLog.h"

#include <cstdio>

void ConsoleLog::Write(LogLevel level, std::string_view text) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    // Keep the two streams in order when both go to one terminal or file.
    std::fflush(level == LogLevel::Info ? stderr : stdout);
    double t = clock_ ? clock_->time : 0.0;
    std::fprintf(out, "[%9.3f] %-7s %.*s\n", t, LogLevelName(level), static_cast<int>(text.size()), text.data());
    std::fflush(out);
}
