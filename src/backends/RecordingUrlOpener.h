#pragma once
// RecordingUrlOpener: a UrlOpener that opens nothing and records every link, for tests and
// the demo's printout. A link fails when it starts with a prefix in `failPrefixes` or when
// its scheme is in `failSchemes`; a failed link is recorded in `failed` and Open returns false.
// Created by the host or a test before the World that uses it, destroyed after it.

#include "platform/scene/Log.h"
#include "platform/services/UrlOpener.h"

#include <set>
#include <string>
#include <vector>

class RecordingUrlOpener final : public UrlOpener {
public:
    explicit RecordingUrlOpener(Log log = Log()) : log_(log) {}

    std::vector<std::string> failPrefixes; // default none: every link opens
    // Default none. Lower-case scheme names ("market"); a link's scheme is compared without
    // regard to case, as schemes are. A link without a scheme matches none.
    std::set<std::string> failSchemes;
    std::vector<std::string> opened;       // links taken, oldest first
    std::vector<std::string> failed;       // links refused, oldest first

    [[nodiscard]] bool Open(const std::string& url) override;

private:
    [[nodiscard]] bool Fails(const std::string& url) const;

    Log log_;
};
