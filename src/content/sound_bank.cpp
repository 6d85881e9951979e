#include "content/sound_bank.h"

#include <cstdio>

namespace lily::content {

namespace {
constexpr int kEffectCount = 25;         // the shared array holds at least 25 effects
constexpr float kPlaceholderLength = 0.5f;  // seconds
}  // namespace

const std::vector<eng::AudioClip>& effectClips() {
    static const std::vector<eng::AudioClip> clips = [] {
        std::vector<eng::AudioClip> v;
        for (int i = 0; i < kEffectCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "effect_%02d", i);
            v.push_back({name, kPlaceholderLength, 22050, {}});
        }
        return v;
    }();
    return clips;
}

}  // namespace lily::content
