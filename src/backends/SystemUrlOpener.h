#pragma once
// SystemUrlOpener: the real UrlOpener, `xdg-open` started without a shell, the URL as its
// one argument. Only http, https and market links are opened; a URL that starts with '-'
// (it would read as an option), is empty, or holds control characters is refused too. The
// opener is not waited for: it is reaped later.

#include "platform/scene/Log.h"
#include "platform/services/UrlOpener.h"

#include <sys/types.h>

#include <string>
#include <vector>

class SystemUrlOpener final : public UrlOpener {
public:
    explicit SystemUrlOpener(Log log = Log(), std::string program = "xdg-open");
    bool Open(const std::string& url) override;

private:
    Log log_;
    std::string program_;
    std::vector<pid_t> children_; // openers started and not yet reaped
};
