/*
 * Runs the curl client against a real loopback server, and the scripted client against prepared
 * answers, and checks what their operations report. A request starts with Get and its result shows
 * after a Poll, so the polling helpers stand in for the frame loop. The fixture's routes raise
 * atomic flags on server threads, which lets a test wait until a request has really reached the
 * server before it cancels or releases anything. Small limits keep the oversized cases cheap. A
 * test that needs other settings changes them before it builds its client.
 */
#include "backends/CurlHttpClient.h"
#include "backends/ScriptedHttpClient.h"
#include "platform/scene/World.h"
#include "support/LoopbackServer.h"
#include "support/TestTexture.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <stb/stb_image_write.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A loopback port that nothing listens on: bound, then closed.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0, left by the zero initialisation, asks the kernel to pick a free port; getsockname
    // then reads back which one it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The socket address holds the port in network byte order, so it is converted before it goes
    // into a URL.
    return ntohs(address.sin_port);
}

// Polls like the frame loop does until every operation is done; false after the deadline.
bool PollUntilDone(HttpClient& client, const std::vector<const HttpOperation*>& ops,
                   std::chrono::seconds limit = 10s) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        client.Poll();
        // Starts true, so an empty list counts as done after one Poll.
        bool all = true;
        for (const HttpOperation* op : ops) all = all && op->IsDone();
        if (all) return true;
        // Tested after the operations, so one that finishes in the last round still counts as a
        // success.
        if (Clock::now() > deadline) return false;
        // Gives the processor to the client's and the server's threads between polls.
        std::this_thread::sleep_for(1ms);
    }
}

// Doesn't poll any client, so the flag has to be raised by another thread, here a server worker.
// The flag is read once more at the end, so one raised right at the deadline still counts.
bool WaitUntil(const std::atomic<bool>& flag, std::chrono::seconds limit = 5s) {
    const auto deadline = Clock::now() + limit;
    while (!flag && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    return flag;
}

// Polls for `duration`, like frames do.
void PollFor(HttpClient& client, std::chrono::milliseconds duration) {
    // There is no early exit: tests use this to give something unwanted the time to happen, then
    // check that it hasn't.
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// CPU time of the calling thread: what a call costs itself, whatever else the machine runs.
double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Joins both fields into fractional seconds: 2 s and 500000000 ns give 2.5.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// 64 MiB of zeros in about 64 KiB of gzip; made once.
const std::string& BigBomb() {
    // Initialising a local static is thread safe, so the test thread and a server worker can both
    // ask for it. Whoever comes first pays for the compression.
    static const std::string bomb = Gzip(std::string(64 * 1024 * 1024, '\0'));
    return bomb;
}

// The two body limits differ so that one body can break the text limit and still fit the image
// limit, which shows that the kind of request picks the limit.
constexpr std::size_t kBodyLimit = 4096;   // Text
constexpr std::size_t kImageLimit = 16384; // Image
// Pixels a side, inclusive: the noise image is exactly 32x32 and passes, while the wide one is
// 64x2 and fails.
constexpr int kSideLimit = 32;

// A loopback server with one route per behaviour, and a client with small limits.
class CurlHttpClientTest : public ::testing::Test {
protected:
    // Routes are registered before the server starts. The settings are only filled in here and no
    // client is built, so a test can still change them first.
    void SetUp() override {
        // Plenty of workers: curl keeps connections alive, and each one holds a worker.
        server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
        // Otherwise Nagle's algorithm could hold back the second small write until the first is
        // acknowledged, which would disturb the timing checks.
        server_.set_tcp_nodelay(true); // headers and body go out in two writes

        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        // The number is how many redirects are left: /hop/2 leads to /hop/1, then to /hop/0, which
        // answers. So /hop/5 costs exactly five redirects.
        server_.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(left - 1));
        });
        // One byte over the text limit, as a plain body of known length.
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kBodyLimit + 1, 'b'), "application/octet-stream");
        });
        // httplib can compress text/plain for a client that accepts it. The 16384 equal bytes may
        // then travel as a very small body, and only the decoded size breaks the limit.
        server_.Get("/big-compressed", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kBodyLimit * 4, 'c'), "text/plain");
        });
        // A chunked response announces no length, so the client can notice the excess only while
        // the body arrives.
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
                const std::string piece(1000, 'k');
                // The fifth piece takes the total from 4000 to 5000 bytes, past the limit of 4096.
                // If the client hangs up there, write fails and returning false ends the response.
                for (int i = 0; i < 10; ++i)
                    if (!sink.write(piece.data(), piece.size())) return false;
                sink.done();
                return true;
            });
        });
        // Exactly at the limit, which must still be accepted; together with /big this pins the
        // boundary to one byte.
        server_.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kBodyLimit, 'e'), "application/octet-stream");
        });
        server_.Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(EncodeTestPng(4, 3), "image/png");
        });
        // Only the width is too large, and the file is small, so the pixel limit is what refuses
        // it and not the body limit.
        server_.Get("/wide.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(EncodeTestPng(kSideLimit * 2, 2), "image/png");
        });
        // Forty bytes cover the PNG signature (8) and the header chunk (25) and end inside the
        // next chunk. The data is recognised as PNG but can't be decoded.
        server_.Get("/truncated.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(EncodeTestPng(8, 8).substr(0, 40), "image/png");
        });
        server_.Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not an image", "image/png");
        });
        server_.Get("/noise.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(EncodeNoisePng(kSideLimit, kSideLimit), "image/png");
        });
        // The bytes aren't an image either, but the body limit is reached first, so the error
        // speaks of size and not of decoding.
        server_.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kImageLimit + 1, 'h'), "image/png");
        });
        // Compressed, the mebibyte of zeros fits both limits; decoded, it exceeds both. The body
        // is already gzip, so the encoding header is set by hand.
        server_.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
            static const std::string bomb = Gzip(std::string(1024 * 1024, '\0'));
            res.set_header("Content-Encoding", "gzip");
            res.set_content(bomb, "application/octet-stream");
        });
        server_.Get("/big-bomb", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(BigBomb(), "application/octet-stream");
        });
        // Exactly as large as the default text limit, so a client with default settings takes it
        // whole.
        server_.Get("/mebibyte", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1024 * 1024, 'm'), "application/octet-stream");
        });
        // Points at a file that commonly exists on Linux, so a client that did follow the redirect
        // would return its content instead of failing for want of a file.
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server_.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/file");
        });
        // Echoes the client's source port, which tells connections apart: the same port in two
        // answers means the connection was reused.
        server_.Get("/port", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.remote_port), "text/plain");
        });
        // The placeholder makes a header that wasn't sent differ from one sent with an empty
        // value.
        server_.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.has_header("User-Agent") ? req.get_header_value("User-Agent") : "(none)", "text/plain");
        });
        server_.Get("/delay", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(200ms);
            res.set_content("done", "text/plain");
        });
        // Sends nothing, not even headers, until the flag is raised or five seconds have passed.
        // The cap keeps a worker from being stuck when a test goes wrong.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++slowArrived_;
            const auto deadline = Clock::now() + 5s;
            while (!release_ && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
            res.set_content("late", "text/plain");
        });
        // Streams a byte every few milliseconds until the client goes away.
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
                // Raised once the body is being produced, so a test that waits for it knows the
                // transfer is running and not just queued.
                holdStarted_ = true;
                const auto deadline = Clock::now() + 5s;
                while (!release_ && Clock::now() < deadline) {
                    // A write fails once the client has closed its end. This is how a test sees
                    // that a cancelled transfer really dropped its connection.
                    if (!sink.write("x", 1)) {
                        holdSawClose_ = true;
                        return false;
                    }
                    std::this_thread::sleep_for(5ms);
                }
                // After a release the stream ends properly, so a client that is still reading gets
                // a success.
                sink.done();
                return true;
            });
        });

        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // server.
        ASSERT_TRUE(loopback_.Start());

        settings_.maxTextBytes = kBodyLimit;
        settings_.maxImageBytes = kImageLimit;
        settings_.maxImageSide = kSideLimit;
    }

    void TearDown() override {
        // Must come before Stop, which waits for running handlers: one in /slow would otherwise
        // hold it up until its five seconds are over.
        release_ = true;
        loopback_.Stop();
    }

    [[nodiscard]] std::string Url(const std::string& path) const { return loopback_.Origin() + path; }

    LoopbackServer loopback_;
    // Refers into loopback_ and so must be declared after it, since members are initialised in the
    // order of declaration.
    httplib::Server& server_ = loopback_.server;
    // This flag and the three below are shared between the server's workers and the test thread,
    // hence atomic.
    std::atomic<bool> release_{false};
    std::atomic<int> slowArrived_{0};
    std::atomic<bool> holdStarted_{false};
    std::atomic<bool> holdSawClose_{false};
    CurlHttpClient::Settings settings_;
};

// A request and the result it must end with. A failure may still have text: the 404 and 500 pages
// and the images that don't decode are kept, while a body over the limit leaves nothing.
struct Outcome {
    const char* path;
    HttpBodyKind kind;
    bool success;
    long status;
    std::string error; // the start of the error text
    std::string text;  // the body kept
};

TEST_F(CurlHttpClientTest, RequestsInParallelEndAsTheTableSays) {
    const std::string bodyLimitError = "response body larger than 4096 bytes";
    // The redirect rows fix the limit: five are followed, and /hop/6 fails at the sixth with the
    // status of the last redirect, 302. The file and ftp rows also keep 302, because the transfer
    // ends at the redirect itself.
    const std::vector<Outcome> table = {
        {"/text", HttpBodyKind::Text, true, 200, "", "hello"},
        {"/missing", HttpBodyKind::Text, false, 404, "HTTP/1.1 404 Not Found", "no such page"},
        {"/broken", HttpBodyKind::Text, false, 500, "HTTP/1.1 500 Internal Server Error", "boom"},
        {"/hop/5", HttpBodyKind::Text, true, 200, "", "arrived"},
        {"/hop/6", HttpBodyKind::Text, false, 302, "Maximum (5) redirects followed", ""},
        {"/to-file", HttpBodyKind::Text, false, 302, "Protocol \"file\" not supported", ""},
        {"/to-ftp", HttpBodyKind::Text, false, 302, "Protocol \"ftp\" not supported", ""},
        {"/exact", HttpBodyKind::Text, true, 200, "", std::string(kBodyLimit, 'e')},
        {"/big", HttpBodyKind::Text, false, 200, bodyLimitError, ""},
        {"/big-compressed", HttpBodyKind::Text, false, 200, bodyLimitError, ""},
        {"/big-chunked", HttpBodyKind::Text, false, 200, bodyLimitError, ""},
        {"/missing", HttpBodyKind::Image, false, 404, "HTTP/1.1 404 Not Found", "no such page"},
        {"/garbage.png", HttpBodyKind::Image, false, 200, "image does not decode: not a PNG or JPEG image",
         "not an image"},
        {"/truncated.png", HttpBodyKind::Image, false, 200, "image does not decode: corrupt PNG data", EncodeTestPng(8, 8).substr(0, 40)},
        {"/wide.png", HttpBodyKind::Image, false, 200, "image 64x2 is larger than the limit of 32 pixels a side",
         EncodeTestPng(kSideLimit * 2, 2)},
    };
    CurlHttpClient client(settings_);
    std::vector<std::unique_ptr<HttpOperation>> ops;
    // Plain pointers for the polling helper. The operations stay owned by ops, because destroying
    // one aborts its request.
    std::vector<const HttpOperation*> waiting;
    for (const Outcome& row : table) {
        ops.push_back(client.Get(Url(row.path), row.kind, 5));
        waiting.push_back(ops.back().get());
    }
    // No Poll has run yet, so no result has been handed over and each request still counts,
    // whether it is queued, running or already answered.
    EXPECT_EQ(client.InFlight(), table.size());

    ASSERT_TRUE(PollUntilDone(client, waiting));

    EXPECT_EQ(client.InFlight(), 0u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].path);
        const HttpResult& result = ops[i]->Result();
        EXPECT_EQ(result.success, table[i].success);
        EXPECT_EQ(result.status, table[i].status);
        // Any text starts with the empty string, so the prefix check would prove nothing for a
        // success; there the whole error is compared.
        if (table[i].success)
            EXPECT_EQ(result.error, "");
        else
            EXPECT_THAT(result.error, StartsWith(table[i].error));
        EXPECT_EQ(result.text, table[i].text);
        // Holds for the image rows too, since each of them fails.
        EXPECT_EQ(result.texture, nullptr);
    }
}

TEST_F(CurlHttpClientTest, BodyLimitsGoByKindAndCountDecodedBytes) {
    const std::string noise = EncodeNoisePng(kSideLimit, kSideLimit);
    // These two checks guard the test data: the noise image has to lie between the limits, or the
    // first two rows would no longer show that the limit depends on the kind.
    ASSERT_GT(noise.size(), kBodyLimit);
    ASSERT_LE(noise.size(), kImageLimit);
    const std::string textLimit = "response body larger than 4096 bytes";
    const std::string imageLimit = "response body larger than 16384 bytes";
    const std::vector<Outcome> table = {
        {"/noise.png", HttpBodyKind::Image, true, 200, "", ""},
        {"/noise.png", HttpBodyKind::Text, false, 200, textLimit, ""},
        {"/huge.png", HttpBodyKind::Image, false, 200, imageLimit, ""},
        {"/bomb", HttpBodyKind::Image, false, 200, imageLimit, ""},
        {"/bomb", HttpBodyKind::Text, false, 200, textLimit, ""},
    };
    CurlHttpClient client(settings_);
    std::vector<std::unique_ptr<HttpOperation>> ops;
    std::vector<const HttpOperation*> waiting;
    for (const Outcome& row : table) {
        ops.push_back(client.Get(Url(row.path), row.kind, 5));
        waiting.push_back(ops.back().get());
    }

    ASSERT_TRUE(PollUntilDone(client, waiting));

    for (std::size_t i = 0; i < table.size(); ++i) {
        // Paths occur twice in this table, so the trace names the kind as well.
        SCOPED_TRACE(std::string(table[i].path) + (table[i].kind == HttpBodyKind::Image ? " as image" : " as text"));
        const HttpResult& result = ops[i]->Result();
        EXPECT_EQ(result.success, table[i].success) << result.error;
        EXPECT_EQ(result.status, table[i].status);
        EXPECT_EQ(result.error, table[i].error);
        // Empty for two reasons: an oversized body is dropped, and a decoded image is kept only as
        // a texture.
        EXPECT_EQ(result.text, "");
        EXPECT_EQ(result.texture != nullptr, table[i].success);
    }
}

TEST_F(CurlHttpClientTest, ImageDecodesToRgbaNamedAfterItsPath) {
    CurlHttpClient client(settings_);
    // The query is there to show that it doesn't end up in the texture's name.
    auto op = client.Get(Url("/image.png?version=2"), HttpBodyKind::Image, 5);

    ASSERT_TRUE(PollUntilDone(client, {op.get()}));

    const HttpResult& result = op->Result();
    // Fatal, like the null check below, because the lines after them dereference the texture.
    ASSERT_TRUE(result.success) << result.error;
    EXPECT_EQ(result.status, 200);
    ASSERT_NE(result.texture, nullptr);
    EXPECT_EQ(result.texture->width, 4);
    EXPECT_EQ(result.texture->height, 3);
    EXPECT_EQ(result.texture->rgba, TestPattern(4, 3));
    EXPECT_EQ(result.texture->name, "image.png");
    EXPECT_EQ(result.text, ""); // the bytes are not kept beside the texture
}

TEST_F(CurlHttpClientTest, ManyImagesAtOnceAllDecode) {
    CurlHttpClient client(settings_);
    std::vector<std::unique_ptr<HttpOperation>> ops;
    std::vector<const HttpOperation*> waiting;
    // Forty requests are more than the client transfers at once, so some wait in the queue while
    // others are being received and decoded.
    for (int i = 0; i < 40; ++i) {
        ops.push_back(client.Get(Url("/image.png"), HttpBodyKind::Image, 5));
        waiting.push_back(ops.back().get());
    }

    ASSERT_TRUE(PollUntilDone(client, waiting));

    for (const auto& op : ops) {
        ASSERT_TRUE(op->Result().success) << op->Result().error;
        EXPECT_EQ(op->Result().texture->rgba, TestPattern(4, 3));
    }
}

TEST_F(CurlHttpClientTest, RefusedConnectionFailsWithCurlsErrorText) {
    CurlHttpClient client(settings_);
    auto op = client.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/text", HttpBodyKind::Text, 5);

    ASSERT_TRUE(PollUntilDone(client, {op.get()}));

    EXPECT_FALSE(op->Result().success);
    // No response arrived, so there is no HTTP status to report.
    EXPECT_EQ(op->Result().status, 0);
    EXPECT_THAT(op->Result().error, HasSubstr("Failed to connect to 127.0.0.1 port"));
}

TEST_F(CurlHttpClientTest, SchemesOtherThanHttpAreRefused) {
    CurlHttpClient client(settings_);
    // Here the scheme is in the requested URL itself; the /to-file row covers the same scheme
    // reached by a redirect.
    auto op = client.Get("file:///etc/hostname", HttpBodyKind::Text, 5);

    ASSERT_TRUE(PollUntilDone(client, {op.get()}));

    EXPECT_FALSE(op->Result().success);
    EXPECT_EQ(op->Result().text, "");
    EXPECT_THAT(op->Result().error, HasSubstr("file"));
}

TEST_F(CurlHttpClientTest, ServerSlowerThanTheTimeoutFailsAfterIt) {
    CurlHttpClient client(settings_);
    const auto start = Clock::now();
    auto op = client.Get(Url("/slow"), HttpBodyKind::Text, 1);

    ASSERT_TRUE(PollUntilDone(client, {op.get()}));

    const auto elapsed = Clock::now() - start;
    EXPECT_FALSE(op->Result().success);
    EXPECT_THAT(op->Result().error, HasSubstr("timed out after"));
    // The route stays silent for five seconds, so an end between 0.9 and 3 seconds comes from the
    // timeout of one second. The lower bound leaves some room for timer precision.
    EXPECT_GE(elapsed, 900ms);
    EXPECT_LT(elapsed, 3s);
}

TEST_F(CurlHttpClientTest, CompletionIsSeenOnlyThroughPoll) {
    CurlHttpClient client(settings_);
    auto op = client.Get(Url("/text"), HttpBodyKind::Text, 5);
    // Gives the transfer time to finish on the client's own threads while nobody polls. On a slow
    // machine it may still be running, and the two checks below hold either way.
    std::this_thread::sleep_for(50ms);

    EXPECT_FALSE(op->IsDone());
    // A result may be read before the operation is done; until then it doesn't report success.
    EXPECT_FALSE(op->Result().success);
    ASSERT_TRUE(PollUntilDone(client, {op.get()}));
    EXPECT_TRUE(op->Result().success);
}

TEST_F(CurlHttpClientTest, DestroyingAnOperationInFlightClosesTheConnection) {
    CurlHttpClient client(settings_);
    // A timeout of 0 means no time limit, so the request is still running when the test destroys
    // it.
    auto op = client.Get(Url("/hold"), HttpBodyKind::Text, 0);
    const auto deadline = Clock::now() + 5s;
    while (!holdStarted_ && Clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(holdStarted_);

    // Destroying the operation is how a request is cancelled. The count drops at once, without
    // another Poll.
    op.reset();

    EXPECT_EQ(client.InFlight(), 0u);
    // The server learns of the closed connection only when a later write fails, so this needs a
    // wait.
    EXPECT_TRUE(WaitUntil(holdSawClose_));
}

// A component whose routine holds a request, as the app's fetches do.
class Fetcher : public Component {
public:
    std::string url;
    bool finished = false;
    RoutineHandle Begin() { return StartRoutine(Fetch()); }

private:
    Routine Fetch() {
        // Its live count tells the test whether the routine's frame still exists.
        FrameProbe frame; // released with the routine's frame
        // Lives in the frame, so releasing the frame destroys the request, and that aborts the
        // transfer.
        HttpRequest request = GetWorld().GetText(url, 0);
        co_await request;
        // Reached only if the routine is resumed after the request; the test relies on it staying
        // false.
        finished = true;
    }
};

TEST_F(CurlHttpClientTest, StoppingARoutineMidRequestAbortsTheTransferAndReleasesItsFrame) {
    // Declared before the world so that it is destroyed after it, since the world holds a pointer
    // to it through the services.
    CurlHttpClient client(settings_);
    Services services;
    services.http = &client;
    World world(services);
    SceneObject& object = world.CreateObject("Fetcher");
    Fetcher& fetcher = object.AddComponent<Fetcher>();
    fetcher.url = Url("/hold");
    // Compared as a difference, so probes that are alive for other reasons don't matter.
    const int framesBefore = FrameProbe::live;
    RoutineHandle routine = fetcher.Begin();
    const auto deadline = Clock::now() + 5s;
    while (!holdStarted_ && Clock::now() < deadline) {
        world.Step(0.02);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(holdStarted_);
    // One more than before: the routine is suspended at its co_await with the request in flight.
    ASSERT_EQ(FrameProbe::live, framesBefore + 1);

    fetcher.StopRoutine(routine);

    // Checked before any further step, so StopRoutine itself has to release the frame and not
    // leave it to the next one.
    EXPECT_EQ(FrameProbe::live, framesBefore);
    EXPECT_EQ(client.InFlight(), 0u);
    EXPECT_TRUE(WaitUntil(holdSawClose_));
    // Another step would resume the routine if it were still scheduled.
    world.Step(0.02);
    EXPECT_FALSE(fetcher.finished);
}

TEST_F(CurlHttpClientTest, RequestsBeyondTheParallelLimitWaitForAFreeSlot) {
    settings_.maxParallelTransfers = 1;
    CurlHttpClient client(settings_);
    auto held = client.Get(Url("/hold"), HttpBodyKind::Text, 0);
    // Also without a timeout, on purpose: timed and untimed requests have separate slots, so a
    // timed one would not have to wait for the held one.
    auto queued = client.Get(Url("/text"), HttpBodyKind::Text, 0);
    const auto deadline = Clock::now() + 5s;
    while (!holdStarted_ && Clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(holdStarted_);
    // At least 50 ms of polling, ample for /text to be answered on loopback if it had been
    // started.
    for (int i = 0; i < 50; ++i) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(queued->IsDone());

    // Aborting the held request frees the only untimed slot, and the queued one can start.
    held.reset();

    ASSERT_TRUE(PollUntilDone(client, {queued.get()}));
    EXPECT_EQ(queued->Result().text, "hello");
}

TEST_F(CurlHttpClientTest, DestroyingTheClientEndsItsOperationsWithAnError) {
    // Held by pointer so that the client can be destroyed while its operations still exist.
    auto client = std::make_unique<CurlHttpClient>(settings_);
    auto held = client->Get(Url("/hold"), HttpBodyKind::Text, 0);
    auto slow = client->Get(Url("/slow"), HttpBodyKind::Image, 0);
    auto image = client->Get(Url("/image.png"), HttpBodyKind::Image, 0);
    auto unpolled = client->Get(Url("/text"), HttpBodyKind::Text, 0);
    const auto deadline = Clock::now() + 5s;
    while (!holdStarted_ && Clock::now() < deadline) {
        client->Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(holdStarted_);

    // The destructor itself has to end the open operations, since no Poll can follow to deliver
    // anything. Whoever still holds one then finds it done, with an error that names the cause.
    client.reset();

    for (const auto* op : {held.get(), slow.get(), unpolled.get()}) {
        EXPECT_TRUE(op->IsDone());
        EXPECT_FALSE(op->Result().success);
        EXPECT_EQ(op->Result().error, "request aborted: HTTP client destroyed");
    }
    EXPECT_TRUE(image->IsDone()); // may have finished first
    EXPECT_TRUE(WaitUntil(holdSawClose_));
    held.reset(); // outliving the client is safe (checked under ASan)
    slow.reset();
}

TEST_F(CurlHttpClientTest, TimedRequestsGetASlotWhileUntimedOnesHang) {
    CurlHttpClient client(settings_); // 6 slots a kind
    std::vector<std::unique_ptr<HttpOperation>> hanging;
    // Six requests without a timeout take all the untimed slots. The timed ones below must not
    // queue behind them.
    for (int i = 0; i < 6; ++i) hanging.push_back(client.Get(Url("/slow"), HttpBodyKind::Text, 0));
    // The test server's listen backlog is small: connects beyond it are retried a second
    // later, so the hanging ones are let in before the timed ones connect.
    for (auto until = Clock::now() + 3s; slowArrived_ < 6 && Clock::now() < until;) std::this_thread::sleep_for(1ms);
    const auto start = Clock::now();
    auto answered = client.Get(Url("/text"), HttpBodyKind::Text, 3);
    // Serves as a clock: as long as it is pending, less than about a second has passed since it
    // was started.
    auto probe = client.Get(Url("/slow"), HttpBodyKind::Text, 1);

    ASSERT_TRUE(PollUntilDone(client, {answered.get()}, 3s));
    EXPECT_EQ(answered->Result().text, "hello");
    EXPECT_FALSE(probe->IsDone()) << "answered within the probe's timeout, beside the hanging ones";
    ASSERT_TRUE(PollUntilDone(client, {probe.get()}, 3s));

    const auto elapsed = Clock::now() - start;
    EXPECT_FALSE(probe->Result().success);
    EXPECT_EQ(probe->Result().error, "request timed out after 1 s");
    EXPECT_GE(elapsed, 950ms);
    EXPECT_LT(elapsed, 2500ms) << "on time, give or take a loaded machine";
    // Still open after more than a second, so the probe's timeout ended only the probe.
    for (const auto& op : hanging) EXPECT_FALSE(op->IsDone());
}

TEST_F(CurlHttpClientTest, TimeoutCountsFromGetIncludingTimeInTheQueue) {
    settings_.maxParallelTransfers = 1;
    CurlHttpClient client(settings_);
    const auto start = Clock::now();
    auto first = client.Get(Url("/slow"), HttpBodyKind::Text, 2); // holds the only timed slot
    // The first request keeps the slot for two seconds, so this one spends its whole second in the
    // queue. The status of 0 and the end of the error text show that it was not transferred.
    auto queued = client.Get(Url("/slow"), HttpBodyKind::Text, 1);

    ASSERT_TRUE(PollUntilDone(client, {queued.get()}, 3s));

    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(queued->Result().error, "request timed out after 1 s, still waiting for a transfer slot");
    EXPECT_EQ(queued->Result().status, 0);
    EXPECT_GE(elapsed, 950ms);
    // If the timeout began with the transfer instead, the request would end after about 2 + 1 = 3
    // seconds, far beyond this bound.
    EXPECT_LT(elapsed, 1500ms);
    EXPECT_FALSE(first->IsDone()) << "its own timeout runs a second longer";
}

TEST_F(CurlHttpClientTest, TransferThatReceivesNothingFailsAfterTheStallLimit) {
    // Far shorter than the timeout of the timed request below, so the stall limit is what ends
    // both silent transfers.
    settings_.stallSeconds = 0.3;
    CurlHttpClient client(settings_);
    const auto start = Clock::now();
    auto untimed = client.Get(Url("/slow"), HttpBodyKind::Text, 0);
    auto timed = client.Get(Url("/slow"), HttpBodyKind::Text, 5);
    // Around sixty bytes arrive within one stall limit of 0.3 s, so this transfer must go on
    // although it is slow.
    auto dripping = client.Get(Url("/hold"), HttpBodyKind::Text, 0); // a byte every 5 ms

    ASSERT_TRUE(PollUntilDone(client, {untimed.get(), timed.get()}, 3s));

    const auto elapsed = Clock::now() - start;
    for (const auto* op : {untimed.get(), timed.get()}) {
        EXPECT_FALSE(op->Result().success);
        EXPECT_EQ(op->Result().error, "transfer stalled: nothing received for 0.3 s");
    }
    EXPECT_GE(elapsed, 280ms);
    EXPECT_LT(elapsed, 1s);
    // Takes the dripping transfer well past 0.3 s of total age. A limit counted from the start,
    // and not from the last byte received, would have ended it by now.
    PollFor(client, 400ms);
    EXPECT_FALSE(dripping->IsDone()) << dripping->Result().error;
}

TEST_F(CurlHttpClientTest, WaitBlocksUntilAResultIsReadyForTheNextPoll) {
    CurlHttpClient client(settings_);
    auto start = Clock::now();
    // With no request in flight there is nothing to wait for, so the call returns at once instead
    // of using up its five seconds.
    EXPECT_FALSE(client.Wait(5)) << "nothing in flight";
    EXPECT_LT(Clock::now() - start, 100ms);

    auto op = client.Get(Url("/delay"), HttpBodyKind::Text, 5); // answers after 200 ms
    start = Clock::now();
    // The answer takes 200 ms, so a wait of 50 ms runs out first and reports that nothing is
    // ready.
    EXPECT_FALSE(client.Wait(0.05));
    EXPECT_GE(Clock::now() - start, 45ms);
    EXPECT_TRUE(client.Wait(5));
    // Still measured from just after the Get, so together with the upper bound it shows that the
    // second wait ended when the answer came and not after its full five seconds.
    EXPECT_GE(Clock::now() - start, 150ms);
    EXPECT_LT(Clock::now() - start, 1500ms);

    EXPECT_FALSE(op->IsDone()) << "delivered only by Poll()";
    start = Clock::now();
    // Waiting doesn't consume the result: until a Poll delivers it, further calls return true
    // without blocking.
    EXPECT_TRUE(client.Wait(5)) << "still waiting for the Poll";
    EXPECT_LT(Clock::now() - start, 100ms);
    client.Poll();
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(op->Result().text, "done");
    // The Poll has taken the only result, so this is again the case with nothing in flight.
    EXPECT_FALSE(client.Wait(5));
    EXPECT_LT(Clock::now() - start, 100ms);
}

TEST_F(CurlHttpClientTest, WaitIgnoresARequestDestroyedAfterItsResultArrived) {
    CurlHttpClient client(settings_);
    auto kept = client.Get(Url("/slow"), HttpBodyKind::Text, 0);
    auto dropped = client.Get(Url("/text"), HttpBodyKind::Text, 0);
    // Only /text can be the reason, as /slow stays silent for seconds. Its result has arrived but
    // no Poll has delivered it.
    ASSERT_TRUE(client.Wait(5));

    dropped.reset();

    const auto start = Clock::now();
    EXPECT_FALSE(client.Wait(0.1));
    // The full 0.1 s must pass. The dropped result no longer wakes the call, and the kept request
    // prevents the immediate return of an idle client.
    EXPECT_GE(Clock::now() - start, 90ms);
    EXPECT_EQ(client.InFlight(), 1u);
}

// The frame's Poll() only hands results over: reading, decompressing and decoding happen on
// the client's threads. Measured on the thread's CPU clock, so a busy machine can't fail it,
// and on the wall clock with room for such a machine.
TEST_F(CurlHttpClientTest, PollsNeverDoTheTransfersWork) {
    struct Case {
        const char* path;
        HttpBodyKind kind;
        std::string error;
    };
    // One body that is accepted whole and one that is refused only after much decompression: 64
    // MiB decoded against 32 * 1024 * 1024 = 33554432 bytes.
    const std::vector<Case> table = {
        {"/mebibyte", HttpBodyKind::Text, ""},
        {"/big-bomb", HttpBodyKind::Image, "response body larger than 33554432 bytes"},
    };
    (void)BigBomb(); // made before the clock starts
    for (const Case& row : table) {
        SCOPED_TRACE(row.path);
        CurlHttpClient client; // the default limits: 1 MiB of text, 32 MiB of image
        auto op = client.Get(Url(row.path), row.kind, 5);
        // The longest single call is kept and not the sum, because one long Poll is what would
        // hold up a frame.
        double longestCpu = 0;
        Clock::duration longestWall{};
        const auto deadline = Clock::now() + 5s;
        // Polls without sleeping in between. The loop ends only after the Poll that delivers the
        // result, so that call is among those measured.
        while (!op->IsDone() && Clock::now() < deadline) {
            const double cpu = ThreadCpuSeconds();
            const auto wall = Clock::now();
            client.Poll();
            longestWall = std::max(longestWall, Clock::now() - wall);
            longestCpu = std::max(longestCpu, ThreadCpuSeconds() - cpu);
        }
        ASSERT_TRUE(op->IsDone());
        EXPECT_EQ(op->Result().error, row.error);
        if (row.error.empty()) {
            EXPECT_EQ(op->Result().text.size(), 1024u * 1024u);
        }
        EXPECT_LT(longestCpu, 0.02);
        EXPECT_LT(Seconds(longestWall), 0.1);
    }
}

TEST_F(CurlHttpClientTest, AfterCloseIdleConnectionsTheServerStopsAtOnce) {
    CurlHttpClient client(settings_);
    auto op = client.Get(Url("/text"), HttpBodyKind::Text, 5);
    // A finished request leaves its connection open for reuse, which gives the call below
    // something to close.
    ASSERT_TRUE(PollUntilDone(client, {op.get()}));

    client.CloseIdleConnections();

    const auto start = Clock::now();
    loopback_.Stop(); // waits out the keep-alive of any connection still open (5 s)
    EXPECT_LT(Clock::now() - start, 1s);
}

TEST_F(CurlHttpClientTest, CloseIdleConnectionsLeavesTransfersInFlightAlone) {
    CurlHttpClient client(settings_);
    auto held = client.Get(Url("/hold"), HttpBodyKind::Text, 0);
    // Needs no Poll, because the transfer runs on the client's own threads.
    ASSERT_TRUE(WaitUntil(holdStarted_));
    auto before = client.Get(Url("/port"), HttpBodyKind::Text, 5);
    ASSERT_TRUE(PollUntilDone(client, {before.get()}));
    auto reused = client.Get(Url("/port"), HttpBodyKind::Text, 5);
    ASSERT_TRUE(PollUntilDone(client, {reused.get()}));
    // Proves that an idle connection exists at this point. Without it, the new port further down
    // would say nothing about the call being tested.
    ASSERT_EQ(reused->Result().text, before->Result().text) << "kept alive between requests";

    client.CloseIdleConnections();

    auto after = client.Get(Url("/port"), HttpBodyKind::Text, 5);
    ASSERT_TRUE(PollUntilDone(client, {after.get()}));
    EXPECT_TRUE(after->Result().success) << after->Result().error;
    EXPECT_NE(after->Result().text, before->Result().text) << "a new connection";
    // Gives a wrongly closed transfer time to report its failure before the checks.
    PollFor(client, 50ms);
    EXPECT_FALSE(held->IsDone()) << held->Result().error;
    EXPECT_FALSE(holdSawClose_);
    // Lets the stream end normally. The success that follows shows that the held transfer was
    // intact and not merely unnoticed.
    release_ = true;
    ASSERT_TRUE(PollUntilDone(client, {held.get()}));
    EXPECT_TRUE(held->Result().success) << held->Result().error;
}

TEST_F(CurlHttpClientTest, UserAgentComesFromTheSettings) {
    // Built before the name is set, and must still send no agent after the settings have changed.
    CurlHttpClient plain(settings_);
    settings_.userAgent = "dorvel-hub";
    CurlHttpClient named(settings_);
    auto none = plain.Get(Url("/agent"), HttpBodyKind::Text, 5);
    auto set = named.Get(Url("/agent"), HttpBodyKind::Text, 5);

    ASSERT_TRUE(PollUntilDone(plain, {none.get()}));
    ASSERT_TRUE(PollUntilDone(named, {set.get()}));

    EXPECT_EQ(none->Result().text, "(none)");
    EXPECT_EQ(set->Result().text, "dorvel-hub");
}

// HTTPS against a server whose certificate was made for the run.
TEST(CurlHttpClientTlsTest, SelfSignedCertificateIsRefusedUnlessTheCaFileTrustsIt) {
    TestCertificate certificate;
    ASSERT_TRUE(certificate.Ok()) << certificate.Error();
    LoopbackTlsServer tls(certificate);
    tls.server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    ASSERT_TRUE(tls.Start());
    CurlHttpClient::Settings trusting;
    // A self-signed certificate is its own issuer, so naming it as the CA file is enough to trust
    // it.
    trusting.caFile = certificate.CertFile();
    CurlHttpClient refusing;
    CurlHttpClient trusted(trusting);

    auto refused = refusing.Get(tls.Origin() + "/text", HttpBodyKind::Text, 5);
    auto answered = trusted.Get(tls.Origin() + "/text", HttpBodyKind::Text, 5);
    // Each client delivers only its own operations, so they are polled separately.
    ASSERT_TRUE(PollUntilDone(refusing, {refused.get()}));
    ASSERT_TRUE(PollUntilDone(trusted, {answered.get()}));

    EXPECT_FALSE(refused->Result().success);
    EXPECT_THAT(refused->Result().error, HasSubstr("self-signed certificate"));
    // The handshake fails before a request is sent, so no part of the answer can have arrived.
    EXPECT_EQ(refused->Result().text, "");
    EXPECT_TRUE(answered->Result().success) << answered->Result().error;
    EXPECT_EQ(answered->Result().text, "secret");
    trusted.CloseIdleConnections();
}

TEST(ScriptedHttpClientTest, WaitTellsWhetherTheNextPollCompletesARequest) {
    ScriptedHttpClient client;
    EXPECT_FALSE(client.Wait(1));
    client.autoComplete = false;
    auto op = client.Get("http://host/a", HttpBodyKind::Text, 0);
    // With autoComplete off the request stays held, so the next Poll would deliver nothing.
    EXPECT_FALSE(client.Wait(1)) << "held";
    client.CompleteAll();
    // Released but not yet delivered: the operation is done only after the Poll below.
    EXPECT_TRUE(client.Wait(1));
    client.Poll();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(client.Wait(1));
}

// The scripted client: answers by URL, held until released when asked to.
TEST(ScriptedHttpClientTest, HeldAnswersShowAtThePollAfterComplete) {
    ScriptedHttpClient client;
    client.autoComplete = false;
    // Only this URL gets an answer. The other request is left without one to show the error it
    // ends with.
    client.AnswerText("http://host/a", "A");
    auto a = client.Get("http://host/a", HttpBodyKind::Text, 3);
    auto b = client.Get("http://host/b", HttpBodyKind::Image, 0);
    client.Poll();
    EXPECT_FALSE(a->IsDone());

    // Returns how many requests it released. Releasing alone changes nothing for the caller until
    // the next Poll.
    EXPECT_EQ(client.Complete("http://host/a"), 1u);
    EXPECT_FALSE(a->IsDone());
    client.Poll();

    ASSERT_TRUE(a->IsDone());
    EXPECT_TRUE(a->Result().success);
    EXPECT_EQ(a->Result().text, "A");
    EXPECT_FALSE(b->IsDone());
    // One and not two, because the first request is already complete.
    EXPECT_EQ(client.CompleteAll(), 1u);
    client.Poll();
    EXPECT_EQ(b->Result().error, "no scripted answer for http://host/b");
    // The log keeps requests in the order of the Get calls, including those already delivered.
    ASSERT_EQ(client.Requests().size(), 2u);
    EXPECT_EQ(client.Requests()[0].timeoutSeconds, 3);
    EXPECT_EQ(client.Requests()[1].kind, HttpBodyKind::Image);
    EXPECT_TRUE(client.Requests()[1].completed);
}

TEST(ScriptedHttpClientTest, DestroyedRequestIsRecordedAsAborted) {
    ScriptedHttpClient client;
    auto dropped = client.Get("http://host/x", HttpBodyKind::Text, 1);
    auto kept = client.Get("http://host/y", HttpBodyKind::Text, 1);
    EXPECT_EQ(client.InFlight(), 2u);

    // Destroyed before any Poll, so it must not count as completed as well.
    dropped.reset();
    client.Poll();

    EXPECT_EQ(client.InFlight(), 0u);
    // The record outlives the operation, so a test can still ask what became of it.
    EXPECT_TRUE(client.Requests()[0].aborted);
    EXPECT_FALSE(client.Requests()[0].completed);
    EXPECT_FALSE(client.Requests()[1].aborted);
    // Done after a single Poll without a call to Complete, since autoComplete was left on.
    EXPECT_TRUE(kept->IsDone());
}

TEST(ScriptedHttpClientTest, ImageAnsweredWithBytesIsDecoded) {
    ScriptedHttpClient client;
    HttpResult bytes;
    bytes.success = true;
    bytes.status = 200;
    bytes.text = EncodeTestPng(2, 2);
    // Answers the URLs that have no answer of their own, here icon.png; bad.png gets its own
    // below.
    client.AnswerOthers(bytes);
    client.AnswerText("http://host/bad.png", "garbage");
    auto good = client.Get("http://host/art/icon.png", HttpBodyKind::Image, 0);
    auto bad = client.Get("http://host/bad.png", HttpBodyKind::Image, 0);

    client.Poll();

    ASSERT_TRUE(good->Result().success) << good->Result().error;
    // The name is the last part of the path, without the directory, as with the curl client.
    EXPECT_EQ(good->Result().texture->name, "icon.png");
    EXPECT_EQ(good->Result().texture->rgba, TestPattern(2, 2));
    EXPECT_FALSE(bad->Result().success);
    // The same text as the curl client gives for /garbage.png, so code tested with scripted
    // answers sees the same error.
    EXPECT_EQ(bad->Result().error, "image does not decode: not a PNG or JPEG image");
}

} // namespace
