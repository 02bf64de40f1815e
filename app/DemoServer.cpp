#include "DemoServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>

DemoServer::DemoServer(std::string folder) : folder_(std::move(folder)) {}

DemoServer::~DemoServer() { Stop(); }

namespace {

// Names of documents and game ids: letters, digits, '-' and '_' only, so a request can't
// reach outside the documents folder.
bool SafeName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// A document with "{{origin}}" replaced by this server's origin, or false when absent.
bool ReadDocument(const std::string& path, const std::string& origin, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    const std::string marker = "{{origin}}";
    for (auto at = out.find(marker); at != std::string::npos; at = out.find(marker, at + origin.size())) {
        out.replace(at, marker.size(), origin);
    }
    return true;
}

void ServeDocument(const std::string& path, const std::string& origin, httplib::Response& res) {
    std::string body;
    if (ReadDocument(path, origin, body)) {
        res.set_content(body, "application/json");
    } else {
        res.status = 404;
        res.set_content("{\"error\":\"not found\"}", "application/json");
    }
}

} // namespace

bool DemoServer::Start(std::string& error) {
    if (server_) return true;
    auto server = std::make_unique<httplib::Server>();
    server->set_tcp_nodelay(true); // no wait for delayed acknowledgements on small answers
    if (!server->set_mount_point("/", folder_ + "/static")) {
        error = "the catalogue folder '" + folder_ + "/static' does not exist";
        return false;
    }
    // Documents carry links back to this server, so they are filled in when served.
    const std::string documents = folder_ + "/documents";
    server->Get("/jsongenerate/api.php", [this, documents](const httplib::Request& req, httplib::Response& res) {
        std::string id = req.get_param_value("game_id");
        if (!SafeName(id)) {
            res.status = 404;
            res.set_content("{\"error\":\"unknown game id\"}", "application/json");
            return;
        }
        ServeDocument(documents + "/games/" + id + ".json", Origin(), res);
    });
    server->Get(R"(/([A-Za-z0-9_-]+)\.json)", [this, documents](const httplib::Request& req, httplib::Response& res) {
        std::string name = req.matches[1];
        ServeDocument(documents + "/" + name + ".json", Origin(), res);
    });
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
