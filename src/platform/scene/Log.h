#pragma once
// Log: the platform log at three levels, written to a sink chosen by the host.
//
//   LogLevel        Info, Warning, Error
//   LogSink         where lines go (console, captured lines for tests)
//   Log             what components call: Info(), Warning(), Error()

#include <string_view>

enum class LogLevel { Info, Warning, Error };

[[nodiscard]] const char* LogLevelName(LogLevel level);

// A destination for log lines. Owned by the host; must outlive every World using it.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Thin front over a sink; a Log without a sink drops lines.
class Log {
public:
    explicit Log(LogSink* sink = nullptr) : sink_(sink) {}

    void Info(std::string_view text) const { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) const { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) const { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text) const {
        if (sink_) sink_->Write(level, text);
    }

private:
    LogSink* sink_;
};
