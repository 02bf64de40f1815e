#pragma once
// Test helpers for real HTTP on loopback: a server on a free 127.0.0.1 port, run on a
// thread of its own (plain, or TLS with a self-signed certificate made for the run), and
// gzip bytes for a pre-compressed body. (PNG bytes to serve: support/TestTexture.h.)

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

// A self-signed certificate for 127.0.0.1 and its key, made by the openssl command in a
// temporary folder that is removed with this object.
class TestCertificate {
public:
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    [[nodiscard]] bool Ok() const { return error_.empty(); }
    [[nodiscard]] const std::string& Error() const { return error_; }
    // PEM files; the certificate is also the CA file that makes a client trust it.
    [[nodiscard]] const std::string& CertFile() const { return certFile_; }
    [[nodiscard]] const std::string& KeyFile() const { return keyFile_; }

private:
    std::string folder_;
    std::string certFile_;
    std::string keyFile_;
    std::string error_;
};

// LoopbackServer's twin over TLS. The certificate must outlive Start().
class LoopbackTlsServer {
public:
    httplib::SSLServer server; // add routes before Start()

    explicit LoopbackTlsServer(const TestCertificate& certificate);
    ~LoopbackTlsServer() { Stop(); }
    bool Start();
    void Stop();
    [[nodiscard]] int Port() const { return port_; }
    // "https://127.0.0.1:PORT"
    [[nodiscard]] std::string Origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    std::thread thread_;
    int port_ = 0;
};

// `bytes` gzip-compressed, to serve with "Content-Encoding: gzip".
[[nodiscard]] std::string Gzip(const std::string& bytes);
