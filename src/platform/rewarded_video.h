// The rewarded-video service. There is no ad network: this stand-in keeps the three points the
// game relies on. A request loads a video (the bridge object hears "onAdsLoad"), the video
// shows at once, full screen (the game draws it: a house ad of its own with a countdown and a
// close control), and only a video watched to its end sends "onAdsReward" to the bridge object.
// Closing it early, or a viewer who never watches to the end, sends nothing.
//
// The service runs on unscaled time: a video lasts as long in a slowed-down game.
#pragma once

#include <cstdint>

namespace eng {

class GameObject;

class RewardedVideo {
  public:
    enum class State { Idle, Loading, Showing };

    struct Settings {
        float loadSeconds = 0.5f;    // from the request to "onAdsLoad" and the start of the video
        float lengthSeconds = 5.0f;  // the video's length, counted down on screen
        // false: the viewer closes every video at its last moment, so nothing ever completes
        // (headless runs that must see an unwatched video).
        bool completes = true;
    };
    Settings settings;

    // Asks for one video; its notifications go, by name, to the behaviours of `bridge`. False,
    // with a log line, while another video is loading or showing (it keeps its bridge).
    bool request(GameObject* bridge);
    // The close control: a video that is showing ends without completing.
    void close();
    // The engine's frame: loads and plays on, and sends the notifications that are due.
    void advance(float unscaledDelta);
    // The scene that holds the bridge goes: a video in flight is dropped without a word.
    void forgetScene();

    State state() const { return state_; }
    bool showing() const { return state_ == State::Showing; }
    float elapsed() const { return elapsed_; }  // seconds of the video shown so far
    float remaining() const;                    // seconds until it has been watched to its end

    // Counts, so tests and the driver can see them.
    std::uint32_t requests = 0;
    std::uint32_t completions = 0;
    std::uint32_t closedEarly = 0;

  private:
    State state_ = State::Idle;
    float elapsed_ = 0.0f;
    GameObject* bridge_ = nullptr;
};

}  // namespace eng
