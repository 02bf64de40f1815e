/*
 * Runs the review as one routine that waits twice on the review service, first for the review info
 * and then for the launched flow. isRequestInProgress is set at its start and cleared on each path
 * to its end, which lets RequestReview turn down a second request meanwhile. A service error or
 * missing info leads to OpenAndroidStorePage. A blank package name ends the routine before the
 * service is asked, and the UTF-8 helpers exist for that test.
 */
#include "menus/Rate_Panel.h"

#include "menus/StoreWeb.h"
#include "platform/scene/World.h"
#include "platform/services/ReviewService.h"
#include "platform/services/UrlOpener.h"

#include <cstdint>
#include <memory>

namespace {

// Decodes the UTF-8 sequence at `i` and moves `i` past it; a byte that starts no valid
// sequence reads as U+FFFD, which is no white space.
std::uint32_t NextCodePoint(const std::string& s, std::size_t& i) {
    constexpr std::uint32_t kInvalid = 0xFFFD;
    const auto byte = [&s](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[k])); };
    const std::uint32_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte tells how many bytes follow: 0xC2 gives 1, 0xE3 gives 2, 0xF0 gives 3. A stray
    // continuation byte such as 0x85 gives 0 and is passed alone as invalid.
    const std::size_t extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    // i + extra is the index of the sequence's last byte, so a sequence cut short by the end of
    // the string is refused before byte() could read past it.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return kInvalid;
    }
    // The shifted mask strips the length bits from the lead byte. For E3 80 80 it keeps 3, and two
    // rounds of six bits make that 0x3000, which IsWhiteSpace accepts.
    std::uint32_t cp = b0 & (0x3Fu >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        const std::uint32_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            // Moves past the lead byte only, so the byte that broke the sequence is read again as
            // a possible start of its own.
            ++i;
            return kInvalid;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Unicode white space: what a package name of "only white space" is made of.
bool IsWhiteSpace(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// An empty string is blank, since the loop body never runs. NextCodePoint advances i, which is why
// the loop has no step of its own; an invalid byte makes the string not blank.
bool IsBlank(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        if (!IsWhiteSpace(NextCodePoint(s, i))) return false;
    }
    return true;
}

} // namespace

void RatePanel::OnStart() {
    if (requestReviewOnStart) RequestReview();
}

void RatePanel::RateButton() { RequestReview(); }

void RatePanel::RequestReview() {
    if (isRequestInProgress) {
        GetWorld().log.Info("Review request already in progress.");
        return;
    }
    StartRoutine(RequestAndroidReview());
}

void RatePanel::Play() { GetWorld().LoadScene(1); }

Routine RatePanel::RequestAndroidReview() {
    World& world = GetWorld();
    // Set ahead of the first co_await, so a request made while the routine waits already finds it.
    isRequestInProgress = true;
    if (IsBlank(androidPackageName)) {
        world.log.Warning("Android package name is empty. Opening store page is not possible.");
        isRequestInProgress = false;
        co_return;
    }

    // The client and both operations are owned by locals of the routine, which keeps them alive
    // across the waits.
    std::unique_ptr<ReviewClient> reviewManager = world.Review().CreateClient();
    std::unique_ptr<ReviewRequestOperation> requestFlowOperation = reviewManager->RequestReviewFlow();
    ReviewRequestOperation& requestFlow = *requestFlowOperation;
    co_await requestFlow;
    if (requestFlow.Error() != ReviewErrorCode::NoError) {
        world.log.Warning("RequestReviewFlow failed: " + ReviewErrorCodeName(requestFlow.Error()));
        OpenAndroidStorePage();
        isRequestInProgress = false;
        co_return;
    }

    std::shared_ptr<const ReviewInfo> playReviewInfo = requestFlow.GetResult();
    if (!playReviewInfo) {
        world.log.Warning("RequestReviewFlow succeeded but the review info is null.");
        OpenAndroidStorePage();
        isRequestInProgress = false;
        co_return;
    }

    std::unique_ptr<ReviewLaunchOperation> launchFlowOperation = reviewManager->LaunchReviewFlow(playReviewInfo);
    ReviewLaunchOperation& launchFlow = *launchFlowOperation;
    co_await launchFlow;
    if (launchFlow.Error() != ReviewErrorCode::NoError) {
        world.log.Warning("LaunchReviewFlow failed: " + ReviewErrorCodeName(launchFlow.Error()));
        OpenAndroidStorePage();
        isRequestInProgress = false;
        co_return;
    }

    world.log.Info("Android in-app review flow completed.");
    isRequestInProgress = false;
}

void RatePanel::OpenAndroidStorePage() {
    World& world = GetWorld();
    const std::string marketUrl = "market://details?id=" + androidPackageName;
    const std::string webUrl = StoreWebDetailsUrl(androidPackageName);
    UrlOpener& urls = world.Urls();
    if (urls.Open(marketUrl)) {
        world.log.Info("Opened Play Store page: " + marketUrl);
        return;
    }
    if (urls.Open(webUrl)) {
        world.log.Info("Opened fallback web Play Store page: " + webUrl);
    } else {
        world.log.Warning("Could not open the fallback web Play Store page either: " + webUrl);
    }
}
