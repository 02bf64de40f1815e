#include "backends/CurlHttpClient.h"

#include "backends/ImageDecoder.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

void InitCurlOnce() {
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)code; // on failure every easy handle fails to start, which Get() reports
}

const char* const kClientDestroyed = "request aborted: HTTP client destroyed";

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

template <class T>
void EraseOne(std::deque<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// One image body on its way through the decoder thread. The thread reads the inputs and
// writes the outputs before it sets `finished`; the main thread reads outputs only after.
struct DecodeJob {
    std::string bytes;
    std::string name;
    int maxSide = 0;
    std::size_t maxPixels = 0;
    std::string error;
    TexturePtr texture;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
};

} // namespace

// The decoder thread: decodes jobs in order; dropped jobs are skipped. Destroying it
// joins the thread after the job it is on.
class CurlHttpClient::Decoder {
public:
    Decoder() : thread_([this] { Run(); }) {}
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

    void Push(std::shared_ptr<DecodeJob> job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::shared_ptr<DecodeJob> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            if (!job->cancelled.load(std::memory_order_relaxed)) {
                job->error = DecodeImage(job->bytes, job->maxSide, job->texture, job->maxPixels);
                if (job->texture) {
                    job->texture->name = job->name;
                    std::string().swap(job->bytes);
                }
            }
            job->finished.store(true, std::memory_order_release);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<DecodeJob>> queue_;
    bool stop_ = false;
    std::thread thread_; // last: starts once the state above exists
};

// One GET. The caller owns it; the client keeps a plain pointer to it while it is in
// flight, and the operation unlinks itself when destroyed first.
class CurlHttpClient::Operation final : public HttpOperation {
public:
    Operation(CurlHttpClient* client, std::string url, HttpBodyKind kind)
        : client_(client), url_(std::move(url)), kind_(kind) {}
    ~Operation() override {
        if (client_) client_->Abort(this);
    }

    [[nodiscard]] bool IsDone() const override { return done_; }
    [[nodiscard]] const HttpResult& Result() const override { return result_; }

    void Fail(std::string error) {
        result_.success = false;
        result_.error = std::move(error);
        done_ = true;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* op = static_cast<Operation*>(user);
        const std::size_t bytes = size * count;
        if (bytes > op->maxBody_ - op->body_.size()) {
            op->bodyTooLarge_ = true;
            return 0; // curl aborts with CURLE_WRITE_ERROR
        }
        if (op->body_.empty()) {
            curl_off_t length = -1;
            curl_easy_getinfo(op->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            if (length > 0) op->body_.reserve(std::min(static_cast<std::size_t>(length), op->maxBody_));
        }
        op->body_.append(data, bytes);
        return bytes;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* op = static_cast<Operation*>(user);
        const std::size_t bytes = size * count;
        std::string line(data, bytes);
        if (line.rfind("HTTP/", 0) == 0) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
                line.pop_back();
            op->statusLine_ = std::move(line); // the last response's, after redirects
        }
        return bytes;
    }

    CurlHttpClient* client_;         // null once done or once the client is gone
    CURL* easy_ = nullptr;           // set while waiting or in transfer
    bool inMulti_ = false;
    std::shared_ptr<DecodeJob> job_; // set while decoding
    std::string url_;
    HttpBodyKind kind_;
    std::size_t maxBody_ = 0;
    std::string body_;
    std::string statusLine_;
    bool bodyTooLarge_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    bool done_ = false;
    HttpResult result_;
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Settings{}) {}

CurlHttpClient::CurlHttpClient(Settings settings) : settings_(std::move(settings)) {
    InitCurlOnce();
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    decoder_.reset();
    for (Operation* op : waiting_) {
        curl_easy_cleanup(op->easy_);
        op->easy_ = nullptr;
        op->client_ = nullptr;
        op->Fail(kClientDestroyed);
    }
    for (Operation* op : transfers_) {
        curl_multi_remove_handle(multi_, op->easy_);
        curl_easy_cleanup(op->easy_);
        op->easy_ = nullptr;
        op->inMulti_ = false;
        op->client_ = nullptr;
        op->Fail(kClientDestroyed);
    }
    for (Operation* op : decoding_) {
        op->job_.reset();
        op->client_ = nullptr;
        op->Fail(kClientDestroyed);
    }
    for (Operation* op : refused_) {
        op->client_ = nullptr;
        op->done_ = true;
    }
    if (multi_) curl_multi_cleanup(multi_);
}

std::unique_ptr<HttpOperation> CurlHttpClient::Get(const std::string& url, HttpBodyKind kind, int timeoutSeconds) {
    auto op = std::make_unique<Operation>(this, url, kind);
    op->maxBody_ = settings_.maxBodyBytes;

    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        op->result_.error = "could not start a transfer (libcurl failed to initialise)";
        refused_.push_back(op.get());
        return op;
    }
    curl_easy_setopt(easy, CURLOPT_URL, op->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, op.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, op->errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Operation::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, op.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Operation::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, op.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, std::max(settings_.maxRedirects, 0L)); // -1 would mean unbounded
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // every encoding curl decodes; the limit applies decoded
    if (timeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
    if (!settings_.userAgent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str());

    op->easy_ = easy;
    waiting_.push_back(op.get());
    return op;
}

void CurlHttpClient::StartWaiting() {
    const std::size_t cap = settings_.maxParallelTransfers;
    while (!waiting_.empty() && (cap == 0 || transfers_.size() < cap)) {
        Operation* op = waiting_.front();
        waiting_.pop_front();
        if (curl_multi_add_handle(multi_, op->easy_) != CURLM_OK) {
            curl_easy_cleanup(op->easy_);
            op->easy_ = nullptr;
            op->client_ = nullptr;
            op->Fail("could not start a transfer (libcurl refused the handle)");
            continue;
        }
        op->inMulti_ = true;
        transfers_.push_back(op);
    }
}

void CurlHttpClient::Poll() {
    for (Operation* op : refused_) {
        op->client_ = nullptr;
        op->done_ = true;
    }
    refused_.clear();

    StartWaiting();
    if (!transfers_.empty()) {
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result; // the message dies with the handle
            char* privateData = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
            Finish(reinterpret_cast<Operation*>(privateData), code);
        }
    }

    for (std::size_t i = 0; i < decoding_.size();) {
        Operation* op = decoding_[i];
        if (!op->job_->finished.load(std::memory_order_acquire)) {
            ++i;
            continue;
        }
        std::shared_ptr<DecodeJob> job = std::move(op->job_);
        op->client_ = nullptr;
        if (job->texture) {
            op->result_.success = true;
            op->result_.texture = std::move(job->texture);
            op->done_ = true;
        } else {
            op->result_.text = std::move(job->bytes);
            op->Fail(std::move(job->error));
        }
        decoding_[i] = decoding_.back();
        decoding_.pop_back();
    }
}

void CurlHttpClient::Finish(Operation* op, CURLcode code) {
    CURL* easy = op->easy_;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    op->easy_ = nullptr;
    op->inMulti_ = false;
    EraseOne(transfers_, op);
    op->result_.status = status;

    if (code != CURLE_OK) {
        op->client_ = nullptr;
        std::string().swap(op->body_);
        if (op->bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED)
            op->Fail("response body larger than " + std::to_string(settings_.maxBodyBytes) + " bytes");
        else if (op->errorBuffer_[0] != '\0')
            op->Fail(op->errorBuffer_);
        else
            op->Fail(curl_easy_strerror(code));
        return;
    }
    if (status >= 400) {
        op->client_ = nullptr;
        op->result_.text = std::move(op->body_);
        op->Fail(op->statusLine_.empty() ? "HTTP error " + std::to_string(status) : op->statusLine_);
        return;
    }
    if (op->kind_ == HttpBodyKind::Text) {
        op->client_ = nullptr;
        op->result_.success = true;
        op->result_.text = std::move(op->body_);
        op->done_ = true;
        return;
    }

    auto job = std::make_shared<DecodeJob>();
    job->bytes = std::move(op->body_);
    job->name = TextureNameFromUrl(op->url_);
    job->maxSide = settings_.maxImageSide;
    job->maxPixels = settings_.maxImagePixels;
    op->job_ = job;
    decoding_.push_back(op);
    if (!decoder_) decoder_ = std::make_unique<Decoder>();
    decoder_->Push(std::move(job));
}

void CurlHttpClient::Abort(Operation* op) {
    if (op->easy_) {
        if (op->inMulti_) {
            curl_multi_remove_handle(multi_, op->easy_);
            EraseOne(transfers_, op);
        } else {
            EraseOne(waiting_, op);
        }
        curl_easy_cleanup(op->easy_);
        op->easy_ = nullptr;
        op->inMulti_ = false;
    }
    if (op->job_) {
        op->job_->cancelled.store(true, std::memory_order_relaxed);
        op->job_.reset();
        EraseOne(decoding_, op);
    }
    EraseOne(refused_, op);
    op->client_ = nullptr;
}

std::size_t CurlHttpClient::InFlight() const {
    return waiting_.size() + transfers_.size() + decoding_.size() + refused_.size();
}
