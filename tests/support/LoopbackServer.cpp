#include "support/LoopbackServer.h"

#include <stb/stb_image_write.h>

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

std::vector<std::uint8_t> TestPattern(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + i / 4);
    return rgba;
}

std::string EncodeTestPng(int width, int height) {
    const std::vector<std::uint8_t> rgba = TestPattern(width, height);
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}
