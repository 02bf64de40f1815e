#include "backends/RecordingUrlOpener.h"

#include <cctype>

namespace {

// The scheme of `url` in lower case ("market" of "market://details?id=x"), or "" when it
// has none: a scheme is a letter, then letters, digits, '+', '-' or '.', then ':'.
std::string SchemeOf(const std::string& url) {
    std::string scheme;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ':') return scheme;
        const bool letter = std::isalpha(u) != 0;
        if (!letter && (scheme.empty() || !(std::isdigit(u) || c == '+' || c == '-' || c == '.'))) return "";
        scheme += static_cast<char>(std::tolower(u));
    }
    return "";
}

} // namespace

bool RecordingUrlOpener::Fails(const std::string& url) const {
    for (const auto& prefix : failPrefixes) {
        if (url.rfind(prefix, 0) == 0) return true;
    }
    if (failSchemes.empty()) return false;
    const std::string scheme = SchemeOf(url);
    return !scheme.empty() && failSchemes.count(scheme) != 0;
}

bool RecordingUrlOpener::Open(const std::string& url) {
    if (Fails(url)) {
        failed.push_back(url);
        log_.Info("[links] cannot open " + url);
        return false;
    }
    opened.push_back(url);
    log_.Info("[links] open " + url);
    return true;
}
