// CurlHttpClient against loopback servers, polled the way the frame loop polls. Each case
// reports the longest and mean Poll() call (the frame's cost; the target is no poll over
// 1 ms), how many took over 1 ms, polls per batch, and (as the iteration time) the wall time
// until every result is delivered. The argument is the pause between polls in milliseconds
// (0: a tight loop, 16: 60 fps).
//
//   HundredImagesAtOnce   100 PNGs of ~50 KiB, decoded
//   CompressedBomb        64 MiB of zeros in ~64 KiB of gzip, as an image: stops at 32 MiB
//   TwentyNewTlsConnections  20 HTTPS requests at once from a fresh client, each a handshake
//                         (the test server's listen backlog is 5: a batch whose connections
//                         overflow it waits ~1 s for the kernel to resend a SYN)
//   OneMebibyteDocument   one text body of 1 MiB

#include "backends/CurlHttpClient.h"
#include "support/LoopbackServer.h"
#include "support/TestTexture.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stb/stb_image_write.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The plain server (images, the bomb, the document) and the TLS one, made at first use.
struct Servers {
    std::string png = EncodeNoisePng(128, 100); // a little over 50 KiB
    std::string bomb = Gzip(std::string(64 * 1024 * 1024, '\0'));
    std::string document = std::string(1024 * 1024, 'd');
    LoopbackServer plain;
    TestCertificate certificate;
    std::unique_ptr<LoopbackTlsServer> tls;
    std::string error; // why a server is missing

    Servers() {
        plain.server.new_task_queue = [] { return new httplib::ThreadPool(32); };
        plain.server.set_tcp_nodelay(true);
        plain.server.Get(R"(/img/(\d+)\.png)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(png, "image/png");
        });
        plain.server.Get("/bomb", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(bomb, "application/octet-stream");
        });
        plain.server.Get("/document", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(document, "application/octet-stream");
        });
        if (!plain.Start()) error = "no loopback port";
        if (!certificate.Ok()) {
            error = certificate.Error();
            return;
        }
        tls = std::make_unique<LoopbackTlsServer>(certificate);
        tls->server.new_task_queue = [] { return new httplib::ThreadPool(32); };
        tls->server.set_tcp_nodelay(true);
        tls->server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        if (!tls->Start()) error = "the TLS server did not start";
    }
};

Servers& TheServers() {
    static Servers servers;
    return servers;
}

double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Batch {
    std::vector<std::string> urls;
    HttpBodyKind kind = HttpBodyKind::Text;
    CurlHttpClient::Settings settings;
    std::string expectedError; // empty: every request succeeds
};

// Runs the batch once per iteration on a fresh client and reports the poll figures.
void RunBatches(benchmark::State& state, const Batch& batch) {
    if (!TheServers().error.empty()) {
        state.SkipWithError(TheServers().error.c_str());
        return;
    }
    const auto pause = std::chrono::milliseconds(state.range(0));
    double longestPoll = 0.0;
    double longestPollCpu = 0.0;
    double pollSeconds = 0.0;
    std::int64_t polls = 0;
    std::int64_t slowPolls = 0; // over 1 ms

    for (auto _ : state) {
        CurlHttpClient client(batch.settings);
        const auto start = Clock::now();
        std::vector<std::unique_ptr<HttpOperation>> ops;
        ops.reserve(batch.urls.size());
        for (const std::string& url : batch.urls) ops.push_back(client.Get(url, batch.kind, 10));

        for (;;) {
            const double cpuBefore = ThreadCpuSeconds();
            const auto before = Clock::now();
            client.Poll();
            const double took = std::chrono::duration<double>(Clock::now() - before).count();
            longestPollCpu = std::max(longestPollCpu, ThreadCpuSeconds() - cpuBefore);
            longestPoll = std::max(longestPoll, took);
            if (took > 1e-3) ++slowPolls;
            pollSeconds += took;
            ++polls;
            if (client.InFlight() == 0) break;
            if (Clock::now() - start > std::chrono::seconds(30)) {
                state.SkipWithError("requests did not finish within 30 s");
                return;
            }
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());

        for (const auto& op : ops) {
            const HttpResult& result = op->Result();
            const bool expected = batch.expectedError.empty() ? result.success : result.error == batch.expectedError;
            if (!expected) {
                state.SkipWithError(result.success ? "succeeded, expected to fail" : result.error.c_str());
                return;
            }
        }
    }
    state.counters["max_poll_us"] = longestPoll * 1e6;
    state.counters["max_poll_cpu_us"] = longestPollCpu * 1e6;
    state.counters["mean_poll_us"] = polls ? pollSeconds / static_cast<double>(polls) * 1e6 : 0.0;
    state.counters["polls_over_1ms"] = static_cast<double>(slowPolls);
    state.counters["polls_per_batch"] = static_cast<double>(polls) / static_cast<double>(state.iterations());
}

std::string PlainUrl(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(TheServers().plain.Port()) + path;
}

void BM_HundredImagesAtOnce(benchmark::State& state) {
    Batch batch;
    batch.kind = HttpBodyKind::Image;
    for (int i = 0; i < 100; ++i) batch.urls.push_back(PlainUrl("/img/" + std::to_string(i) + ".png"));
    RunBatches(state, batch);
    state.counters["png_bytes"] = static_cast<double>(TheServers().png.size());
}

void BM_CompressedBomb(benchmark::State& state) {
    Batch batch;
    batch.kind = HttpBodyKind::Image;
    batch.urls.push_back(PlainUrl("/bomb"));
    batch.expectedError = "response body larger than " + std::to_string(batch.settings.maxImageBytes) + " bytes";
    RunBatches(state, batch);
    state.counters["gzip_bytes"] = static_cast<double>(TheServers().bomb.size());
}

void BM_TwentyNewTlsConnections(benchmark::State& state) {
    Batch batch;
    batch.settings.caFile = TheServers().certificate.CertFile();
    batch.settings.maxParallelTransfers = 0; // all 20 at once, so none reuses another's connection
    const std::string url = TheServers().tls ? TheServers().tls->Origin() + "/text" : "";
    batch.urls.assign(20, url);
    RunBatches(state, batch);
}

void BM_OneMebibyteDocument(benchmark::State& state) {
    Batch batch;
    batch.urls.push_back(PlainUrl("/document"));
    RunBatches(state, batch);
}

BENCHMARK(BM_HundredImagesAtOnce)->Arg(0)->Arg(1)->Arg(16)->MinTime(1.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressedBomb)->Arg(0)->Arg(16)->MinTime(1.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyNewTlsConnections)->Arg(0)->Arg(16)->MinTime(1.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneMebibyteDocument)->Arg(0)->Arg(16)->MinTime(1.0)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
