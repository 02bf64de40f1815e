/*
 * Serves HTTP and HTTPS on loopback from a background thread and makes the certificate that the
 * HTTPS side needs. Both server classes share one start and one stop routine. A start binds the
 * port on the caller's thread, gives the accept loop to a new thread and waits until it runs; a
 * stop ends the loop and joins the thread. The certificate files come from a child process and
 * must exist when the TLS server is constructed, because its constructor loads them.
 */
#include "support/LoopbackServer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace {

// Binds a free 127.0.0.1 port, listens on a thread, and returns the port once the server
// accepts; 0 when it can't.
int StartListening(httplib::Server& server, std::thread& thread) {
    std::signal(SIGPIPE, SIG_IGN); // the server may write to a socket the client closed
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 0;
    // The thread holds a reference to the server, so it must be joined before the server is
    // destroyed; the owners' destructors do that through Stop().
    thread = std::thread([&server] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return server.is_running() ? port : 0;
}

void StopListening(httplib::Server& server, std::thread& thread) {
    server.stop();
    // Not joinable when the bind failed or an earlier call has joined already, so stopping twice
    // is fine, as an explicit Stop() followed by the destructor does.
    if (thread.joinable()) thread.join();
}

// Runs a program found on PATH with `args`, without a shell and with its output discarded;
// returns its exit status, or -1 when it could not run.
int RunQuietly(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // A child ended by a signal has no exit status and gives -1 as well.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace

bool LoopbackServer::Start() {
    port_ = StartListening(server, thread_);
    return port_ > 0;
}

void LoopbackServer::Stop() {
    StopListening(server, thread_);
}

TestCertificate::TestCertificate() {
    // mkdtemp replaces the X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "dorvel-cert-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error_ = "no temporary folder for the certificate";
        return;
    }
    folder_ = pattern;
    certFile_ = folder_ + "/cert.pem";
    keyFile_ = folder_ + "/key.pem";
    const int status = RunQuietly({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                   "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                   keyFile_, "-out", certFile_});
    if (status != 0) error_ = "the openssl command failed to make a certificate (status " + std::to_string(status) + ")";
}

TestCertificate::~TestCertificate() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

LoopbackTlsServer::LoopbackTlsServer(const TestCertificate& certificate)
    : server(certificate.CertFile().c_str(), certificate.KeyFile().c_str()) {}

bool LoopbackTlsServer::Start() {
    if (!server.is_valid()) return false;
    port_ = StartListening(server, thread_);
    return port_ > 0;
}

void LoopbackTlsServer::Stop() {
    StopListening(server, thread_);
}

std::string Gzip(const std::string& bytes) {
    std::string out;
    httplib::detail::gzip_compressor compressor;
    // `true` marks this as the last block, so the stream is finished in one call; the callback may
    // run several times and appends each piece.
    compressor.compress(bytes.data(), bytes.size(), true, [&out](const char* data, std::size_t size) {
        out.append(data, size);
        return true;
    });
    return out;
}
