#pragma once
// SystemUrlOpener: the real UrlOpener, `xdg-open` started without a shell, the URL as its
// one argument. Only http, https and market links are opened; a URL that starts with '-'
// (it would read as an option), is empty, or holds control characters is refused too.
//
// The opener starts with only the standard descriptors 0, 1 and 2 open, whatever the app
// holds (sockets, files) and however they were opened. It is not waited for: a small
// thread of its own reaps it when it ends, so none is left behind as a zombie.

#include "platform/scene/Log.h"
#include "platform/services/UrlOpener.h"

#include <sys/types.h>

#include <string>
#include <vector>

// Created by the host (or a test) and destroyed by it; openers still running then are
// reaped by their threads all the same.
class SystemUrlOpener final : public UrlOpener {
public:
    // `program` is looked up in PATH unless it holds a '/'.
    explicit SystemUrlOpener(Log log = Log(), std::string program = "xdg-open");

    // True when the opener program was started with the link.
    [[nodiscard]] bool Open(const std::string& url) override;

private:
    Log log_;
    std::string program_;
    std::vector<pid_t> unreaped_; // openers whose reaper thread could not start; reaped at the next Open
};
