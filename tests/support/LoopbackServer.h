#pragma once
// A test server for real HTTP on loopback: a free 127.0.0.1 port, run on a thread of its own.
// (PNG bytes to serve: support/TestTexture.h.)

#include <httplib.h>

#include <string>
#include <thread>

class LoopbackServer {
public:
    httplib::Server server; // add routes before Start()

    ~LoopbackServer() { Stop(); }
    // Listens and returns once the server accepts (so a quick Stop() can't be lost);
    // false when no port could be had.
    bool Start();
    void Stop();
    [[nodiscard]] int Port() const { return port_; }
    // "http://127.0.0.1:PORT"
    [[nodiscard]] std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    std::thread thread_;
    int port_ = 0;
};
