#pragma once
// ConsoleLog: the real log sink. Info lines go to stdout, warnings and errors to stderr,
// each prefixed with the game time of the clock it reads (when one is set).
// Created by the host before its World; set the clock once the World exists.

#include "platform/Log.h"
#include "platform/Time.h"

class ConsoleLog : public LogSink {
public:
    void SetClock(const Time* clock) { clock_ = clock; }
    void Write(LogLevel level, std::string_view text) override;

private:
    const Time* clock_ = nullptr;
};
