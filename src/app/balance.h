// The balance report: what the autopilot's levels make of the game. It reads the transcripts of
// autoplays (their run lines, summary and paths line), gathers them by level, and writes a table
// (runs, scores, deaths by cause, revives by kind, what the runs earn, how long each frog takes to
// earn) and a chart of the score distributions and the deaths, drawn with the game's own PNG
// writer. It only looks: the prices it measures against are the scene's own.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "content/model_raster.h"

namespace lily::app::balance {

// The causes of death, in the order the report lists them (the autopilot's words).
inline constexpr std::array<const char*, 4> kCauses{"caught by the camera", "fell into the water",
                                                    "bitten on a pad", "eaten underwater"};
// The revives, by what paid for them.
inline constexpr std::array<const char*, 4> kRevives{"reviveFlies", "reviveGems", "reviveVideo",
                                                     "reviveRerir"};

struct Level {
    std::string name;  // expert, casual, novice
    int autoplays = 0;
    double minutes = 0.0;     // game minutes played, all autoplays together
    std::vector<int> scores;  // every run's best score, those cut by the time limit included
    std::vector<bool> cut;    // by run: still under way when the autoplay ended
    int cutRuns = 0;
    std::array<int, kCauses.size()> deaths{};
    int otherDeaths = 0;  // a cause the report does not know
    std::array<int, kRevives.size()> revives{};
    int fliesEarned = 0, gemsEarned = 0;
    int softLocks = 0;
};

// Adds one autoplay's transcript to the level its paths line names (a level seen first is added
// at the end). `minutes` is the game time the autoplay was given. False, with `error` set, when
// the transcript has no summary or no paths line (an autoplay that did not finish).
bool addTranscript(std::vector<Level>& levels, std::istream& transcript, double minutes,
                   std::string& error);

// The quartiles of the scores (linear between the closest ranks): q = 0.25, 0.5, 0.75.
double quantile(std::vector<int> values, double q);

// The table, in Markdown: one column per level.
std::string table(const std::vector<Level>& levels);

// The chart: the run scores of each level (a box from the lower to the upper quartile, the
// median across it, whiskers to the extremes and every run as a dot, a ring for a run the time
// limit cut, on a logarithmic scale), beside the deaths of each level by cause.
content::raster::Image chart(const std::vector<Level>& levels);

}  // namespace lily::app::balance
