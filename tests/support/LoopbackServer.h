#pragma once
// Test helpers for real HTTP on loopback: a server on a free 127.0.0.1 port, run on a
// thread of its own, and PNG bytes with a known pixel pattern.

#include <httplib.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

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

// RGBA pixels with a pattern, so a decode that scrambles them is seen.
[[nodiscard]] std::vector<std::uint8_t> TestPattern(int width, int height);
// The pattern encoded as a PNG file's bytes.
[[nodiscard]] std::string EncodeTestPng(int width, int height);
