/*
 * Stands in for the network by matching requests to answers stored by URL. Get appends a request
 * record and hands the caller an operation, keeping a plain pointer to it in live_; Poll fills in
 * the operations that are due and drops them from that list. Operation and client point at each
 * other, so whichever goes first detaches from the other: the operation through Forget, the client
 * in its destructor.
 */
#include "backends/ScriptedHttpClient.h"

#include "backends/ImageDecoder.h"

#include <algorithm>

class ScriptedHttpClient::Operation final : public HttpOperation {
public:
    Operation(ScriptedHttpClient* client, std::size_t index) : client_(client), index_(index) {}
    ~Operation() override {
        if (client_) client_->Forget(this);
    }

    [[nodiscard]] bool IsDone() const override { return done_; }
    [[nodiscard]] const HttpResult& Result() const override { return result_; }

    ScriptedHttpClient* client_; // null once done or once the client is gone
    // An index rather than a pointer, because later Get calls grow requests_ and may move its
    // elements. Nothing is removed from it, so the index stays valid.
    std::size_t index_;          // into the client's requests_
    bool released_ = false;
    bool done_ = false;
    HttpResult result_;
};

ScriptedHttpClient::~ScriptedHttpClient() {
    // The callers own these operations and may still hold them. Clearing client_ keeps their
    // destructors from calling Forget on a client that is gone.
    for (Operation* op : live_) {
        op->client_ = nullptr;
        op->result_.error = "request aborted: HTTP client destroyed";
        op->done_ = true;
    }
}

void ScriptedHttpClient::Answer(const std::string& url, HttpResult result) {
    answers_[url] = std::move(result);
}

void ScriptedHttpClient::AnswerText(const std::string& url, std::string text) {
    HttpResult result;
    result.success = true;
    result.status = 200;
    result.text = std::move(text);
    Answer(url, std::move(result));
}

void ScriptedHttpClient::AnswerImage(const std::string& url, TexturePtr texture) {
    HttpResult result;
    result.success = true;
    result.status = 200;
    result.texture = std::move(texture);
    Answer(url, std::move(result));
}

void ScriptedHttpClient::AnswerError(const std::string& url, std::string error, long status) {
    HttpResult result;
    result.status = status;
    result.error = std::move(error);
    Answer(url, std::move(result));
}

void ScriptedHttpClient::AnswerOthers(HttpResult result) {
    otherAnswer_ = std::move(result);
}

// Counts newly released requests: with two in flight for the URL it returns 2, and a second call
// before Poll() returns 0.
std::size_t ScriptedHttpClient::Complete(const std::string& url) {
    std::size_t released = 0;
    for (Operation* op : live_) {
        if (!op->released_ && requests_[op->index_].url == url) {
            op->released_ = true;
            ++released;
        }
    }
    return released;
}

std::size_t ScriptedHttpClient::CompleteAll() {
    std::size_t released = 0;
    for (Operation* op : live_) {
        if (!op->released_) {
            op->released_ = true;
            ++released;
        }
    }
    return released;
}

std::unique_ptr<HttpOperation> ScriptedHttpClient::Get(const std::string& url, HttpBodyKind kind,
                                                       int timeoutSeconds) {
    Request request;
    request.url = url;
    request.kind = kind;
    request.timeoutSeconds = timeoutSeconds;
    requests_.push_back(std::move(request));
    auto op = std::make_unique<Operation>(this, requests_.size() - 1);
    live_.push_back(op.get());
    return op;
}

void ScriptedHttpClient::Poll() {
    // Completing runs no caller code, so the list can't change under the loop.
    auto due = [this](Operation* op) { return autoComplete || op->released_; };
    for (Operation* op : live_) {
        if (!due(op)) continue;
        Request& request = requests_[op->index_];
        op->result_ = AnswerFor(request);
        // Detached before it leaves live_: otherwise destroying the finished operation would call
        // Forget, which marks the request aborted and expects to find it in the list.
        op->client_ = nullptr;
        op->done_ = true;
        request.completed = true;
    }
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](Operation* op) { return op->done_; }), live_.end());
}

bool ScriptedHttpClient::Wait(double /*maxSeconds*/) {
    return std::any_of(live_.begin(), live_.end(), [this](const Operation* op) { return autoComplete || op->released_; });
}

HttpResult ScriptedHttpClient::AnswerFor(const Request& request) const {
    HttpResult result;
    if (auto it = answers_.find(request.url); it != answers_.end())
        result = it->second;
    else if (otherAnswer_)
        result = *otherAnswer_;
    else {
        result.error = "no scripted answer for " + request.url;
        return result;
    }
    // `result` is a copy, so the script keeps its bytes and a later request decodes them again. A
    // failed decode keeps the status: a scripted 200 with undecodable bytes arrives as status 200
    // with success false.
    if (request.kind == HttpBodyKind::Image && result.success && !result.texture) {
        TexturePtr texture;
        std::string error = DecodeImage(result.text, maxImageSide, texture);
        if (!error.empty()) {
            result.success = false;
            result.error = std::move(error);
            return result;
        }
        texture->name = TextureNameFromUrl(request.url);
        result.texture = std::move(texture);
        result.text.clear();
    }
    return result;
}

void ScriptedHttpClient::Forget(Operation* op) {
    requests_[op->index_].aborted = true;
    // erase needs a valid position. An operation whose client_ is still set is still in live_, so
    // the find succeeds.
    live_.erase(std::find(live_.begin(), live_.end(), op));
}
