#include "support/LoopbackServer.h"

#include <chrono>
#include <csignal>

bool LoopbackServer::Start() {
    std::signal(SIGPIPE, SIG_IGN); // the server may write to a socket the client closed
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return server.is_running();
}

void LoopbackServer::Stop() {
    server.stop();
    if (thread_.joinable()) thread_.join();
}
