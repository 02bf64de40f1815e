#pragma once
// SimulatedReviewService: a ReviewService with no store behind it, for tests and the demo.
//
//   Scripted (default)  each flow request and each launch takes the next Answer queued for
//                       its step (ScriptRequest, ScriptLaunch), else the step's default: an
//                       error code, a missing review information, a delay in polls and/or
//                       seconds, or never completing
//   On its own          RunOnItsOwn(clock): unscripted steps succeed after a short delay of
//                       real time (0.5 s by default)
//   Records             Calls (every client, request and launch, with its answer), Pending,
//                       Journal (every action, in order), Summary()
//
// Lines like "[review] flow request answered: NoError" go to the Log it is given (none by
// default). Seconds are real time read from the clock given to SetClock or RunOnItsOwn; with
// no clock, a delay in seconds never runs out. Created by the host or a test before the World
// that uses it, destroyed after it; clients and operations still alive then stay pending.

#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/services/ReviewService.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SimulatedReviewService final : public ReviewService {
public:
    // How one step answers.
    struct Answer {
        ReviewErrorCode error = ReviewErrorCode::NoError;
        bool withoutInfo = false; // a request that succeeds without review information
        int delayPolls = 0;       // polls that pass before the one that completes it; 0: the next
        double delaySeconds = 0;  // and at least this much real time since the call
        bool never = false;       // stays pending until it is destroyed
    };
    [[nodiscard]] static Answer Fail(ReviewErrorCode error) { return Answer{error}; }
    [[nodiscard]] static Answer WithoutInfo() { return Answer{ReviewErrorCode::NoError, true}; }
    [[nodiscard]] static Answer Never() { return Answer{ReviewErrorCode::NoError, false, 0, 0, true}; }
    [[nodiscard]] static Answer AfterPolls(int polls) { return Answer{ReviewErrorCode::NoError, false, polls}; }
    [[nodiscard]] static Answer AfterSeconds(double seconds) { return Answer{ReviewErrorCode::NoError, false, 0, seconds}; }

    enum class CallKind { CreateClient, Request, Launch };
    // One call the app made, oldest first.
    struct Call {
        CallKind kind = CallKind::CreateClient;
        int client = 0;              // the client's number, from 1
        Answer answer;               // requests and launches: how it was to answer
        std::uint64_t info = 0;      // launches: the id of the info it was given (0: none);
                                     // requests: the id of the info handed out (0: none)
        bool completed = false;      // requests and launches: done
        bool releasedEarly = false;  // destroyed before it was done
    };

    explicit SimulatedReviewService(Log log = Log()) : log_(log) {}
    ~SimulatedReviewService() override;
    SimulatedReviewService(const SimulatedReviewService&) = delete;
    SimulatedReviewService& operator=(const SimulatedReviewService&) = delete;

    // --- Running on its own ------------------------------------------------------------
    // Unscripted steps succeed `delaySeconds` of `clock->realtimeSinceStartup` after the
    // call; the clock must outlive the service. Queued answers still come first.
    void RunOnItsOwn(const Time* clock, double delaySeconds = 0.5);
    // The clock of delays in seconds, without running on its own.
    void SetClock(const Time* clock) { clock_ = clock; }
    void SetLog(Log log) { log_ = log; }

    // --- Script ------------------------------------------------------------------------
    // Answers for the next calls of each step, in order; a call with none queued takes the
    // default (while running on its own: success after its delay).
    void ScriptRequest(Answer answer) { requestScript_.push_back(answer); }
    void ScriptLaunch(Answer answer) { launchScript_.push_back(answer); }
    Answer defaultRequest; // default: success with review information, at the next poll
    Answer defaultLaunch;  // default: success, at the next poll

    // --- Records -----------------------------------------------------------------------
    [[nodiscard]] const std::vector<Call>& Calls() const { return calls_; }
    [[nodiscard]] int Count(CallKind kind) const;
    // Requests and launches not yet done and not destroyed.
    [[nodiscard]] int Pending() const { return static_cast<int>(pending_.size()); }
    [[nodiscard]] const std::vector<std::string>& Journal() const { return journal_; }
    // One line for a printout: clients, requests and launches with their outcomes.
    [[nodiscard]] std::string Summary() const;
    // Forgets every record, script and pending operation: a new program run. Clients and
    // operations still alive stay pending for good.
    void Reset();

    // --- ReviewService -----------------------------------------------------------------
    [[nodiscard]] std::unique_ptr<ReviewClient> CreateClient() override;
    void Poll() override;

private:
    class ClientObject;
    class RequestObject;
    class LaunchObject;
    struct OperationState; // what an operation object shares with the service

    struct PendingOp {
        std::shared_ptr<OperationState> state;
        int pollsLeft = 0;
        double due = 0;
    };

    // Called by the client objects.
    std::unique_ptr<ReviewRequestOperation> Request(int client);
    std::unique_ptr<ReviewLaunchOperation> Launch(int client, const std::shared_ptr<const ReviewInfo>& info);

    Answer NextAnswer(std::deque<Answer>& script, const Answer& fallback);
    void Start(const std::shared_ptr<OperationState>& state);
    void Complete(OperationState& state);
    [[nodiscard]] double Now() const { return clock_ ? clock_->realtimeSinceStartup : 0.0; }
    void Note(const std::string& line);

    void Released(OperationState& state);

    Log log_;
    const Time* clock_ = nullptr;
    bool onItsOwn_ = false;
    double ownDelay_ = 0.5;
    std::deque<Answer> requestScript_;
    std::deque<Answer> launchScript_;
    std::vector<Call> calls_;
    std::vector<PendingOp> pending_;
    std::vector<std::string> journal_;
    // The way back here of every client and operation object; cleared to detach them.
    std::shared_ptr<SimulatedReviewService*> link_ = std::make_shared<SimulatedReviewService*>(this);
    int clients_ = 0;
    std::uint64_t nextInfo_ = 1;
};
