#pragma once
// ConsoleLog: the real log sink. Info lines go to stdout, warnings and errors to stderr,
// each prefixed with the game time of the clock it reads (when one is set).
// Created by the host before its World; set the clock once the World exists.

#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

#include <cstdio>
#include <string>
#include <string_view>

class ConsoleLog : public LogSink {
public:
    void SetClock(const Time* clock) { clock_ = clock; }
    void Write(LogLevel level, std::string_view text) override;

    // "[  12.340] label   text". Text from outside can't forge lines: control characters
    // are shown escaped, and the lines after a newline are indented under the first.
    [[nodiscard]] static std::string FormatLine(double time, std::string_view label, std::string_view text);
    // Writes one formatted line to `out`, keeping stdout and stderr in order.
    static void Print(std::FILE* out, double time, std::string_view label, std::string_view text);

private:
    const Time* clock_ = nullptr;
};
