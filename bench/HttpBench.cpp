// 100 image downloads at once through CurlHttpClient from a loopback server, polled the
// way the frame loop polls. Counters: the longest and mean Poll() call (and the longest
// first one, which opens the connections), how many took over 1 ms in all batches, polls
// per batch, and (as the iteration time) the wall time until every image is decoded.
// The argument is the pause between polls in milliseconds (0: a tight loop, 16: 60 fps).

#include "backends/CurlHttpClient.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRequests = 100;

// Noise barely compresses, so 128x100 RGBA comes out a little over 50 KiB.
std::string NoisePng() {
    const int width = 128;
    const int height = 100;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t state = 12345;
    for (auto& byte : rgba) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

class LoopbackServer {
public:
    LoopbackServer() : png_(NoisePng()) {
        std::signal(SIGPIPE, SIG_IGN);
        server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        server_.set_tcp_nodelay(true);
        server_.Get(R"(/img/(\d+)\.png)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(png_, "image/png");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }

    [[nodiscard]] std::string Url(int i) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/img/" + std::to_string(i) + ".png";
    }
    [[nodiscard]] std::size_t PngBytes() const { return png_.size(); }

private:
    std::string png_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

void BM_HundredImagesAtOnce(benchmark::State& state) {
    static LoopbackServer server;
    const auto pause = std::chrono::milliseconds(state.range(0));
    double longestPoll = 0.0;
    double pollSeconds = 0.0;
    std::int64_t polls = 0;
    std::int64_t slowPolls = 0; // over 1 ms
    double longestFirstPoll = 0.0;

    for (auto _ : state) {
        CurlHttpClient client;
        const auto start = Clock::now();
        std::vector<std::unique_ptr<HttpOperation>> ops;
        ops.reserve(kRequests);
        for (int i = 0; i < kRequests; ++i) ops.push_back(client.Get(server.Url(i), HttpBodyKind::Image, 10));

        for (bool first = true;; first = false) {
            const auto before = Clock::now();
            client.Poll();
            const double took = std::chrono::duration<double>(Clock::now() - before).count();
            longestPoll = std::max(longestPoll, took);
            if (took > 1e-3) ++slowPolls;
            if (first) longestFirstPoll = std::max(longestFirstPoll, took);
            pollSeconds += took;
            ++polls;
            if (client.InFlight() == 0) break;
            if (Clock::now() - start > std::chrono::seconds(30)) {
                state.SkipWithError("downloads did not finish within 30 s");
                return;
            }
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());

        for (const auto& op : ops) {
            if (!op->Result().success) {
                state.SkipWithError(op->Result().error.c_str());
                return;
            }
        }
    }
    state.counters["max_poll_us"] = longestPoll * 1e6;
    state.counters["mean_poll_us"] = polls ? pollSeconds / static_cast<double>(polls) * 1e6 : 0.0;
    state.counters["first_poll_max_us"] = longestFirstPoll * 1e6;
    state.counters["polls_over_1ms"] = static_cast<double>(slowPolls);
    state.counters["polls_per_batch"] = static_cast<double>(polls) / static_cast<double>(state.iterations());
    state.counters["png_bytes"] = static_cast<double>(server.PngBytes());
}

BENCHMARK(BM_HundredImagesAtOnce)->Arg(0)->Arg(1)->Arg(16)->MinTime(1.0)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
