#pragma once
// UrlOpener: opens a link with the operating system (a web page, a store page). May fail.

#include <string>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the system took the link; false when it could not open it.
    [[nodiscard]] virtual bool Open(const std::string& url) = 0;
};
