/*
 * Checks that a formatted log line starts with the game time and level, indents continuation lines
 * by twenty columns so an embedded newline can't pass for a new entry, and shows escape and
 * carriage return as hex text.
 */
#include "backends/ConsoleLog.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleLogTest, LinesCarryTheGameTimeAndOutsideTextCantForgeALine) {
    struct Case {
        const char* text;
        const char* line;
    };
    for (Case c : {Case{"Internet OK", "[   12.340] info    Internet OK\n"},
                   Case{"{\n  \"a\": 1\n}", "[   12.340] info    {\n                      \"a\": 1\n                    }\n"},
                   Case{"ok\n[    0.000] error   forged", "[   12.340] info    ok\n                    [    0.000] error   forged\n"},
                   Case{"\x1b[2Jgone\r", "[   12.340] info    \\x1b[2Jgone\\x0d\n"}}) {
        EXPECT_EQ(ConsoleLog::FormatLine(12.34, "info", c.text), c.line);
    }
}

} // namespace
