#pragma once
// HttpClient: GET of a URL for its text or a decoded image, polled from the frame loop.
//
//   HttpResult      what a finished request gives: success or the client's error text
//   HttpOperation   one request in flight; awaitable; destroying it aborts the transfer
//   HttpRequest     the value a routine holds and awaits (owns the operation)
//   HttpClient      the service: Get() starts a request, Poll() delivers finished ones,
//                   InFlight() counts them, Wait() blocks until one is ready
//
// A request is a failure when it can't connect, times out, gets an HTTP status of 400
// or more (the body is kept), or has a body that can't be processed (too large, an image
// that doesn't decode). Completion is seen only through Poll(), never inside Get().
// The host creates a client, polls it from one thread and calls it only from there.

#include "platform/scene/Async.h"
#include "platform/ui/Texture.h"

#include <cstddef>
#include <memory>
#include <string>

enum class HttpBodyKind { Text, Image };

struct HttpResult {
    bool success = false;   // false until done, and on every failure
    long status = 0;        // HTTP status, 0 when no response arrived
    std::string error;      // the client's error text on failure, empty on success
    std::string text;       // the body (also on an error status)
    TexturePtr texture;     // the decoded image for HttpBodyKind::Image on success
};

class HttpOperation : public AsyncOperation {
public:
    // Destroying an operation that is not done aborts its transfer.
    ~HttpOperation() override = default;
    [[nodiscard]] virtual const HttpResult& Result() const = 0;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts a GET. `timeoutSeconds` 0 means no timeout.
    [[nodiscard]] virtual std::unique_ptr<HttpOperation> Get(const std::string& url, HttpBodyKind kind,
                                                             int timeoutSeconds) = 0;
    // Delivers the results that are ready without blocking; called once a frame by the World.
    virtual void Poll() = 0;
    // Requests started and not yet delivered by a Poll().
    [[nodiscard]] virtual std::size_t InFlight() const = 0;
    // For hosts that run frames faster than real time: blocks until a request in flight has a
    // result that the next Poll() delivers, or `maxSeconds` pass. Returns at once, true, when
    // a result is already waiting, and at once, false, when nothing is in flight; otherwise
    // whether a result is waiting. A client whose results don't arrive with time returns false.
    virtual bool Wait(double maxSeconds);
};

// The handle a routine keeps in a local: `HttpRequest req = http.GetText(url, 3); co_await req;`
class HttpRequest : public AsyncOperation {
public:
    HttpRequest() = default;
    explicit HttpRequest(std::unique_ptr<HttpOperation> op) : op_(std::move(op)) {}

    [[nodiscard]] bool IsDone() const override { return !op_ || op_->IsDone(); }
    [[nodiscard]] bool Succeeded() const { return op_ && op_->IsDone() && op_->Result().success; }
    [[nodiscard]] const HttpResult& Result() const;
    [[nodiscard]] const std::string& Error() const { return Result().error; }
    [[nodiscard]] const std::string& Text() const { return Result().text; }
    [[nodiscard]] const TexturePtr& Image() const { return Result().texture; }

    // Aborts the transfer (if any) and forgets it.
    void Release() { op_.reset(); }

private:
    std::unique_ptr<HttpOperation> op_;
};
