/*
 * Plays a review service whose answers arrive only through Poll(). A request or launch takes its
 * answer at once, is recorded in calls_ and joins pending_; Poll() then works off its delay and
 * writes the outcome into a state shared with the operation object, where the caller reads it. The
 * objects handed out reach the service through a shared link that is nulled on destruction and on
 * Reset(), so they may outlive the service. Nothing here locks, so all calls belong on one thread.
 */
#include "backends/SimulatedReviewService.h"

#include <algorithm>
#include <utility>

// What an operation object and the service share: the outcome once it is done.
struct SimulatedReviewService::OperationState {
    bool request = true;
    int client = 0;
    // An index, not a pointer, because calls_ may reallocate as it grows. Entries are only
    // appended until Reset(), which also empties pending_ and cuts the links, so no stale index is
    // used.
    std::size_t call = 0; // index in calls_
    Answer answer;
    std::shared_ptr<const ReviewInfo> info; // requests: handed out; launches: the one given
    bool done = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
};

namespace {
using Link = std::shared_ptr<SimulatedReviewService*>;
} // namespace

// --- The objects handed out --------------------------------------------------------------

class SimulatedReviewService::RequestObject final : public ReviewRequestOperation {
public:
    RequestObject(Link link, std::shared_ptr<OperationState> state) : link_(std::move(link)), state_(std::move(state)) {}
    ~RequestObject() override {
        // The link is null once the service is gone or was reset; there is then no pending entry
        // left to withdraw.
        if (*link_) (*link_)->Released(*state_);
    }
    [[nodiscard]] bool IsDone() const override { return state_->done; }
    [[nodiscard]] ReviewErrorCode Error() const override { return state_->error; }
    [[nodiscard]] std::shared_ptr<const ReviewInfo> GetResult() const override {
        // Null until done, and still null afterwards when the answer was an error or came without
        // info, so callers must test the pointer too.
        return state_->done ? state_->info : nullptr;
    }

private:
    Link link_;
    std::shared_ptr<OperationState> state_;
};

class SimulatedReviewService::LaunchObject final : public ReviewLaunchOperation {
public:
    LaunchObject(Link link, std::shared_ptr<OperationState> state) : link_(std::move(link)), state_(std::move(state)) {}
    ~LaunchObject() override {
        if (*link_) (*link_)->Released(*state_);
    }
    [[nodiscard]] bool IsDone() const override { return state_->done; }
    [[nodiscard]] ReviewErrorCode Error() const override { return state_->error; }

private:
    Link link_;
    std::shared_ptr<OperationState> state_;
};

class SimulatedReviewService::ClientObject final : public ReviewClient {
public:
    ClientObject(Link link, int number) : link_(std::move(link)), number_(number) {}
    [[nodiscard]] std::unique_ptr<ReviewRequestOperation> RequestReviewFlow() override {
        if (*link_) return (*link_)->Request(number_);
        return std::make_unique<RequestObject>(link_, std::make_shared<OperationState>()); // never completes
    }
    [[nodiscard]] std::unique_ptr<ReviewLaunchOperation> LaunchReviewFlow(std::shared_ptr<const ReviewInfo> info) override {
        if (*link_) return (*link_)->Launch(number_, info);
        return std::make_unique<LaunchObject>(link_, std::make_shared<OperationState>());
    }

private:
    Link link_;
    int number_;
};

// --- Life, script and records ------------------------------------------------------------

SimulatedReviewService::~SimulatedReviewService() { *link_ = nullptr; }

// From here on NextAnswer() gives unscripted steps a success after this delay and passes over
// defaultRequest and defaultLaunch. Reset() leaves this mode and the clock in place.
void SimulatedReviewService::RunOnItsOwn(const Time* clock, double delaySeconds) {
    clock_ = clock;
    onItsOwn_ = true;
    ownDelay_ = delaySeconds;
}

int SimulatedReviewService::Count(CallKind kind) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [kind](const Call& c) { return c.kind == kind; }));
}

std::string SimulatedReviewService::Summary() const {
    int requests = 0, requestsFailed = 0, launches = 0, launchesFailed = 0;
    for (const Call& c : calls_) {
        if (c.kind == CallKind::Request) {
            ++requests;
            // Calls still pending or dropped count as requests but not as failures. A success
            // without info has info 0 and does count: one good request, one without info and one
            // pending print as 3 (1 without a flow).
            requestsFailed += c.completed && (c.answer.error != ReviewErrorCode::NoError || c.info == 0) ? 1 : 0;
        } else if (c.kind == CallKind::Launch) {
            ++launches;
            launchesFailed += c.completed && c.answer.error != ReviewErrorCode::NoError ? 1 : 0;
        }
    }
    return "clients " + std::to_string(Count(CallKind::CreateClient)) + ", flow requests " + std::to_string(requests) +
           " (" + std::to_string(requestsFailed) + " without a flow), launches " + std::to_string(launches) + " (" +
           std::to_string(launchesFailed) + " failed), pending " + std::to_string(Pending());
}

void SimulatedReviewService::Reset() {
    *link_ = nullptr;
    // A new link rather than the old one refilled: older objects share the old one, and pointing
    // it back here would let them act on cleared records.
    link_ = std::make_shared<SimulatedReviewService*>(this);
    requestScript_.clear();
    launchScript_.clear();
    calls_.clear();
    pending_.clear();
    journal_.clear();
    clients_ = 0;
    nextInfo_ = 1;
}

// --- ReviewService -----------------------------------------------------------------------

std::unique_ptr<ReviewClient> SimulatedReviewService::CreateClient() {
    const int number = ++clients_;
    Call call;
    call.kind = CallKind::CreateClient;
    call.client = number;
    calls_.push_back(call);
    Note("client " + std::to_string(number) + " created");
    return std::make_unique<ClientObject>(link_, number);
}

void SimulatedReviewService::Poll() {
    if (pending_.empty()) return;
    const double now = Now();
    // Completing only sets flags, so nothing here can call back into the service.
    std::erase_if(pending_, [this, now](PendingOp& p) {
        if (p.state->answer.never) return false;
        // Polls are counted first and the time is tested only once they are used up, so both
        // delays must have passed. With delayPolls 2, two polls count down to 0 and the third
        // completes the operation if it is due.
        if (p.pollsLeft > 0) {
            --p.pollsLeft;
            return false;
        }
        if (now < p.due) return false;
        Complete(*p.state);
        return true;
    });
}

// --- Calls of the client objects ---------------------------------------------------------

std::unique_ptr<ReviewRequestOperation> SimulatedReviewService::Request(int client) {
    auto state = std::make_shared<OperationState>();
    state->request = true;
    state->client = client;
    // Fixed at the time of the call: scripts or defaults changed later do not touch this
    // operation.
    state->answer = NextAnswer(requestScript_, defaultRequest);
    Call call;
    call.kind = CallKind::Request;
    call.client = client;
    call.answer = state->answer;
    // Taken before the push, when the size equals the index the new entry will get.
    state->call = calls_.size();
    calls_.push_back(call);
    Note("client " + std::to_string(client) + " requests a review flow");
    Start(state);
    return std::make_unique<RequestObject>(link_, state);
}

std::unique_ptr<ReviewLaunchOperation> SimulatedReviewService::Launch(int client,
                                                                     const std::shared_ptr<const ReviewInfo>& info) {
    auto state = std::make_shared<OperationState>();
    state->request = false;
    state->client = client;
    state->info = info;
    state->answer = NextAnswer(launchScript_, defaultLaunch);
    // Replaces the error even of a scripted answer, which is used up all the same; its delay or
    // never still applies. This must come before the copy into call.answer, or the record would
    // disagree with the outcome.
    if (!info) state->answer.error = ReviewErrorCode::ErrorLaunchingFlow;
    Call call;
    call.kind = CallKind::Launch;
    call.client = client;
    call.answer = state->answer;
    call.info = info ? info->Id() : 0;
    state->call = calls_.size();
    calls_.push_back(call);
    Note("client " + std::to_string(client) + " launches the review flow" +
         (info ? " with review info " + std::to_string(info->Id()) : std::string(" without review info")));
    Start(state);
    return std::make_unique<LaunchObject>(link_, state);
}

// --- Inner workings ----------------------------------------------------------------------

SimulatedReviewService::Answer SimulatedReviewService::NextAnswer(std::deque<Answer>& script, const Answer& fallback) {
    if (!script.empty()) {
        Answer next = script.front();
        script.pop_front();
        return next;
    }
    if (onItsOwn_) return AfterSeconds(ownDelay_);
    return fallback;
}

// Queues even an answer without delay, so nothing completes inside the call itself and the caller
// holds its object before the outcome appears. With the clock at 10 and a delay of 0.5, due is
// 10.5.
void SimulatedReviewService::Start(const std::shared_ptr<OperationState>& state) {
    PendingOp op;
    op.state = state;
    op.pollsLeft = state->answer.delayPolls;
    op.due = Now() + state->answer.delaySeconds;
    pending_.push_back(std::move(op));
}

void SimulatedReviewService::Complete(OperationState& state) {
    Call& call = calls_[state.call];
    state.done = true;
    state.error = state.answer.error;
    call.completed = true;
    const std::string who = "client " + std::to_string(state.client);
    const std::string name = ReviewErrorCodeName(state.error);
    if (!state.request) {
        Note("launch of " + who + " answered: " + name +
             (state.error == ReviewErrorCode::NoError ? " (the review sheet came and went)" : ""));
        return;
    }
    if (state.error == ReviewErrorCode::NoError && !state.answer.withoutInfo) {
        // Ids are given out as requests complete, not as they are made: if the second request is
        // answered first, it gets id 1.
        state.info = std::make_shared<ReviewInfo>(nextInfo_++);
        call.info = state.info->Id();
        Note("flow request of " + who + " answered: " + name + ", review info " + std::to_string(call.info));
    } else {
        Note("flow request of " + who + " answered: " + name +
             (state.error == ReviewErrorCode::NoError ? ", without review info" : ""));
    }
}

void SimulatedReviewService::Released(OperationState& state) {
    if (state.done) return;
    const auto it = std::find_if(pending_.begin(), pending_.end(), [&state](const PendingOp& p) { return p.state.get() == &state; });
    if (it == pending_.end()) return;
    // Drops the service's share of the state; the reference stays valid because the object being
    // destroyed still holds its own.
    pending_.erase(it);
    calls_[state.call].releasedEarly = true;
    Note(std::string(state.request ? "flow request" : "launch") + " of client " + std::to_string(state.client) +
         " dropped before it was answered");
}

void SimulatedReviewService::Note(const std::string& line) {
    journal_.push_back(line);
    log_.Info("[review] " + line);
}
