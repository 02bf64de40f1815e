#pragma once
// ScriptedHttpClient: an HttpClient for tests that answers from a script by URL.
//
//   Answer...       what a URL answers (or every URL without an answer of its own)
//   autoComplete    answers show at the next Poll(), or only once the test releases them
//   Complete...     releases held requests; they show at the next Poll()
//   Requests        every request made, in order, and whether it was aborted
//   Wait            never blocks: answers come from the script, not with time
//
// A test creates and destroys it. Operations that outlive it are done with an error.

#include "platform/services/Http.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ScriptedHttpClient final : public HttpClient {
public:
    struct Request {
        std::string url;
        HttpBodyKind kind = HttpBodyKind::Text;
        int timeoutSeconds = 0;
        bool aborted = false;   // the operation was destroyed before it was done
        bool completed = false; // an answer was delivered
    };

    // Settings.
    bool autoComplete = true; // true: requests complete at the next Poll(); false: held until Complete()
    int maxImageSide = 8192;  // limit for image requests answered with bytes rather than a texture

    // Script. An answer is looked up when a request completes, so it may be set after Get().
    // For an Image request, a successful answer without a texture has its `text` decoded.
    void Answer(const std::string& url, HttpResult result);
    void AnswerText(const std::string& url, std::string text);    // success, status 200
    void AnswerImage(const std::string& url, TexturePtr texture); // success, status 200
    void AnswerError(const std::string& url, std::string error, long status = 0);
    void AnswerOthers(HttpResult result); // for every URL without an answer of its own

    // Held mode: releases the requests in flight for `url` (or all); they complete at the
    // next Poll(). Returns how many were released.
    std::size_t Complete(const std::string& url);
    std::size_t CompleteAll();

    // Records.
    [[nodiscard]] const std::vector<Request>& Requests() const { return requests_; }

    // HttpClient. An unanswered URL fails with "no scripted answer for <url>".
    [[nodiscard]] std::unique_ptr<HttpOperation> Get(const std::string& url, HttpBodyKind kind,
                                                     int timeoutSeconds) override;
    void Poll() override;
    [[nodiscard]] std::size_t InFlight() const override { return live_.size(); }
    // Returns at once whether the next Poll() completes a request.
    bool Wait(double maxSeconds) override;

    ScriptedHttpClient() = default;
    ~ScriptedHttpClient() override;
    ScriptedHttpClient(const ScriptedHttpClient&) = delete;
    ScriptedHttpClient& operator=(const ScriptedHttpClient&) = delete;

private:
    class Operation;
    friend class Operation;

    void Forget(Operation* op); // the operation is destroyed before it is done
    [[nodiscard]] HttpResult AnswerFor(const Request& request) const;

    std::map<std::string, HttpResult> answers_;
    std::optional<HttpResult> otherAnswer_;
    std::vector<Request> requests_;
    std::vector<Operation*> live_; // not done, in request order
};
