#pragma once
#include "runtime/sdk/RatingSdk.h"

namespace rt {
class Stage;
struct Platform;
}  // namespace rt

namespace shell {

// Shows the rating service's prompt as the game's own dialog, on top of the stage,
// with its texts fitted in the current language.
rt::sdk::RatingPresenter ratingDialogPresenter(rt::Platform& platform, rt::Stage& stage);

}  // namespace shell
