/*
 * Plays one pretend video at a time by counting frame time: a request arms it, and repeated
 * advance calls carry it from Loading to Showing and back to Idle. Both timed phases share
 * elapsed_, which restarts between them. The bridge pointer is borrowed and held only while a
 * video is in flight.
 */
#include "platform/rewarded_video.h"

#include <algorithm>  // Required for: std::max

#include "platform/log.h"
#include "platform/object.h"

namespace eng {

bool RewardedVideo::request(GameObject* bridge) {
    if (state_ != State::Idle) {
        LOG_WARN("rewarded video: a video is already %s; this request is dropped",
                 state_ == State::Loading ? "loading" : "showing");
        return false;
    }
    if (bridge == nullptr) {
        LOG_ERROR("rewarded video: a request without a bridge object is dropped");
        return false;
    }
    ++requests;
    bridge_ = bridge;
    state_ = State::Loading;
    elapsed_ = 0.0f;
    return true;
}

void RewardedVideo::close() {
    if (state_ != State::Showing)
        return;
    ++closedEarly;
    state_ = State::Idle;
    bridge_ = nullptr;
}

float RewardedVideo::remaining() const {
    if (state_ == State::Idle)
        return 0.0f;
    if (state_ == State::Loading)
        return settings.lengthSeconds;
    return std::max(0.0f, settings.lengthSeconds - elapsed_);
}

void RewardedVideo::advance(float unscaledDelta) {
    if (state_ == State::Idle)
        return;
    elapsed_ += std::max(0.0f, unscaledDelta);
    if (state_ == State::Loading) {
        if (elapsed_ < settings.loadSeconds)
            return;
        state_ = State::Showing;
        // Time past the load is discarded: steps of 0.4 against a load of 0.5 end it at 0.8, yet
        // the video starts from 0, not 0.3.
        elapsed_ = 0.0f;
        bridge_->sendMessage("onAdsLoad");
        return;
    }
    if (elapsed_ < settings.lengthSeconds)
        return;
    // Copied because the member is cleared before the message, so a new request made by the
    // handler keeps its own bridge.
    GameObject* bridge = bridge_;
    state_ = State::Idle;
    bridge_ = nullptr;
    if (!settings.completes) {
        ++closedEarly;
        return;
    }
    ++completions;
    // Sent last: the handler may ask for the next video at once.
    bridge->sendMessage("onAdsReward");
}

void RewardedVideo::forgetScene() {
    state_ = State::Idle;
    bridge_ = nullptr;
    elapsed_ = 0.0f;
}

}  // namespace eng
