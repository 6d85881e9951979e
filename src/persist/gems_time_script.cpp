#include "persist/gems_time_script.h"

#include <optional>

#include "persist/china_ads_script.h"
#include "persist/save_and_load.h"
#include "persist/save_codec.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/http_client.h"
#include "platform/log.h"

namespace lily {

GemsTimeScript::GemsTimeScript() : gems_btns(kPacks, nullptr), lock_icons(kPacks, nullptr) {
    registerRoutine("GetInternetTime", [this] { return GetInternetTime(); });
}

void GemsTimeScript::RunGemTimeScriptStart() {
    // Nothing leaves the machine before the player has accepted the privacy terms, nor while
    // the online time check is switched off: no request, every pack locked, and the gem page
    // says why.
    const bool accepted = saveload == nullptr || saveload->hasAcceptedTerms();
    const bool switchedOff = saveload != nullptr && saveload->timeCheckSwitchedOff();
    if (termsPendingIcon != nullptr)
        termsPendingIcon->setActive(!accepted);
    if (timeCheckOffIcon != nullptr)
        timeCheckOffIcon->setActive(accepted && switchedOff);
    if (!accepted || switchedOff) {
        LOG_INFO("gem packs: no time check (%s); the packs stay locked",
                 accepted ? "the online time check is off" : "the privacy terms are not accepted");
        // A check already under way is dropped with its request.
        stopRoutine("GetInternetTime");
        ++checksWithheld;
        lockAllPacks();
        return;
    }
    startRoutine("GetInternetTime");
}

void GemsTimeScript::lockAllPacks() {
    for (std::size_t i = 0; i < kPacks; ++i) {
        if (gems_btns[i] != nullptr)
            gems_btns[i]->interactable = false;
        if (lock_icons[i] != nullptr)
            lock_icons[i]->setActive(true);
    }
    if (noInternetIcon != nullptr)
        noInternetIcon->setActive(false);
}

// The time check. Two checks may be in flight at once (a claim made while the load's check
// still waits); the first to end stops both, and the other's request is cancelled with it.
eng::Routine GemsTimeScript::GetInternetTime() {
    // 1. One GET to the time source; the game plays on while it is in flight.
    eng::HttpClient* http = engine().services.http;
    eng::HttpRequest request = http != nullptr ? http->get(timeSource) : eng::HttpRequest{};
    while (request.pending()) co_await eng::nextFrame();

    if (request.outcome() == eng::HttpOutcome::ConnectionFailed) {
        // 2. No answer: every pack locked, nothing stored, no retry until the next load or claim.
        LOG_INFO("gem packs: the time source %s cannot be reached (%s); the packs stay locked",
                 timeSource.c_str(), request.error().c_str());
        ++checksFailed;
        _DisableOnNetworkError();
    } else {
        // 3. An answer, whatever its status. Only its "date" header counts, never the device's
        // clock. An answer without a readable date ends the check with the packs as they were.
        const std::optional<std::string> date = request.header("date");
        const std::optional<std::chrono::sys_seconds> time =
            date ? parseHttpDate(*date) : std::nullopt;
        if (!time) {
            if (request.outcome() == eng::HttpOutcome::Rejected) {
                LOG_WARN(
                    "gem packs: the time source's answer was refused (%s); the packs stay as "
                    "they were",
                    request.error().c_str());
            } else if (!date) {
                LOG_WARN(
                    "gem packs: the time source's answer (status %ld) has no \"date\" header; "
                    "the packs stay as they were",
                    request.status());
            } else {
                LOG_WARN(
                    "gem packs: the time source's \"date\" header \"%.64s\" is not a date; "
                    "the packs stay as they were",
                    date->c_str());
            }
            ++checksUnreadable;
        } else {
            if (noInternetIcon != nullptr)
                noInternetIcon->setActive(false);
            netTime = *date;
            newDateTime = *time;
            if (saveload != nullptr)
                saveload->CheckPacktime();
            GetTiming();
            ++checksAnswered;
        }
    }
    // 4. The first check to end stops every other one still waiting, with its request.
    stopRoutine("GetInternetTime");
}

void GemsTimeScript::_DisableOnNetworkError() {
    lockAllPacks();
    if (noInternetIcon != nullptr)
        noInternetIcon->setActive(true);
}

void GemsTimeScript::lockPack(std::int32_t pack) {
    if (pack < 1 || pack > static_cast<std::int32_t>(kPacks))
        return;
    const auto i = static_cast<std::size_t>(pack - 1);
    if (gems_btns[i] != nullptr)
        gems_btns[i]->interactable = false;
    if (lock_icons[i] != nullptr)
        lock_icons[i]->setActive(true);
}

void GemsTimeScript::GetTiming() {
    // 1. Whole days since each pack's start time, truncated toward zero: a start time in the
    // future gives 0 or less.
    std::array<std::int64_t, kPacks> days{};
    for (std::size_t i = 0; i < kPacks; ++i) {
        const std::chrono::sys_seconds start =
            saveload != nullptr ? saveload->DateTimeDecrypted(static_cast<std::int32_t>(i + 1))
                                : newDateTime;
        days[i] = std::chrono::duration_cast<std::chrono::days>(newDateTime - start).count();
    }
    // 2. The notification badge is only ever switched on here; a claim that locks the last
    // claimable pack leaves it as it was.
    for (std::size_t i = 0; i < kPacks; ++i) {
        const bool unlocked = days[i] >= kPackWaitDays[i];
        if (gems_btns[i] != nullptr)
            gems_btns[i]->interactable = unlocked;
        if (lock_icons[i] != nullptr)
            lock_icons[i]->setActive(!unlocked);
        if (unlocked && notificationIcon != nullptr)
            notificationIcon->setActive(true);
    }
}

void GemsTimeScript::CompareTime(std::int32_t pack) {
    // A second pack pressed while the first one's video loads would change what that video
    // pays; the video already asked for stays the one that counts.
    if (engine().services.rewardedVideo.state() != eng::RewardedVideo::State::Idle) {
        LOG_INFO("gem pack %d: a video is already on its way; this press is dropped", pack);
        return;
    }
    if (chAds != nullptr)
        chAds->packNum = pack;
    engine().services.rewardedVideo.request(kestrovaDemo);
}

void GemsTimeScript::describe(eng::FieldTable& t) {
    t.addRef("saveload", saveload);
    t.addRef("chAds", chAds);
    t.addRef("kestrovaDemo", kestrovaDemo);
    t.add("newDateTime",
          [this](std::size_t) {
              return eng::FieldValue{formatHttpDate(newDateTime), false, 0};
          },
          {});
    t.add("netTime", netTime);
    t.add("timeSource", timeSource);
    t.addRefs("gems_btns", gems_btns);
    t.addRefs("lock_icons", lock_icons);
    t.addRef("notificationIcon", notificationIcon);
    t.addRef("noInternetIcon", noInternetIcon);
    t.add("checksAnswered", checksAnswered);
    t.add("checksFailed", checksFailed);
    t.add("checksUnreadable", checksUnreadable);
    t.add("checksWithheld", checksWithheld);
    t.addRef("termsPendingIcon", termsPendingIcon);
    t.addRef("timeCheckOffIcon", timeCheckOffIcon);
    t.add("checking",
          [this](std::size_t) {
              return eng::FieldTable::boolean(isRoutineRunning("GetInternetTime"));
          },
          {});
}

}  // namespace lily
