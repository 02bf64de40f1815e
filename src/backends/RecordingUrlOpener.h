#pragma once
// RecordingUrlOpener: a UrlOpener that opens nothing and records every link, for tests and
// the demo's printout. Links starting with a prefix in `failPrefixes` fail.

#include "platform/scene/Log.h"
#include "platform/services/UrlOpener.h"

#include <string>
#include <vector>

class RecordingUrlOpener final : public UrlOpener {
public:
    explicit RecordingUrlOpener(Log log = Log()) : log_(log) {}

    std::vector<std::string> failPrefixes; // default none: every link opens
    std::vector<std::string> opened;       // links taken, oldest first
    std::vector<std::string> failed;       // links refused, oldest first

    [[nodiscard]] bool Open(const std::string& url) override;

private:
    Log log_;
};
