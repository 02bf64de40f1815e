#pragma once
// DemoServer: the demo's own catalogue host, a loopback HTTP server serving the files
// under a folder (documents and images). The demo starts it; the scenario can take it
// down and bring it back on the same port to show the connectivity probe's states.

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

class DemoServer {
public:
    explicit DemoServer(std::string folder);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Listens on 127.0.0.1 (on the last port again after a Stop, else a free one).
    // Returns false with `error` set when it can't.
    bool Start(std::string& error);
    void Stop();
    [[nodiscard]] bool Running() const { return server_ != nullptr; }
    // "http://127.0.0.1:PORT"
    [[nodiscard]] std::string Origin() const;

private:
    std::string folder_;
    int port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
};
