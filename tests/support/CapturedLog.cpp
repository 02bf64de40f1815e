/*
 * Scans the kept log lines in the order they were written and returns copies or counts, so a
 * result stays valid after Clear().
 */
#include "support/CapturedLog.h"

std::vector<std::string> CapturedLog::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        if (l.level == level) out.push_back(l.text);
    }
    return out;
}

std::vector<std::string> CapturedLog::Texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}

int CapturedLog::Count(LogLevel level, const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) {
        // An empty `part` is found in every text and so counts the whole level.
        if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    }
    return n;
}

int CapturedLog::Logged(const std::string& text, LogLevel level) const {
    int n = 0;
    for (const auto& l : lines) n += l.level == level && l.text == text;
    return n;
}
