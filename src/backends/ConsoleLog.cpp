/*
 * Formats a message into a prefixed, escaped line and flushes it to stdout or stderr; Write picks
 * the stream and time, then Print calls FormatLine for the text.
 */
#include "backends/ConsoleLog.h"

std::string ConsoleLog::FormatLine(double time, std::string_view label, std::string_view text) {
    char prefix[48];
    // Times up to 99999.999 and labels up to 7 characters give a 20-column prefix, which the
    // indent after a newline matches.
    std::snprintf(prefix, sizeof prefix, "[%9.3f] %-7.*s ", time, static_cast<int>(label.size()), label.data());
    std::string line = prefix;
    line.reserve(line.size() + text.size() + 1);
    // Unsigned, so UTF-8 bytes from 0x80 up don't compare below 0x20 and get escaped.
    for (unsigned char c : text) {
        if (c == '\n') {
            line += "\n                    ";
        } else if (c == '\t') {
            line += '\t';
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            line += escaped;
        } else {
            line += static_cast<char>(c);
        }
    }
    line += '\n';
    return line;
}

void ConsoleLog::Print(std::FILE* out, double time, std::string_view label, std::string_view text) {
    // Keep the two streams in order when both go to one terminal or file.
    std::fflush(out == stdout ? stderr : stdout);
    const std::string line = FormatLine(time, label, text);
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

void ConsoleLog::Write(LogLevel level, std::string_view text) {
    // Without a clock, lines show time 0.000.
    Print(level == LogLevel::Info ? stdout : stderr, clock_ ? clock_->time : 0.0, LogLevelName(level), text);
}
