#include "backends/RecordingUrlOpener.h"

bool RecordingUrlOpener::Open(const std::string& url) {
    for (const auto& prefix : failPrefixes) {
        if (url.rfind(prefix, 0) == 0) {
            failed.push_back(url);
            log_.Info("[links] cannot open " + url);
            return false;
        }
    }
    opened.push_back(url);
    log_.Info("[links] open " + url);
    return true;
}
