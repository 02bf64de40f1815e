#pragma once
// CurlHttpClient: the real HttpClient, on libcurl's multi interface.
//
//   Settings        limits and the user agent, fixed at construction
//   Get / Poll      the HttpClient contract; Poll() never blocks
//   InFlight        requests started and not yet done
//
// The host (the app, a test) creates and destroys it, on the thread that polls it.
// Operations it hands out may outlive it: destroying the client aborts every transfer
// still in flight, and those operations are then done with an error.
//
// Behaviour worth knowing:
// - Only http and https, also for redirects; certificates are verified.
// - A status of 400 or more fails the request with the status line as error text
//   ("HTTP/1.1 404 Not Found"); the body is kept in `text`.
// - At most `maxParallelTransfers` run at once, which bounds the work of one Poll();
//   a request's timeout counts from the moment its transfer starts.
// - Image bodies are decoded on a worker thread of the client (started at the first
//   image), so a large image never stalls a frame; the result shows at a later Poll().
//   A decoded image's bytes are not kept in `text`; an undecodable one's are.

#include "platform/services/Http.h"

#include <curl/curl.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CurlHttpClient final : public HttpClient {
public:
    struct Settings {
        std::size_t maxBodyBytes = 32 * 1024 * 1024; // 32 MiB; a larger body fails the request
        long maxRedirects = 5;                       // redirects followed; one more fails the request
        int maxImageSide = 8192;                     // pixels; a wider or taller image fails
        std::size_t maxImagePixels = 4096 * 4096;    // width * height limit; 0 = side limit only
        std::string userAgent = "dorvel-hub";        // User-Agent header; empty = curl sends none
        std::size_t maxParallelTransfers = 6;        // in curl at once; later requests wait in order; 0 = no limit
    };

    CurlHttpClient();
    explicit CurlHttpClient(Settings settings);
    // Aborts every transfer in flight; their operations become done with an error.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // HttpClient: see platform/Http.h. `timeoutSeconds` <= 0 means none.
    [[nodiscard]] std::unique_ptr<HttpOperation> Get(const std::string& url, HttpBodyKind kind,
                                                     int timeoutSeconds) override;
    // curl_multi_perform and curl_multi_info_read only; takes finished decodes.
    void Poll() override;

    // Requests started and not yet done (in transfer or being decoded).
    [[nodiscard]] std::size_t InFlight() const;
    [[nodiscard]] const Settings& GetSettings() const { return settings_; }

private:
    class Operation;
    class Decoder;
    friend class Operation;

    void Abort(Operation* op);                  // the operation is being destroyed
    void Finish(Operation* op, CURLcode code);  // curl reported the transfer done
    void StartWaiting();                        // moves waiting requests into curl while there is room

    Settings settings_;
    CURLM* multi_ = nullptr;
    std::deque<Operation*> waiting_;     // easy handle ready, not yet in the multi
    std::vector<Operation*> transfers_;  // easy handle in the multi
    std::vector<Operation*> decoding_;   // body handed to the decoder
    std::vector<Operation*> refused_;    // failed in Get(); published at the next Poll()
    std::unique_ptr<Decoder> decoder_;   // created at the first image
};
