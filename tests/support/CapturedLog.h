#pragma once
// A log sink that keeps every line, for assertions on what the app logged.

#include "platform/scene/Log.h"

#include <string>
#include <vector>

struct LogLine {
    LogLevel level;
    std::string text;
};

class CapturedLog : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override { lines.push_back({level, std::string(text)}); }

    // Texts at `level`, in order.
    [[nodiscard]] std::vector<std::string> Texts(LogLevel level) const;
    // Every text, in order.
    [[nodiscard]] std::vector<std::string> Texts() const;
    // Lines at `level` whose text contains `part`.
    [[nodiscard]] int Count(LogLevel level, const std::string& part) const;
    // Lines at `level` whose text is `text`, whole.
    [[nodiscard]] int Logged(const std::string& text, LogLevel level = LogLevel::Info) const;
    void Clear() { lines.clear(); }

    std::vector<LogLine> lines;
};
