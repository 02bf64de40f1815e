/*
 * Maps a review error code to its enumerator's spelling.
 */
#include "platform/services/ReviewService.h"

std::string ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    }
    // A value outside the enumerators lands here: a cast 7 gives "7".
    return std::to_string(static_cast<int>(code));
}
