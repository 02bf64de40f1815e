/*
 * Drives the simulated review service through its request and launch steps and checks when each
 * step completes, what it answers and what is recorded. A test scripts answers if it needs them,
 * creates a client, starts a step that comes back still pending, and then polls through the
 * fixture so that the service can answer. The review information that a finished request yields is
 * what the launch takes, so a request has to complete before its launch can succeed.
 */
#include "backends/SimulatedReviewService.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Answer = SimulatedReviewService::Answer;
using CallKind = SimulatedReviewService::CallKind;

class SimulatedReviewServiceTest : public ::testing::Test {
protected:
    // Clock and log are declared before the service because it is given their addresses. Members
    // are destroyed in reverse order, so both outlive it.
    Time clock;
    CapturedLog log;
    SimulatedReviewService service{Log(&log)};

    // One frame of the World: real time advances, then the service is polled.
    void Poll(double dt = 0.1) {
        // Time moves before the poll, so the service sees the new reading. In tests that never
        // hand it the clock, only the number of polls matters.
        clock.realtimeSinceStartup += dt;
        service.Poll();
    }
};

TEST_F(SimulatedReviewServiceTest, StepsCompleteOnlyAtAPollWithTheInfoTheLaunchTakes) {
    auto client = service.CreateClient();
    auto request = client->RequestReviewFlow();
    EXPECT_FALSE(request->IsDone()) << "never inside the call";
    EXPECT_EQ(request->GetResult(), nullptr);
    Poll();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
    std::shared_ptr<const ReviewInfo> info = request->GetResult();
    ASSERT_NE(info, nullptr);

    auto launch = client->LaunchReviewFlow(info);
    EXPECT_FALSE(launch->IsDone());
    Poll();
    ASSERT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    // The creation of the client counts as a call too, so index 2 is the launch.
    ASSERT_EQ(service.Calls().size(), 3u);
    EXPECT_EQ(service.Calls()[2].info, info->Id());
    EXPECT_EQ(service.Pending(), 0);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[review] client 1 created", "[review] client 1 requests a review flow",
                               "[review] flow request of client 1 answered: NoError, review info 1",
                               "[review] client 1 launches the review flow with review info 1",
                               "[review] launch of client 1 answered: NoError (the review sheet came and went)"}));
}

TEST_F(SimulatedReviewServiceTest, ScriptedAnswersComeInOrderThenTheDefault) {
    service.ScriptRequest(SimulatedReviewService::Fail(ReviewErrorCode::PlayStoreNotFound));
    service.ScriptRequest(SimulatedReviewService::WithoutInfo());
    // Requests and launches have separate scripts: this failure waits for the first launch and
    // leaves the third request to the default answer.
    service.ScriptLaunch(SimulatedReviewService::Fail(ReviewErrorCode::ErrorLaunchingFlow));
    auto client = service.CreateClient();
    auto first = client->RequestReviewFlow();
    auto second = client->RequestReviewFlow();
    auto third = client->RequestReviewFlow();
    Poll();
    EXPECT_EQ(first->Error(), ReviewErrorCode::PlayStoreNotFound);
    EXPECT_EQ(first->GetResult(), nullptr);
    EXPECT_EQ(second->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(second->GetResult(), nullptr) << "success without review information";
    EXPECT_NE(third->GetResult(), nullptr);

    auto failing = client->LaunchReviewFlow(third->GetResult());
    auto unscripted = client->LaunchReviewFlow(third->GetResult());
    // A launch without review information fails although no failure is scripted for it.
    auto withoutInfo = client->LaunchReviewFlow(nullptr);
    Poll();
    EXPECT_EQ(failing->Error(), ReviewErrorCode::ErrorLaunchingFlow);
    EXPECT_EQ(unscripted->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(withoutInfo->Error(), ReviewErrorCode::ErrorLaunchingFlow);
    // The two requests without a flow are the failed one and the one that succeeded without
    // information. The two failed launches are the scripted one and the one given null.
    EXPECT_EQ(service.Summary(), "clients 1, flow requests 3 (2 without a flow), launches 3 (2 failed), pending 0");
}

TEST_F(SimulatedReviewServiceTest, DelaysInPollsOrSecondsAndAStepThatNeverCompletes) {
    service.SetClock(&clock);
    // AfterPolls(2) lets two polls pass and answers at the third.
    service.ScriptRequest(SimulatedReviewService::AfterPolls(2));
    // The polls come 0.1, 0.2 and 0.3 seconds after the request, so the third is the first one
    // past 0.25.
    service.ScriptRequest(SimulatedReviewService::AfterSeconds(0.25));
    service.ScriptRequest(SimulatedReviewService::Never());
    auto client = service.CreateClient();
    auto polls = client->RequestReviewFlow();
    auto seconds = client->RequestReviewFlow();
    auto never = client->RequestReviewFlow();
    std::vector<bool> pollsDone, secondsDone;
    for (int i = 0; i < 4; ++i) {
        Poll(0.1);
        pollsDone.push_back(polls->IsDone());
        secondsDone.push_back(seconds->IsDone());
    }
    EXPECT_EQ(pollsDone, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(secondsDone, (std::vector<bool>{false, false, true, true}));
    for (int i = 0; i < 50; ++i) Poll();
    EXPECT_FALSE(never->IsDone());
    EXPECT_EQ(service.Pending(), 1);
}

TEST_F(SimulatedReviewServiceTest, DroppingAPendingStepReleasesItAndOutlivingTheServiceIsSafe) {
    // A step that never completes can only leave the pending count by being dropped.
    service.ScriptRequest(SimulatedReviewService::Never());
    auto client = service.CreateClient();
    auto request = client->RequestReviewFlow();
    request.reset();
    EXPECT_EQ(service.Pending(), 0);
    EXPECT_TRUE(service.Calls().back().releasedEarly);
    EXPECT_EQ(log.Texts().back(), "[review] flow request of client 1 dropped before it was answered");

    // This service is held by pointer so that it can be destroyed while its client and a step
    // still exist.
    auto other = std::make_unique<SimulatedReviewService>();
    auto orphan = other->CreateClient();
    auto pending = orphan->RequestReviewFlow();
    other.reset();
    // A client without its service still returns a step object, which stays pending.
    auto late = orphan->RequestReviewFlow();
    EXPECT_FALSE(pending->IsDone());
    EXPECT_FALSE(late->IsDone());
    // These destructors run after the service is gone, so they must not reach back into it.
    pending.reset();
    late.reset();
    orphan.reset();
}

TEST_F(SimulatedReviewServiceTest, OnItsOwnEveryStepSucceedsHalfASecondOfRealTimeLater) {
    service.RunOnItsOwn(&clock);
    auto client = service.CreateClient();
    auto request = client->RequestReviewFlow();
    // 0.4 seconds fall short of the half second; the next 0.1 reaches it.
    Poll(0.4);
    EXPECT_FALSE(request->IsDone());
    Poll(0.1);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
    EXPECT_NE(request->GetResult(), nullptr);

    // The scripted failure carries no delay, so one poll after 0.1 seconds answers it.
    service.ScriptLaunch(SimulatedReviewService::Fail(ReviewErrorCode::ErrorLaunchingFlow));
    auto launch = client->LaunchReviewFlow(request->GetResult());
    Poll(0.1);
    EXPECT_TRUE(launch->IsDone()) << "a scripted answer keeps its own timing";
    EXPECT_EQ(launch->Error(), ReviewErrorCode::ErrorLaunchingFlow);
}

TEST(ReviewErrorCodeTest, NamesAreTheCodesOwnAndAValueWithoutOneIsItsNumber) {
    EXPECT_EQ(ReviewErrorCodeName(ReviewErrorCode::NoError), "NoError");
    EXPECT_EQ(ReviewErrorCodeName(ReviewErrorCode::ErrorRequestingFlow), "ErrorRequestingFlow");
    EXPECT_EQ(ReviewErrorCodeName(ReviewErrorCode::ErrorLaunchingFlow), "ErrorLaunchingFlow");
    EXPECT_EQ(ReviewErrorCodeName(ReviewErrorCode::PlayStoreNotFound), "PlayStoreNotFound");
    EXPECT_EQ(ReviewErrorCodeName(static_cast<ReviewErrorCode>(7)), "7");
}

} // namespace
