#include "backends/CurlHttpClient.h"

#include "backends/ImageDecoder.h"

#include <curl/curl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void InitCurlOnce() {
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)code; // on failure every easy handle fails to start, which the request reports
}

const char* const kClientDestroyed = "request aborted: HTTP client destroyed";

std::string FormatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// One request, shared by its operation (on the polling thread) and the network thread, then
// the decoder thread. Who touches what is said per group; a thread hands the job on under
// a lock (the client's mutex or the decoder's), which orders the writes before the reads.
struct Job {
    enum class Stage { Queued, Transfer, Other };

    // Set in Get(), read-only afterwards.
    std::string url;
    HttpBodyKind kind = HttpBodyKind::Text;
    int timeoutSeconds = 0;
    Clock::time_point deadline = Clock::time_point::max(); // from Get(); max = no timeout

    // Polling thread only.
    HttpOperation* op = nullptr; // the client's Operation; null once delivered or aborted

    // Set under the client's lock by the polling thread; read anywhere to skip work.
    std::atomic<bool> cancelled{false};

    // Network thread only (the decoder thread takes `body` over for an image).
    Stage stage = Stage::Queued;
    bool timed = false;
    CURL* easy = nullptr;
    std::size_t maxBody = 0;
    std::string body;
    std::string statusLine;
    bool bodyTooLarge = false;
    Clock::time_point lastByte;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Written before the job is published, read by the polling thread after.
    HttpResult result;
};

using JobPtr = std::shared_ptr<Job>;

std::string TimeoutText(const Job& job, bool queued) {
    std::string text = "request timed out after " + std::to_string(job.timeoutSeconds) + " s";
    if (queued) text += ", still waiting for a transfer slot";
    return text;
}

template <class List, class Item>
bool EraseFirst(List& list, const Item& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

} // namespace

// One GET, owned by the caller. The client keeps a plain pointer to it until it is
// delivered; destroying it first unlinks it and cancels its job.
class CurlHttpClient::Operation final : public HttpOperation {
public:
    Operation(CurlHttpClient* client, JobPtr job) : client_(client), job_(std::move(job)) {}
    ~Operation() override {
        if (client_) client_->Abort(this);
    }

    [[nodiscard]] bool IsDone() const override { return done_; }
    [[nodiscard]] const HttpResult& Result() const override { return result_; }

    CurlHttpClient* client_; // null once delivered or once the client is gone
    JobPtr job_;             // set until delivered
    std::size_t liveIndex_ = 0;
    bool done_ = false;
    HttpResult result_;
};

// The network thread, the decoder thread, and what they share with the polling thread.
class CurlHttpClient::Network {
public:
    explicit Network(const Settings& settings) : settings_(settings) {
        if (settings.stallSeconds > 0) {
            const std::chrono::duration<double> limit(std::min(settings.stallSeconds, 1e8)); // no overflow
            stallLimit_ = std::chrono::duration_cast<Clock::duration>(limit);
        }
        multi_ = curl_multi_init();
        if (multi_) thread_ = std::thread([this] { Run(); });
    }

    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // Polling thread.

    void Submit(JobPtr job) {
        std::lock_guard lock(mutex_);
        if (!multi_) {
            job->result.error = "could not start a transfer (libcurl failed to initialise)";
            finished_.push_back(std::move(job));
            return;
        }
        incoming_.push_back(std::move(job));
        curl_multi_wakeup(multi_);
    }

    void Cancel(const JobPtr& job) {
        std::lock_guard lock(mutex_);
        job->cancelled.store(true, std::memory_order_relaxed);
        if (EraseFirst(finished_, job) || !multi_) return;
        cancelled_.push_back(job);
        curl_multi_wakeup(multi_);
    }

    // The jobs finished since the last call; the caller empties the list.
    std::vector<JobPtr>& TakeFinished() {
        std::lock_guard lock(mutex_);
        delivering_.swap(finished_); // both keep their capacity, so a frame allocates nothing
        return delivering_;
    }

    bool WaitFinished(double maxSeconds) {
        std::unique_lock lock(mutex_);
        if (!finished_.empty() || !(maxSeconds > 0)) return !finished_.empty();
        const auto limit = std::chrono::duration<double>(std::min(maxSeconds, 1e6));
        changed_.wait_for(lock, limit, [this] { return !finished_.empty(); });
        return !finished_.empty();
    }

    void CloseIdleConnections() {
        std::unique_lock lock(mutex_);
        if (!multi_) return;
        const std::uint64_t ticket = ++closeWanted_;
        curl_multi_wakeup(multi_);
        changed_.wait(lock, [&] { return closeDone_ >= ticket; });
    }

    // Network and decoder threads.

    void Publish(JobPtr job) {
        {
            std::lock_guard lock(mutex_);
            if (job->cancelled.load(std::memory_order_relaxed)) return;
            finished_.push_back(std::move(job));
        }
        changed_.notify_all();
    }

private:
    class Decoder;

    void Run();
    void Enqueue(JobPtr job);
    void Drop(Job& job);
    void ExpireQueued(Clock::time_point now);
    void StartQueued(Clock::time_point now);
    void Start(JobPtr job, Clock::time_point now);
    void ReadFinished();
    void Finish(Job* job, CURLcode code);
    void CheckTimers(Clock::time_point now);
    JobPtr EndTransfer(Job* job); // removes the handle; the job survives the call
    void Fail(JobPtr job, std::string error);
    void CloseIdle();
    [[nodiscard]] bool CanStart(bool timed) const;
    [[nodiscard]] int NextWakeMs(Clock::time_point now);

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static curl_socket_t OnOpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address);
    static int OnCloseSocket(void* user, curl_socket_t fd);

    const Settings& settings_;
    Clock::duration stallLimit_ = Clock::duration::max(); // max = no stall limit

    // Shared, under mutex_. `multi_` changes only under it, so curl_multi_wakeup() is safe.
    std::mutex mutex_;
    std::condition_variable changed_; // a job finished or idle connections were closed
    CURLM* multi_ = nullptr;
    std::vector<JobPtr> incoming_;
    std::vector<JobPtr> cancelled_;
    std::vector<JobPtr> finished_;
    std::uint64_t closeWanted_ = 0;
    std::uint64_t closeDone_ = 0;
    bool stop_ = false;

    // Polling thread only.
    std::vector<JobPtr> delivering_;

    // Network thread only (and the destructor, after the join).
    std::deque<JobPtr> queued_[2];        // [timed]: waiting for a slot, in request order
    std::vector<JobPtr> transfers_;       // easy handle in the multi
    std::size_t inTransfer_[2] = {0, 0};  // [timed]
    std::vector<curl_socket_t> sockets_;  // every connection socket curl has open
    std::unique_ptr<Decoder> decoder_;    // created at the first image

    std::thread thread_; // last: starts once the state above exists
};

// The decoder thread: decodes image bodies in order, skipping cancelled ones, and publishes
// them. Destroying it joins the thread after the job it is on.
class CurlHttpClient::Network::Decoder {
public:
    Decoder(Network& network, int maxSide, std::size_t maxPixels)
        : network_(network), maxSide_(maxSide), maxPixels_(maxPixels), thread_([this] { Run(); }) {}
    ~Decoder() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    void Push(JobPtr job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void Run() {
        for (;;) {
            JobPtr job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            if (job->cancelled.load(std::memory_order_relaxed)) continue;
            TexturePtr texture;
            std::string error = DecodeImage(job->body, maxSide_, texture, maxPixels_);
            if (texture) {
                texture->name = TextureNameFromUrl(job->url);
                job->result.success = true;
                job->result.texture = std::move(texture);
                std::string().swap(job->body);
            } else {
                job->result.text = std::move(job->body);
                job->result.error = std::move(error);
            }
            network_.Publish(std::move(job));
        }
    }

    Network& network_;
    const int maxSide_;
    const std::size_t maxPixels_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<JobPtr> queue_;
    bool stop_ = false;
    std::thread thread_; // last: starts once the state above exists
};

CurlHttpClient::Network::~Network() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            curl_multi_wakeup(multi_);
        }
        thread_.join();
    }
    decoder_.reset();
    if (multi_) curl_multi_cleanup(multi_); // closes the kept connections
}

void CurlHttpClient::Network::Run() {
    std::vector<JobPtr> incoming;
    std::vector<JobPtr> cancelled;
    std::uint64_t closeDone = 0;
    for (;;) {
        std::uint64_t closeWanted = 0;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            incoming.swap(incoming_);
            cancelled.swap(cancelled_);
            closeWanted = closeWanted_;
        }
        // New jobs first: one cancelled right after Get() is then found by Drop().
        for (JobPtr& job : incoming) Enqueue(std::move(job));
        incoming.clear();
        for (const JobPtr& job : cancelled) Drop(*job);
        cancelled.clear();

        Clock::time_point now = Clock::now();
        ExpireQueued(now);
        StartQueued(now);
        if (!transfers_.empty()) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            ReadFinished();
        }
        now = Clock::now();
        CheckTimers(now);

        if (closeWanted != closeDone) {
            CloseIdle();
            closeDone = closeWanted;
            {
                std::lock_guard lock(mutex_);
                closeDone_ = closeDone;
            }
            changed_.notify_all();
        }
        curl_multi_poll(multi_, nullptr, 0, NextWakeMs(now), nullptr);
    }

    for (const JobPtr& job : transfers_) {
        curl_multi_remove_handle(multi_, job->easy);
        curl_easy_cleanup(job->easy);
        job->easy = nullptr;
    }
    transfers_.clear();
    queued_[0].clear();
    queued_[1].clear();
}

void CurlHttpClient::Network::Enqueue(JobPtr job) {
    if (job->cancelled.load(std::memory_order_relaxed)) return;
    job->timed = job->timeoutSeconds > 0;
    job->stage = Job::Stage::Queued;
    queued_[job->timed].push_back(std::move(job));
}

void CurlHttpClient::Network::Drop(Job& job) {
    if (job.stage == Job::Stage::Transfer) {
        EndTransfer(&job);
    } else if (job.stage == Job::Stage::Queued) {
        auto& queue = queued_[job.timed];
        auto it = std::find_if(queue.begin(), queue.end(), [&](const JobPtr& p) { return p.get() == &job; });
        if (it != queue.end()) queue.erase(it);
    }
    job.stage = Job::Stage::Other; // the decoder sees the flag itself
}

void CurlHttpClient::Network::ExpireQueued(Clock::time_point now) {
    auto& queue = queued_[1];
    for (auto it = queue.begin(); it != queue.end();) {
        if ((*it)->deadline > now) {
            ++it;
            continue;
        }
        JobPtr job = std::move(*it);
        it = queue.erase(it);
        std::string error = TimeoutText(*job, true);
        Fail(std::move(job), std::move(error));
    }
}

bool CurlHttpClient::Network::CanStart(bool timed) const {
    const std::size_t cap = settings_.maxParallelTransfers;
    return !queued_[timed].empty() && (cap == 0 || inTransfer_[timed] < cap);
}

void CurlHttpClient::Network::StartQueued(Clock::time_point now) {
    for (bool timed : {true, false}) {
        while (CanStart(timed)) {
            JobPtr job = std::move(queued_[timed].front());
            queued_[timed].pop_front();
            Start(std::move(job), now);
        }
    }
}

void CurlHttpClient::Network::Start(JobPtr job, Clock::time_point now) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        Fail(std::move(job), "could not start a transfer (libcurl failed to initialise)");
        return;
    }
    Job* raw = job.get();
    raw->maxBody = raw->kind == HttpBodyKind::Image ? settings_.maxImageBytes : settings_.maxTextBytes;
    curl_easy_setopt(easy, CURLOPT_URL, raw->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, raw);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, raw->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Network::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Network::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Network::OnOpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &Network::OnCloseSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, std::max(settings_.maxRedirects, 0L)); // -1 would mean unbounded
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(raw->maxBody));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // every encoding curl decodes; the limit applies decoded
    if (!settings_.userAgent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    if (!settings_.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    // Timeouts and stalls are checked here (CheckTimers), so one clock covers queue and transfer.

    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        Fail(std::move(job), "could not start a transfer (libcurl refused the handle)");
        return;
    }
    raw->easy = easy;
    raw->stage = Job::Stage::Transfer;
    raw->lastByte = now;
    ++inTransfer_[raw->timed];
    transfers_.push_back(std::move(job));
}

void CurlHttpClient::Network::ReadFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result; // the message dies with the handle
        char* privateData = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
        Finish(reinterpret_cast<Job*>(privateData), code);
    }
}

JobPtr CurlHttpClient::Network::EndTransfer(Job* job) {
    long status = 0;
    curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
    job->result.status = status;
    curl_multi_remove_handle(multi_, job->easy);
    curl_easy_cleanup(job->easy);
    job->easy = nullptr;
    job->stage = Job::Stage::Other;
    --inTransfer_[job->timed];
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const JobPtr& p) { return p.get() == job; });
    JobPtr kept = std::move(*it);
    *it = std::move(transfers_.back());
    transfers_.pop_back();
    return kept;
}

void CurlHttpClient::Network::Finish(Job* raw, CURLcode code) {
    JobPtr job = EndTransfer(raw);
    const long status = job->result.status;
    if (code != CURLE_OK) {
        std::string error;
        if (job->bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED)
            error = "response body larger than " + std::to_string(job->maxBody) + " bytes";
        else if (job->errorBuffer[0] != '\0')
            error = job->errorBuffer;
        else
            error = curl_easy_strerror(code);
        Fail(std::move(job), std::move(error));
        return;
    }
    if (status >= 400) {
        job->result.text = std::move(job->body);
        std::string error = job->statusLine.empty() ? "HTTP error " + std::to_string(status) : job->statusLine;
        Fail(std::move(job), std::move(error));
        return;
    }
    if (job->kind == HttpBodyKind::Text) {
        job->result.success = true;
        job->result.text = std::move(job->body);
        Publish(std::move(job));
        return;
    }
    if (!decoder_) decoder_ = std::make_unique<Decoder>(*this, settings_.maxImageSide, settings_.maxImagePixels);
    decoder_->Push(std::move(job));
}

void CurlHttpClient::Network::CheckTimers(Clock::time_point now) {
    const bool stalls = stallLimit_ != Clock::duration::max();
    for (std::size_t i = transfers_.size(); i-- > 0;) {
        Job* job = transfers_[i].get();
        std::string error;
        if (job->deadline <= now)
            error = TimeoutText(*job, false);
        else if (stalls && now - job->lastByte >= stallLimit_)
            error = "transfer stalled: nothing received for " + FormatSeconds(settings_.stallSeconds) + " s";
        else
            continue;
        Fail(EndTransfer(job), std::move(error)); // moves the last transfer to i, already checked
    }
}

void CurlHttpClient::Network::Fail(JobPtr job, std::string error) {
    job->stage = Job::Stage::Other;
    std::string().swap(job->body);
    job->result.success = false;
    job->result.error = std::move(error);
    Publish(std::move(job));
}

int CurlHttpClient::Network::NextWakeMs(Clock::time_point now) {
    if (CanStart(true) || CanStart(false)) return 0;
    Clock::time_point next = Clock::time_point::max();
    const bool stalls = stallLimit_ != Clock::duration::max();
    for (const JobPtr& job : transfers_) {
        next = std::min(next, job->deadline);
        if (stalls) next = std::min(next, job->lastByte + stallLimit_);
    }
    for (const JobPtr& job : queued_[1]) next = std::min(next, job->deadline);

    long waitMs = 60'000; // nothing due: sleep until woken
    if (next != Clock::time_point::max()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
        waitMs = std::clamp<long>(static_cast<long>(left), 0, waitMs);
    }
    long curlMs = -1;
    if (!transfers_.empty() && curl_multi_timeout(multi_, &curlMs) == CURLM_OK && curlMs >= 0)
        waitMs = std::min(waitMs, curlMs);
    return static_cast<int>(waitMs);
}

void CurlHttpClient::Network::CloseIdle() {
    if (transfers_.empty()) {
        // No transfer: a fresh multi handle, and the old one's cleanup closes every connection.
        if (CURLM* fresh = curl_multi_init()) {
            CURLM* old = nullptr;
            {
                std::lock_guard lock(mutex_);
                old = multi_;
                multi_ = fresh;
            }
            curl_multi_cleanup(old);
            return;
        }
    }
    // Transfers in flight keep the multi handle: shut down the sockets they are not waiting
    // on (curl drops such a connection when it next looks at it). A socket that fd_set can't
    // hold can't be told apart and is left open.
    fd_set reading;
    fd_set writing;
    fd_set failing;
    FD_ZERO(&reading);
    FD_ZERO(&writing);
    FD_ZERO(&failing);
    int maxFd = -1;
    if (curl_multi_fdset(multi_, &reading, &writing, &failing, &maxFd) != CURLM_OK) return;
    for (curl_socket_t fd : sockets_) {
        if (fd < 0 || fd >= FD_SETSIZE) continue;
        if (FD_ISSET(fd, &reading) || FD_ISSET(fd, &writing) || FD_ISSET(fd, &failing)) continue;
        ::shutdown(fd, SHUT_RDWR);
    }
}

std::size_t CurlHttpClient::Network::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const std::size_t bytes = size * count;
    job->lastByte = Clock::now();
    if (bytes > job->maxBody - job->body.size()) {
        job->bodyTooLarge = true;
        return 0; // curl aborts with CURLE_WRITE_ERROR
    }
    if (job->body.empty()) {
        curl_off_t length = -1;
        curl_easy_getinfo(job->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length > 0) job->body.reserve(std::min(static_cast<std::size_t>(length), job->maxBody));
    }
    job->body.append(data, bytes);
    return bytes;
}

std::size_t CurlHttpClient::Network::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const std::size_t bytes = size * count;
    job->lastByte = Clock::now();
    if (bytes >= 5 && std::equal(data, data + 5, "HTTP/")) {
        std::string line(data, bytes);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
        job->statusLine = std::move(line); // the last response's, after redirects
    }
    return bytes;
}

curl_socket_t CurlHttpClient::Network::OnOpenSocket(void* user, curlsocktype /*purpose*/, curl_sockaddr* address) {
    auto* network = static_cast<Network*>(user);
    const curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd != CURL_SOCKET_BAD) network->sockets_.push_back(fd);
    return fd;
}

int CurlHttpClient::Network::OnCloseSocket(void* user, curl_socket_t fd) {
    auto* network = static_cast<Network*>(user);
    auto& sockets = network->sockets_;
    if (auto it = std::find(sockets.begin(), sockets.end(), fd); it != sockets.end()) {
        *it = sockets.back();
        sockets.pop_back();
    }
    return ::close(fd);
}

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Settings{}) {}

CurlHttpClient::CurlHttpClient(Settings settings) : settings_(std::move(settings)) {
    InitCurlOnce();
    network_ = std::make_unique<Network>(settings_);
}

CurlHttpClient::~CurlHttpClient() {
    network_.reset();
    for (Operation* op : live_) {
        op->job_->op = nullptr;
        op->job_.reset();
        op->client_ = nullptr;
        op->result_ = HttpResult{};
        op->result_.error = kClientDestroyed;
        op->done_ = true;
    }
}

std::unique_ptr<HttpOperation> CurlHttpClient::Get(const std::string& url, HttpBodyKind kind, int timeoutSeconds) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->kind = kind;
    job->timeoutSeconds = std::max(timeoutSeconds, 0);
    if (timeoutSeconds > 0) job->deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    auto op = std::make_unique<Operation>(this, job);
    job->op = op.get();
    op->liveIndex_ = live_.size();
    live_.push_back(op.get());
    network_->Submit(std::move(job));
    return op;
}

void CurlHttpClient::Poll() {
    std::vector<JobPtr>& finished = network_->TakeFinished();
    for (const JobPtr& job : finished) {
        auto* op = static_cast<Operation*>(job->op);
        if (!op) continue;
        job->op = nullptr;
        op->result_ = std::move(job->result);
        op->done_ = true;
        Unlink(op);
        op->job_.reset();
    }
    finished.clear();
}

bool CurlHttpClient::Wait(double maxSeconds) {
    if (live_.empty()) return false;
    return network_->WaitFinished(maxSeconds);
}

void CurlHttpClient::CloseIdleConnections() {
    network_->CloseIdleConnections();
}

void CurlHttpClient::Unlink(Operation* op) {
    Operation* last = live_.back();
    live_[op->liveIndex_] = last;
    last->liveIndex_ = op->liveIndex_;
    live_.pop_back();
    op->client_ = nullptr;
}

void CurlHttpClient::Abort(Operation* op) {
    Unlink(op);
    op->job_->op = nullptr;
    network_->Cancel(op->job_);
    op->job_.reset();
}
