// The gem packs' start times in the save store: the "date" header text of a time check,
// scrambled like every other entry, one entry per pack.
#include <optional>

#include "persist/gems_time_script.h"
#include "persist/save_and_load.h"
#include "persist/save_codec.h"
#include "platform/log.h"
#include "platform/utf16.h"

namespace lily {

namespace {

bool isPack(std::int32_t pack) {
    return pack >= 1 && pack <= static_cast<std::int32_t>(SaveAndLoad::kGemPacks);
}

}  // namespace

void SaveAndLoad::CheckPacktime() {
    std::u16string text;
    if (!present(enc_gem_packs[0], text)) {
        // The first check after a first run: every pack starts its wait now.
        for (std::int32_t pack = 1; pack <= static_cast<std::int32_t>(kGemPacks); ++pack)
            SavePackTime(pack);
        return;
    }
    // A pack whose entry is missing or holds no date could never be read again, and so would
    // stay locked for good: it starts its wait now instead.
    for (std::int32_t pack = 1; pack <= static_cast<std::int32_t>(kGemPacks); ++pack) {
        const std::u16string& name = enc_gem_packs[static_cast<std::size_t>(pack - 1)];
        if (!decodeDate(read(name))) {
            LOG_WARN("save store: gem pack %d has no readable start time; its wait starts again",
                     pack);
            SavePackTime(pack);
        }
    }
}

void SaveAndLoad::SavePackTime(std::int32_t pack) {
    if (!isPack(pack))
        return;
    // Without a successful check there is no time to store, and an empty entry would read as
    // absent and restart every pack.
    if (gemtimeScr == nullptr || gemtimeScr->netTime.empty()) {
        LOG_WARN("save store: no internet time yet; gem pack %d keeps its start time", pack);
        return;
    }
    if (!write(enc_gem_packs[static_cast<std::size_t>(pack - 1)], encodeDate(gemtimeScr->netTime)))
        LOG_ERROR("save store: gem pack %d's start time could not be stored", pack);
}

std::chrono::sys_seconds SaveAndLoad::DateTimeDecrypted(std::int32_t pack) {
    const std::chrono::sys_seconds now =
        gemtimeScr != nullptr ? gemtimeScr->newDateTime : std::chrono::sys_seconds{};
    if (!isPack(pack))
        return now;
    const std::u16string text = read(enc_gem_packs[static_cast<std::size_t>(pack - 1)]);
    if (const std::optional<std::chrono::sys_seconds> t = decodeDate(text))
        return *t;
    // Counted from now: the pack shows locked rather than the check failing.
    LOG_WARN("save store: gem pack %d's start time \"%.40s\" is not a date", pack,
             eng::toUtf8(text).c_str());
    return now;
}

}  // namespace lily
