// The autopilot plays like a good player would: it presses the same lane buttons a person
// presses, with a person's timing, double-taps off a pad where a crocodile waits, takes a
// whirlpool now and then, and swims towards the bubble walls with two fingers. When the frog
// dies it reads the death prompt and presses a revive it can afford (flies first, then gems,
// then Rerir's free one), else restarts; every few runs it goes home and plays again from the
// menu. At home it goes shopping first, as a player would: an affordable frog, then accessories
// and skins for the frog in use, which it wears.
//
// It plays at one of three levels. The expert is the good player above. The casual player and
// the novice react later and less evenly, make a person's mistakes (a misread lane, a late second
// tap at a crocodile, a swim that drifts into a crocodile, a bubble wall lost from view), and
// choose on the death prompt as people do: now the replay, now a revive, now play again, restart
// or home, and at home now and then a look in at the store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/random.h"

namespace lily {
class MainControl;
}

namespace lily::app {

enum class PlayerSkill { Expert, Casual, Novice };

// How a player of one level plays. Chances are per occasion: per hop, per crocodile's pad, per
// swim, per death prompt, per way home.
struct SkillLevel {
    const char* name;
    // Seconds from what is on screen to the press, drawn per decision: the median, and the
    // spread of its logarithm (a few presses come much later than most, as people's do).
    float reactionMedian;
    float reactionSpread;
    float laneMisread;    // the wrong lane is pressed
    float lateDoubleTap;  // the second press at a crocodile's pad comes after the double-tap window
    float swimDrift;      // the swim drifts towards the nearest crocodile
    float missedWall;     // the bubble wall is lost from view for a few seconds: no push forward
    // The death prompt (the expert answers it in a fixed order, see answerPrompt).
    float replayChance;     // watches the replay before it chooses
    float reviveChance;     // takes one of the revives on offer
    float homeChance;       // else goes home,
    float playAgainChance;  // or plays the same river again, or restarts
    float storeChance;      // at home, looks in at the store before it plays again
};

class Autopilot {
  public:
    Autopilot(eng::Engine& engine, std::uint64_t seed, PlayerSkill skill = PlayerSkill::Expert);

    // "expert", "casual" or "novice"; nothing for any other text.
    static std::optional<PlayerSkill> parseSkill(std::string_view name);
    static const SkillLevel& level(PlayerSkill skill);

    // Looks at the scene and queues this frame's presses and touches; call before each frame.
    void beforeFrame();

    // At home in the menu: goes shopping through the frog screen. True while it is still at it
    // (call before each frame); false once it is done and play may be pressed.
    bool shopAtHome();

    // How the run went so far.
    struct Report {
        int score = 0;
        int flies = 0;
        int gems = 0;
        float distance = 0.0f;  // units the camera rig travelled
        int hops = 0;
        int doubleTaps = 0;
        int dives = 0;
        int skills = 0;   // skill button presses
        int flights = 0;  // jetpack flights flown
        bool ended = false;
        std::string cause;  // how the run ended, or "still hopping"
        // Over the whole autoplay.
        int runs = 0;  // runs finished by a restart or the way home
        int deaths = 0;
        int revives = 0;
        int videoRevives = 0;  // revives paid by a video watched to its end
        int restarts = 0;
        int homes = 0;
        int bestScore = 0;
        bool stuck = false;  // the game stopped answering a player (see stuckReason)
        std::string stuckReason;
        std::string bought;  // what it bought at home, in order ("Davo, jet-pack, ...")
        int stuckRuns = 0;   // runs in which the referee saw a soft-lock (see takeStuckLine)
        // Every death by its cause, revived or not: "caught by the camera=3, fell into ...".
        std::string deathsByCause;
        // The paths it took through the death prompt and the menu.
        int reviveFlies = 0, reviveGems = 0, reviveRerir = 0;  // videoRevives above
        int replays = 0;                                       // death replays watched
        int playAgains = 0;  // runs ended with "Play this river again"
        int storeVisits = 0;
        int offersBought = 0;  // fly offers paid in gems at the store
        // The mistakes it made.
        int misreads = 0, lateTaps = 0, drifts = 0, lostWalls = 0;
        // Flies and gems picked up in runs (what was paid or bought at home is not counted).
        int fliesEarned = 0, gemsEarned = 0;
    };
    Report report() const;

    // One line for each run that has ended since the last call (false when there is none).
    bool takeRunLine(std::string& line);
    // One line for each soft-lock the referee has seen since the last call: the seed, the
    // frame, and what it saw.
    bool takeStuckLine(std::string& line);
    bool stuck() const { return totals_.stuck; }
    // The line of the run under way, for the end of the autoplay.
    std::string currentRunLine() const;
    // The paths and mistakes of the report in one line: "autoplay paths: skill=novice ...".
    std::string pathsLine() const;

    // Chances and timings of a good player.
    static constexpr float kReactionMin = 0.16f;  // seconds from landing to the next press
    static constexpr float kReactionMax = 0.32f;
    static constexpr float kDoubleTapGap = 0.07f;  // seconds between the two presses of a high jump
    static constexpr float kWhirlpoolChance = 0.35f;
    static constexpr int kWhirlpoolScore = 6;          // whirlpools appear from this score on
    static constexpr double kPopupReadSeconds = 1.2;   // real seconds spent reading a popup
    static constexpr double kPromptReadSeconds = 1.0;  // real seconds spent on the death prompt
    static constexpr int kHomeEveryRuns = 4;           // every 4th run ends with the way home
    // A death whose prompt has not opened after this long, or a menu, countdown or river that
    // has not moved on for this long, is a stuck game (real seconds).
    static constexpr double kPromptLateSeconds = 8.0;
    static constexpr double kIdleLimitSeconds = 60.0;
    // The referee (game seconds): a frog that stands still this long while its lanes are
    // usable, a hop that has not landed this long after it was handled, or a swim that no
    // bubble wall has ended this long after the dive, is a soft-lock. A player presses within
    // a third of a second of landing and a hop lasts about a third of a second.
    static constexpr double kStandStillLimit = 5.0;
    static constexpr double kHopLimit = 2.0;
    static constexpr double kSwimLimit = 240.0;
    // When a skill helps: slow motion once the camera is this close behind the frog (units
    // along z) or the river runs this fast; the jetpack a little earlier, as its lift-off takes
    // a moment and the camera must not catch the frog on the way up. A frog whose hops all land
    // rarely lets the camera nearer than about 7 units, so a player reaches for the skill there.
    static constexpr float kSkillCameraClose = 7.0f;
    static constexpr float kJetpackCameraClose = 8.0f;
    static constexpr float kSkillFastRiver = 3.0f;
    // Real seconds between two presses while shopping, and the most presses one visit takes.
    static constexpr double kShopStepSeconds = 0.5;
    static constexpr int kShopMaxPresses = 80;
    // A person's reactions: never quicker than this, and a press that comes later than the
    // longest is a player who has looked away; that long they may be.
    static constexpr float kReactionFloor = 0.12f;
    static constexpr float kReactionCeiling = 2.5f;
    // A late second tap comes this long after the first: after the 0.15 s window.
    static constexpr float kLateTapMin = 0.2f;
    static constexpr float kLateTapMax = 0.35f;
    // A bubble wall lost from view: from this long into the swim, for this long.
    static constexpr float kLostWallAfterMin = 0.5f, kLostWallAfterMax = 2.0f;
    static constexpr float kLostWallForMin = 3.0f, kLostWallForMax = 8.0f;

  private:
    // A reaction time of this level, in seconds.
    float reaction();
    bool chance(float p);
    void countRevive(const char* kind);
    // At home in the menu: looks in at the store (the fly offers, the gem packs) and leaves.
    // True while it is still at it.
    bool visitStore(MainControl& mc);
    // A press at home (the store, the frog screen) on the button or toggle at `path`, where a
    // finger reaches it; false when it cannot be pressed. Each counts towards kShopMaxPresses.
    bool pressAtHome(const std::string& path);
    void answerLikeAPerson(MainControl& mc);
    void planPress();
    bool chooseLane(MainControl& mc);
    void steerUnderwater();
    // The nearest crocodile about in the water ahead of the frog, or nothing.
    bool nearestCroc(MainControl& mc, eng::Vec3& at) const;
    void liftFingers();
    // Presses the skill button when the frog's skill is ready and would help now.
    bool useSkill(MainControl& mc);
    // Holds the flight over the lane of the pad ahead, a little ahead of the camera.
    void steerFlight(MainControl& mc);
    void dragFingers(float side, float vertical, float w, float h);
    void onDeath(MainControl& mc);
    void answerPrompt(MainControl& mc);
    bool pressMenuPlay(MainControl& mc);
    // A control a player's finger can press now: it takes presses, and nothing lies over it.
    bool pressable(eng::Selectable& control);
    // A card over the game (the welcome gift): read for a moment, then closed at its button, as
    // a player does before anything else. True while one shows.
    bool closeCards(MainControl& mc);
    void endRun(const char* then);
    bool somethingToBuy(MainControl& mc) const;
    void watch(MainControl& mc);
    void referee(MainControl& mc, bool promptShows);
    void reportStuck(MainControl& mc, const char* what);

    eng::Engine& engine_;
    eng::Random random_;
    PlayerSkill skill_;
    const SkillLevel& level_;
    // The casual player's and the novice's own draws (mistakes, the prompt's choices), apart from
    // the expert's, so the expert's game stays as it was.
    eng::Random choices_;
    bool driftSwim_ = false;      // this swim drifts towards a crocodile
    double lostWallFrom_ = -1.0;  // scaled time the bubble wall is lost from view, or < 0
    double lostWallUntil_ = -1.0;
    bool replayedThisDeath_ = false;
    // At home: a look in at the store.
    bool storeDone_ = true;
    bool storeEntered_ = false;
    int storeStep_ = 0;
    int lastFlies_ = -1, lastGems_ = -1;  // the totals last frame, for what was earned
    double pressAt_ = -1.0;               // scaled time of the planned press, or < 0
    int pressLane_ = -1;
    bool pressTwice_ = false;
    double secondPressAt_ = -1.0;
    bool leftDown_ = false;
    bool rightDown_ = false;
    bool wasUnderwater_ = false;
    int hops_ = 0;
    double popupSeenAt_ = -1.0;  // unscaled time the current popup was first seen
    float startZ_ = -1e9f;       // the rig's z when the river first moved
    int doubleTaps_ = 0;
    int dives_ = 0;
    int skills_ = 0;
    int flights_ = 0;
    bool wasFlying_ = false;

    // Deaths and the prompt.
    bool deathSeen_ = false;
    double deathAt_ = -1.0;  // unscaled time of the death now answered
    double actedAt_ = -1.0;  // unscaled time of the last press on the prompt or the menu
    std::string cause_;      // how the frog died last
    // At home: play is pressed from the menu. The autopilot starts there, as a player does: it
    // shops before the first run, then presses play.
    bool homeGoing_ = true;
    double cardSeenAt_ = -1.0;  // unscaled time a card over the game was first seen
    int runNumber_ = 1;
    int runDeaths_ = 0;
    int runRevives_ = 0;
    bool runVideoWatched_ = false;  // a run asks for at most one video for a revive
    bool videoPending_ = false;     // asked for; counted as a revive once watched to its end
    std::uint32_t videoCompletionsBefore_ = 0;
    int runScore_ = 0;  // the best score reached in the run under way
    std::vector<std::string> lines_;
    Report totals_;
    double lastProgressAt_ = 0.0;  // unscaled time the game last moved on
    float lastRigZ_ = 0.0f;
    // Shopping at home.
    bool shopDone_ = false;
    bool shopEntered_ = false;  // the frog screen was opened on this visit
    int shopPresses_ = 0;
    std::string pendingBuy_;        // what the prompt now open offers
    bool boughtThisVisit_ = false;  // a frog was bought on this visit: one a visit

    // The referee's watch over the run under way.
    std::uint64_t seed_ = 0;
    eng::Vec3 lastFrogPos_{0.0f};
    double stillFor_ = 0.0;  // game seconds the frog has stood still with its lanes usable
    int lastTapCount_ = 0;
    bool hopOpen_ = false;  // a handled tap whose hop has not landed yet
    double hopFor_ = 0.0;
    float hopSpotsZ_ = 0.0f;  // the landing spots' z when the hop was handled
    double swimFor_ = 0.0;
    bool runStuck_ = false;  // this run has been reported
    std::vector<std::string> stuckLines_;
    std::vector<std::pair<std::string, int>> deathCauses_;  // in the order first seen
};

}  // namespace lily::app
