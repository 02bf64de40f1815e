#pragma once
// CurlHttpClient: the real HttpClient, on libcurl's multi interface driven by a network thread.
//
//   Settings               limits, user agent and trusted CAs, fixed at construction
//   Get / Poll             the HttpClient contract; Poll() only hands over finished results
//   InFlight / Wait        requests not yet delivered; blocking until one is ready
//   CloseIdleConnections   closes the connections curl keeps open for reuse
//
// The host (the app, a test) creates and destroys it, and calls it from one thread (the one
// that polls it). Operations it hands out may outlive it: destroying the client aborts every
// request not yet delivered, and those operations are then done with an error.
//
// Threads. The constructor starts a network thread that runs every transfer (connecting, TLS,
// reading, decompressing); the destructor stops and joins it. Image bodies go from there to a
// decoder thread (started at the first image). The polling thread never does transfer work:
// Get() hands the request over and Poll() takes the finished results, each under a short lock.
//
// Behaviour worth knowing:
// - Only http and https, also for redirects; certificates are verified (against `caFile`
//   alone when it is set).
// - A status of 400 or more fails the request with the status line as error text
//   ("HTTP/1.1 404 Not Found"); the body is kept in `text`.
// - A request's timeout counts from Get(), time spent waiting for a transfer slot included;
//   one that runs out while waiting fails without a transfer. The error text starts with
//   "request timed out after N s".
// - Transfer slots: untimed requests have `maxParallelTransfers` slots and timed requests as
//   many again, each kind taken in request order. A timed transfer ends by its deadline, so
//   timed requests always get a slot in time, however many untimed ones hang.
// - A transfer that receives no byte for `stallSeconds` fails ("transfer stalled: ..."),
//   with or without a timeout: a dead connection does not hold a slot for good.
// - Body limits by kind, counted on the decoded bytes (a compressed bomb stops at the limit):
//   "response body larger than N bytes".
// - An image is decoded on the decoder thread; a decoded image's bytes are not kept in
//   `text`, an undecodable one's are.

#include "platform/services/Http.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CurlHttpClient final : public HttpClient {
public:
    struct Settings {
        std::size_t maxTextBytes = 1024 * 1024;       // 1 MiB; a larger Text body fails the request
        std::size_t maxImageBytes = 32 * 1024 * 1024; // 32 MiB; a larger Image body fails the request
        long maxRedirects = 5;                        // redirects followed; one more fails the request
        int maxImageSide = 8192;                      // pixels; a wider or taller image fails
        std::size_t maxImagePixels = 4096 * 4096;     // width * height limit; 0 = side limit only
        std::size_t maxParallelTransfers = 6;         // slots for untimed and as many for timed requests; 0 = no limit
        double stallSeconds = 60;                     // a transfer receiving nothing this long fails; 0 = never
        std::string userAgent;                        // User-Agent header; empty = curl sends none
        std::string caFile;                           // PEM file of the CAs to trust; empty = the system's
    };

    CurlHttpClient();
    explicit CurlHttpClient(Settings settings);
    // Stops the network thread; requests not yet delivered become done with an error.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // HttpClient: see platform/services/Http.h. `timeoutSeconds` <= 0 means none.
    [[nodiscard]] std::unique_ptr<HttpOperation> Get(const std::string& url, HttpBodyKind kind,
                                                     int timeoutSeconds) override;
    // Moves the results finished since the last call into their operations: O(finished).
    void Poll() override;
    // Requests started and not yet delivered (queued, in transfer, decoding or ready).
    [[nodiscard]] std::size_t InFlight() const override { return live_.size(); }
    // See HttpClient::Wait.
    bool Wait(double maxSeconds) override;

    // Closes every connection curl keeps open with no transfer on it and returns once they
    // are closed (the network thread does it; this waits at most for its current step).
    // Connections of transfers in flight stay open.
    void CloseIdleConnections();

    [[nodiscard]] const Settings& GetSettings() const { return settings_; }

private:
    class Operation;
    class Network;
    friend class Operation;

    void Abort(Operation* op); // the operation is destroyed before it was delivered
    void Unlink(Operation* op);

    Settings settings_;
    std::vector<Operation*> live_;     // not yet delivered; each knows its index here
    std::unique_ptr<Network> network_; // the network thread and the state it shares
};
