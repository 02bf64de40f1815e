#pragma once
// SystemUrlOpener: the real UrlOpener, `xdg-open` started without a shell, the URL as its
// one argument. Only http, https and market links are opened; a URL that starts with '-'
// (it would read as an option), is empty, or holds control characters is refused too.
//
// A link whose scheme has no handler on this desktop fails without starting the opener
// (`market:` has none on most desktops): the desktop's MIME database is asked once per
// scheme, with `xdg-mime query default x-scheme-handler/SCHEME`, also without a shell. When
// that query cannot run, the opener is started and decides.
//
// The opener starts with only the standard descriptors 0, 1 and 2 open, whatever the app
// holds (sockets, files) and however they were opened. It is not waited for: a small
// thread of its own reaps it when it ends, so none is left behind as a zombie.

#include "platform/scene/Log.h"
#include "platform/services/UrlOpener.h"

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

// Created by the host (or a test) and destroyed by it; openers still running then are
// reaped by their threads all the same.
class SystemUrlOpener final : public UrlOpener {
public:
    // `program` and `handlerQuery` are looked up in PATH unless they hold a '/'; an empty
    // `handlerQuery` asks nothing and leaves every allowed scheme to the opener.
    explicit SystemUrlOpener(Log log = Log(), std::string program = "xdg-open", std::string handlerQuery = "xdg-mime");

    // True when the opener program was started with the link.
    [[nodiscard]] bool Open(const std::string& url) override;

private:
    // Whether the desktop has a handler for `scheme` (lower case): asked once, then kept.
    [[nodiscard]] bool HasHandler(const std::string& scheme);

    Log log_;
    std::string program_;
    std::string handlerQuery_;
    std::map<std::string, bool> handlers_;
    std::vector<pid_t> unreaped_; // openers whose reaper thread could not start; reaped at the next Open
};
