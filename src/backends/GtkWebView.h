#pragma once
// GtkWebViewService: real web views (WebKitGTK 6.0) in a DesktopWindow, over its UI.
//
//   Settings    addressMap: address prefixes loaded from elsewhere (the host's packaged pages)
//   Service     CreateView, Poll (WebViewService)
//   Reports     DescribeLatest: one line of the newest view's state
//
// Created by the host for each World, after the window and before the World; destroyed
// after the World, before the window. Its views are the window's overlay children.
//
// What a view does. A frame is in window pixels from the top-left corner, as a native view's
// frame is (a frame of zero size fills the window). Show and Hide act at once, or fade over
// the transition's duration when it asks for a fade; the completion runs from Poll once the
// transition is over. Page started and finished come from the view's load events; the status
// is the main resource's response's, 0 for file:// pages. A page that fails to load, and a
// page whose web process ends (a crash), finish with status -1, and the service logs an error;
// the view stays usable. A script's completion carries "0" and the value as text, or the error's
// code and message when the script threw. With file access off, a file:// load fails. Every
// event and completion is delivered from Poll, never inside the call that caused it, and none
// after its view is destroyed.

#include "platform/scene/Log.h"
#include "platform/services/WebView.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class DesktopWindow;

class GtkWebViewService final : public WebViewService {
public:
    struct Settings {
        // (from, to): an address starting with `from` is loaded from `to` + the rest, and its
        // events report it with `from` again.
        std::vector<std::pair<std::string, std::string>> addressMap;
    };

    GtkWebViewService(DesktopWindow& window, Settings settings, const Log& log);
    ~GtkWebViewService() override;
    GtkWebViewService(const GtkWebViewService&) = delete;
    GtkWebViewService& operator=(const GtkWebViewService&) = delete;

    [[nodiscard]] std::unique_ptr<WebViewNative> CreateView(WebViewEvents& events) override;
    void Poll() override;

    [[nodiscard]] std::string DescribeLatest() const;

    class View;

private:
    friend class View;
    struct Pending;

    void Queue(Pending pending);
    void Forget(View* view);
    [[nodiscard]] std::string Mapped(const std::string& url) const;
    [[nodiscard]] std::string Unmapped(const std::string& url) const;

    DesktopWindow& window_;
    Settings settings_;
    const Log& log_;
    std::vector<View*> live_;
    std::vector<Pending> queue_;
    std::vector<Pending> delivering_;
    std::string latest_ = "no web view yet";
};
