// The four free gem packs, timed by an internet clock: each load (and each claim) asks a time
// source for the time and reads the "date" header of its answer; a pack whose whole days since
// its own start time reach its wait can be claimed by watching a rewarded video.
//
// Pack states, as the gem page draws them: locked (button not pressable, lock badge shown),
// claimable (button pressable, lock hidden, notification badge shown) and offline (every pack
// locked, the no-internet badge shown). A state holds until the next time check.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace lily {

class SaveAndLoad;
class ChinaAdsScript;

class GemsTimeScript : public eng::Behaviour {
  public:
    static constexpr std::size_t kPacks = 4;
    // Whole days since a pack's start time before it can be claimed, and the gems a claim pays,
    // for packs 1 to 4.
    static constexpr std::array<std::int64_t, kPacks> kPackWaitDays{1, 3, 5, 7};
    static constexpr std::array<std::int32_t, kPacks> kPackGems{5, 10, 20, 50};
    // The time source: any HTTP endpoint whose answers carry a standard "date" header. A setting
    // (`--time-url`); the default is a small, widely reachable HTTPS page.
    static constexpr const char* kDefaultTimeSource = "https://www.cloudflare.com/cdn-cgi/trace";
    static inline std::string timeSource = kDefaultTimeSource;

    GemsTimeScript();
    const char* typeName() const override { return "GemsTimeScript"; }
    void describe(eng::FieldTable& t) override;

    SaveAndLoad* saveload = nullptr;
    ChinaAdsScript* chAds = nullptr;
    eng::GameObject* kestrovaDemo = nullptr;  // the rewarded-video service's bridge object
    // The internet time of the last successful check, and its "date" header exactly as received.
    std::chrono::sys_seconds newDateTime{};
    std::string netTime;
    std::vector<eng::Button*> gems_btns;          // index = pack - 1
    std::vector<eng::GameObject*> lock_icons;     // index = pack - 1
    eng::GameObject* notificationIcon = nullptr;  // at least one pack can be claimed
    eng::GameObject* noInternetIcon = nullptr;    // the time source could not be reached
    // Why no check is made: the privacy terms are not accepted yet, or the player switched the
    // online time check off in the settings. Either keeps every pack locked.
    eng::GameObject* termsPendingIcon = nullptr;
    eng::GameObject* timeCheckOffIcon = nullptr;

    void RunGemTimeScriptStart();
    void CompareTime(std::int32_t pack);
    void GetTiming();
    void _DisableOnNetworkError();
    // A claimed pack locks at once: the check that follows the claim may take its whole
    // timeout, or answer without a date, and the pack must not pay twice meanwhile.
    void lockPack(std::int32_t pack);

    // Counts of ended checks, for tests and the driver: answered with a usable date, not
    // reached, and answered without a usable date (the pack states stay as they were).
    std::int32_t checksAnswered = 0;
    std::int32_t checksFailed = 0;
    std::int32_t checksUnreadable = 0;
    // Checks not made: no request was sent (terms not accepted, or the check switched off).
    std::int32_t checksWithheld = 0;

  private:
    eng::Routine GetInternetTime();
    void lockAllPacks();
};

}  // namespace lily
