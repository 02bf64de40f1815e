#pragma once
// ReviewService: the store's in-app review flow, as the app's rating panel uses it.
//
//   ReviewErrorCode          how a step ended: NoError or one of three failures
//   ReviewInfo               what a successful flow request hands out; launching takes it
//   ReviewRequestOperation   awaitable: a flow request, done with an error code and maybe info
//   ReviewLaunchOperation    awaitable: a flow launch, done with an error code
//   ReviewClient             made per review run: request a flow, launch it
//   ReviewService            the backend's factory of clients; polled once a frame
//
// Operations complete only from the service's Poll(), never inside the call that made them;
// a routine awaits them (`co_await *operation;`). An operation is owned by its caller, usually
// a local of the routine: destroying it before it is done drops it at the service, so a
// routine that ends early is safe. Whether the sheet was shown or the user rated is the
// service's matter: no step reports it.

#include "platform/scene/Async.h"

#include <cstdint>
#include <memory>
#include <string>

enum class ReviewErrorCode {
    NoError = 0,
    ErrorRequestingFlow = 1,
    ErrorLaunchingFlow = 2,
    PlayStoreNotFound = 3,
};

// The code's own name ("NoError", "PlayStoreNotFound"...), or its number for a value without one.
[[nodiscard]] std::string ReviewErrorCodeName(ReviewErrorCode code);

// Review information for one flow. Made by the service that answered the request; shared by
// whoever holds it. A backend may derive from it to carry its own handle.
class ReviewInfo {
public:
    explicit ReviewInfo(std::uint64_t id) : id_(id) {}
    virtual ~ReviewInfo() = default;
    // The service's number for this flow, for records and logs.
    [[nodiscard]] std::uint64_t Id() const { return id_; }

private:
    std::uint64_t id_;
};

// A review step in flight. Error() and the results below are meaningful once IsDone().
class ReviewOperation : public AsyncOperation {
public:
    [[nodiscard]] virtual ReviewErrorCode Error() const = 0;
};

class ReviewRequestOperation : public ReviewOperation {
public:
    // The review information of a successful request; null when the service gave none.
    [[nodiscard]] virtual std::shared_ptr<const ReviewInfo> GetResult() const = 0;
};

class ReviewLaunchOperation : public ReviewOperation {};

// One review run's connection to the service. Created by ReviewService::CreateClient and
// owned by the caller; a client or operation that outlives its service never completes.
class ReviewClient {
public:
    virtual ~ReviewClient() = default;
    [[nodiscard]] virtual std::unique_ptr<ReviewRequestOperation> RequestReviewFlow() = 0;
    // Launches the flow that `info` came from; a null `info` fails with ErrorLaunchingFlow.
    [[nodiscard]] virtual std::unique_ptr<ReviewLaunchOperation> LaunchReviewFlow(std::shared_ptr<const ReviewInfo> info) = 0;
};

// Implemented by a backend; the host creates it before the World and destroys it after.
class ReviewService {
public:
    virtual ~ReviewService() = default;
    [[nodiscard]] virtual std::unique_ptr<ReviewClient> CreateClient() = 0;
    // Completes the operations that are due; called by the World once a frame.
    virtual void Poll() = 0;
};
