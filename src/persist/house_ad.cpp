/*
 * Polls the rewarded-video service on each update and changes the cover and clip only when its
 * showing state flips; the close button just tells the service, and a later poll hides the cover.
 */
#include "persist/house_ad.h"

#include <cmath>  // Required for: std::ceil

#include "platform/engine.h"
#include "platform/fields.h"
#include "shared/label_number.h"

namespace lily {

void HouseAd::awake() {
    if (closeButton != nullptr)
        closeButton->onClick.push_back([this] { engine().services.rewardedVideo.close(); });
}

void HouseAd::update() {
    const eng::RewardedVideo& rv = engine().services.rewardedVideo;
    const bool nowShown = rv.showing();
    if (nowShown != shown) {
        shown = nowShown;
        if (group != nullptr) {
            group->alpha = shown ? 1.0f : 0.0f;
            group->blocksRaycasts = shown;
        }
        if (player != nullptr) {
            if (shown) {
                player->play();
            } else {
                player->stop();
            }
        }
        // Forgets the last count, so a new video's first number is written even if it equals the
        // previous video's last.
        shownSeconds_ = -1;
    }
    if (!shown || countdown == nullptr)
        return;
    // Rounds up: 4.2 s left reads 5, and 0 appears only when no time remains.
    const auto seconds = static_cast<std::int32_t>(std::ceil(rv.remaining()));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        writeLabelInt(*countdown, seconds);
    }
}

void HouseAd::describe(eng::FieldTable& t) {
    t.addRef("group", group);
    t.addRef("player", player);
    t.addRef("countdown", countdown);
    t.addRef("closeButton", closeButton);
    t.add("shown", shown);
}

}  // namespace lily
