#include "DemoServer.h"

#include <httplib.h>

#include <chrono>

DemoServer::DemoServer(std::string folder) : folder_(std::move(folder)) {}

DemoServer::~DemoServer() { Stop(); }

bool DemoServer::Start(std::string& error) {
    if (server_) return true;
    auto server = std::make_unique<httplib::Server>();
    if (!server->set_mount_point("/", folder_)) {
        error = "the catalogue folder '" + folder_ + "' does not exist";
        return false;
    }
    if (port_ == 0) {
        port_ = server->bind_to_any_port("127.0.0.1");
        if (port_ < 0) port_ = 0;
    } else if (!server->bind_to_port("127.0.0.1", port_)) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port_) + " again";
        return false;
    }
    if (port_ == 0) {
        error = "cannot listen on 127.0.0.1";
        return false;
    }
    server_ = std::move(server);
    thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
    // Stop() is a no-op until the server runs; wait for it so a quick Stop() can't be lost.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void DemoServer::Stop() {
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

std::string DemoServer::Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
