/*
 * Sums autoplay transcripts by player level and turns the sums into a Markdown table and a drawn
 * chart. addTranscript reads the run, summary and paths lines of one transcript and adds them to
 * the Level they name, so it has to run for each transcript before table or chart, which only read
 * the levels. The levels stay in the order they were first met, which fixes the columns of the
 * table and the places and colours in the chart. Causes and revives are matched by their index in
 * kCauses and kRevives throughout. The chart is painted on a Canvas whose shapes and letters all
 * end up as clipped rectangles.
 */
#include "app/balance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>

#include "content/store_content.h"
#include "shared/frogs.h"

// The chart's captions: a small font of quads, no font file needed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace lily::app::balance {

namespace {

// True only when the whole text is one integer: empty text and "12x" both fail. After "12x" out
// already holds 12, so callers use it only when the result is true.
bool number(std::string_view text, int& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The value of `key=` in a line of space-separated pairs, up to the next space.
std::string_view field(std::string_view line, std::string_view key) {
    std::size_t at = 0;
    for (;;) {
        at = line.find(key, at);
        if (at == std::string_view::npos)
            return {};
        // A match counts only as a whole key: it starts the line or follows a space, and '=' comes
        // right after it. So "gems" passes over "gemsEarned=5" and the search goes on behind it.
        const bool starts = at == 0 || line[at - 1] == ' ';
        at += key.size();
        if (starts && at < line.size() && line[at] == '=') {
            const std::size_t from = at + 1;
            // Without a further space find gives npos, and substr cuts the huge length down to the
            // rest of the line, so the last pair needs no special case.
            return line.substr(from, line.find(' ', from) - from);
        }
    }
}

// A quoted value, `key="..."`.
std::string_view quoted(std::string_view line, std::string_view key) {
    // The space in front keeps the key from matching the tail of a longer one; it also means a key
    // at the very start of the line is not found.
    const std::string k = " " + std::string(key) + "=\"";
    const std::size_t at = line.find(k);
    if (at == std::string_view::npos)
        return {};
    const std::size_t from = at + k.size();
    const std::size_t to = line.find('"', from);
    return to == std::string_view::npos ? std::string_view{} : line.substr(from, to - from);
}

}  // namespace

// Everything is read into locals first, and levels is touched only after the last check, so a
// transcript that fails leaves the sums as they were and gives its reason in error. The game
// minutes come from the caller and are added as given. If a transcript holds several summary or
// paths lines, the last of each counts.
bool addTranscript(std::vector<Level>& levels, std::istream& transcript, double minutes,
                   std::string& error) {
    std::vector<int> scores;
    std::vector<bool> cutFlags;
    int cut = 0;
    std::string summary, paths;
    for (std::string line; std::getline(transcript, line);) {
        const std::string_view l(line);
        if (l.starts_with("run ") && l.find(": score=") != std::string_view::npos) {
            int score = 0;
            if (!number(field(l, "score"), score)) {
                error = "a run line without a score: " + line;
                return false;
            }
            // scores and cutFlags grow together, one entry a run, so the same index means the same
            // run in both.
            scores.push_back(score);
            cutFlags.push_back(l.find("(under way)") != std::string_view::npos);
            cut += cutFlags.back() ? 1 : 0;
        } else if (l.starts_with("autoplay: ")) {
            summary = line;
        } else if (l.starts_with("autoplay paths: ")) {
            paths = line;
        }
    }
    if (summary.empty() || paths.empty()) {
        error = summary.empty() ? "no summary line (autoplay: ...)"
                                : "no paths line (autoplay paths: ...)";
        return false;
    }
    const std::string name(field(paths, "skill"));
    if (name.empty()) {
        error = "the paths line names no level: " + paths;
        return false;
    }
    // A level seen before is added to; a new name goes to the end, which keeps the order of the
    // earlier ones.
    auto it = std::find_if(levels.begin(), levels.end(),
                           [&](const Level& lv) { return lv.name == name; });
    if (it == levels.end()) {
        levels.push_back(Level{});
        levels.back().name = name;
        it = levels.end() - 1;
    }
    Level& lv = *it;
    ++lv.autoplays;
    lv.minutes += minutes;
    // Both lists are appended in step, as drawScores looks up a run's cut flag by the index of its
    // score.
    lv.scores.insert(lv.scores.end(), scores.begin(), scores.end());
    lv.cut.insert(lv.cut.end(), cutFlags.begin(), cutFlags.end());
    lv.cutRuns += cut;
    // One scratch number serves all the counts below. It is added only after a successful parse,
    // so a missing field adds nothing instead of the previous value.
    int n = 0;
    if (number(field(summary, "softLocks"), n))
        lv.softLocks += n;
    // "caught by the camera=3, fell into the water=1"
    std::string_view causes = quoted(summary, "deathsByCause");
    while (!causes.empty()) {
        const std::size_t end = causes.find(", ");
        const std::string_view one = causes.substr(0, end);
        // The rest is moved on before the entry is checked, so the continue below skips a
        // malformed entry and cannot loop on it. With the example above, the first pass takes
        // "caught by the camera=3" and leaves "fell into the water=1"; the second finds no ", "
        // and empties the rest.
        causes = end == std::string_view::npos ? std::string_view{} : causes.substr(end + 2);
        const std::size_t eq = one.rfind('=');
        if (eq == std::string_view::npos || !number(one.substr(eq + 1), n))
            continue;
        const std::string_view cause = one.substr(0, eq);
        const auto known = std::find(kCauses.begin(), kCauses.end(), cause);
        if (known == kCauses.end()) {
            // A cause that kCauses does not list still counts in the deaths per hour, but has no
            // row or bar of its own.
            lv.otherDeaths += n;
        } else {
            lv.deaths[static_cast<std::size_t>(known - kCauses.begin())] += n;
        }
    }
    // The entries of kRevives are themselves the keys looked up in the paths line, so renaming one
    // there means renaming it in the autoplay's output too.
    for (std::size_t i = 0; i < kRevives.size(); ++i) {
        if (number(field(paths, kRevives[i]), n))
            lv.revives[i] += n;
    }
    if (number(field(paths, "fliesEarned"), n))
        lv.fliesEarned += n;
    if (number(field(paths, "gemsEarned"), n))
        lv.gemsEarned += n;
    return true;
}

// Interpolates between the two nearest sorted values; q runs from 0 to 1. For {10, 20, 40} and q =
// 0.25 the position is 0.5, halfway from 10 to 20, so 15. The list is taken by value because
// sorting the caller's scores would part them from their cut flags.
double quantile(std::vector<int> values, double q) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const double pos = q * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(pos));
    // At q = 1, or with a single value, lo is already the last index, so hi has to stop there too.
    const std::size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (pos - static_cast<double>(lo)) * (values[hi] - values[lo]);
}

namespace {

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// 1500 as "1,500".
std::string thousands(long long v) {
    std::string digits = std::to_string(v);
    // Works from the right, so an insertion does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. Stopping above 0 keeps a comma from the front of
    // 100000.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

}  // namespace

std::string table(const std::vector<Level>& levels) {
    std::ostringstream out;
    out << "| |";
    for (const Level& lv : levels) out << " " << lv.name << " |";
    out << "\n|---|";
    // "---:" aligns a level's column to the right, so the digits line up.
    for (std::size_t i = 0; i < levels.size(); ++i) out << "---:|";
    out << "\n";
    // Writes one line of the table: cell turns a level into its text and is called for the levels
    // in the same order as the heading.
    auto row = [&](const std::string& what, auto cell) {
        out << "| " << what << " |";
        for (const Level& lv : levels) out << " " << cell(lv) << " |";
        out << "\n";
    };
    row("autoplays, game minutes in all",
        [](const Level& lv) { return std::to_string(lv.autoplays) + ", " + fixed(lv.minutes, 0); });
    row("runs (still under way at the end)", [](const Level& lv) {
        return std::to_string(lv.scores.size()) + " (" + std::to_string(lv.cutRuns) + ")";
    });
    row("run score: lower quartile, median, upper quartile", [](const Level& lv) {
        return fixed(quantile(lv.scores, 0.25), 0) + ", " + fixed(quantile(lv.scores, 0.5), 0) +
               ", " + fixed(quantile(lv.scores, 0.75), 0);
    });
    row("best run", [](const Level& lv) {
        return std::to_string(
            lv.scores.empty() ? 0 : *std::max_element(lv.scores.begin(), lv.scores.end()));
    });
    row("deaths per hour", [](const Level& lv) {
        int all = lv.otherDeaths;
        for (int d : lv.deaths) all += d;
        // 12 deaths in 90 minutes make 12 * 60 / 90 = 8.0 an hour; without any minutes there is no
        // rate, so a dash stands in for the division.
        return lv.minutes > 0.0 ? fixed(all * 60.0 / lv.minutes, 1) : std::string("-");
    });
    for (std::size_t c = 0; c < kCauses.size(); ++c) {
        row(std::string("deaths: ") + kCauses[c],
            [c](const Level& lv) { return std::to_string(lv.deaths[c]); });
    }
    // Labels matched to kRevives by index: keep both in the same order and of the same length.
    const char* kReviveNames[] = {"flies", "gems", "video", "Rerir's"};
    for (std::size_t r = 0; r < kRevives.size(); ++r) {
        row(std::string("revives: ") + kReviveNames[r],
            [r](const Level& lv) { return std::to_string(lv.revives[r]); });
    }
    auto perMinute = [](int n, const Level& lv) { return lv.minutes > 0.0 ? n / lv.minutes : 0.0; };
    row("flies earned per minute",
        [&](const Level& lv) { return fixed(perMinute(lv.fliesEarned, lv), 1); });
    row("gems earned per minute",
        [&](const Level& lv) { return fixed(perMinute(lv.gemsEarned, lv), 2); });
    // Starts at 1, so the first entry of the price list gets no row. The same index picks the
    // price and the name.
    for (std::size_t f = 1; f < content::kFrogsCost.size(); ++f) {
        const std::int32_t price = content::kFrogsCost[f];
        row(std::string("minutes of play to earn ") + kFrogNames[f] + " (" + thousands(price) +
                " flies)",
            [&](const Level& lv) {
                // A price of 1500 flies at 12.5 a minute gives 120 minutes. A rate of zero, which
                // perMinute also returns for a level without minutes, reads "never" instead of
                // dividing by it.
                const double rate = perMinute(lv.fliesEarned, lv);
                return rate > 0.0 ? fixed(price / rate, 0) : std::string("never");
            });
    }
    row("soft-locks", [](const Level& lv) { return std::to_string(lv.softLocks); });
    return out.str();
}

namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kWhite{255, 255, 255}, kInk{40, 40, 48}, kGrid{225, 228, 232};
// The causes' colours, told apart by lightness as well as hue.
constexpr std::array<Rgb, kCauses.size()> kCauseColours{Rgb{214, 96, 77}, Rgb{67, 147, 195},
                                                        Rgb{120, 170, 60}, Rgb{40, 60, 120}};
constexpr std::array<Rgb, 3> kLevelColours{Rgb{46, 125, 50}, Rgb{239, 160, 40}, Rgb{190, 60, 60}};

// An RGB picture of three bytes a pixel, row by row from the top, white at first. y grows
// downwards, so a higher value in a plot has a smaller y.
class Canvas {
  public:
    Canvas(int w, int h) {
        img_.width = w;
        img_.height = h;
        img_.rgb.assign(static_cast<std::size_t>(w * h * 3), 255);
    }
    // Fills x0 to x1 and y0 to y1, the far edges not included. Clipping to the picture lets
    // callers draw past its border, and a rectangle with no width or height paints nothing.
    void fill(int x0, int y0, int x1, int y1, Rgb c) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, img_.width);
        y1 = std::min(y1, img_.height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const auto i = static_cast<std::size_t>((y * img_.width + x) * 3);
                std::copy(c.begin(), c.end(), img_.rgb.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    void dot(int cx, int cy, int r, Rgb c) {
        for (int y = -r; y <= r; ++y) {
            for (int x = -r; x <= r; ++x) {
                // Pixel by pixel through fill, so a dot at the border is clipped as well. A radius
                // of 2 paints 13 pixels.
                if (x * x + y * y <= r * r)
                    fill(cx + x, cy + y, cx + x + 1, cy + y + 1, c);
            }
        }
    }
    // Text at (x, y), its top left corner, `scale` pixels to the font's unit.
    void text(int x, int y, const std::string& s, int scale, Rgb c) {
        // A glyph of the font is at most ten quads of 64 bytes (& is); room for sixteen.
        std::vector<char> quads(s.size() * 16 * 64 + 64);
        // The font's zero is slashed, and reads as a 6 at this size; its O is the same shape
        // without the slash.
        std::string copy = s;
        std::replace(copy.begin(), copy.end(), '0', 'O');
        unsigned char colour[4] = {0, 0, 0, 255};
        const int n = stb_easy_font_print(0.0f, 0.0f, copy.data(), colour, quads.data(),
                                          static_cast<int>(quads.size()));
        for (int q = 0; q < n; ++q) {
            // Four vertices of 16 bytes: x, y, z as floats, then the colour.
            float v[4][2];
            for (int k = 0; k < 4; ++k) {
                // Copies just x and y, the first 8 of the vertex's 16 bytes; memcpy avoids reading
                // floats through a pointer into a char buffer.
                std::memcpy(v[k], quads.data() + (q * 4 + k) * 16, sizeof v[k]);
            }
            const float minX = std::min({v[0][0], v[1][0], v[2][0], v[3][0]});
            const float maxX = std::max({v[0][0], v[1][0], v[2][0], v[3][0]});
            const float minY = std::min({v[0][1], v[1][1], v[2][1], v[3][1]});
            const float maxY = std::max({v[0][1], v[1][1], v[2][1], v[3][1]});
            // Edges are rounded, not widths, so two quads that share an edge in the font meet on
            // the same pixel without a gap.
            auto at = [scale](float f) { return static_cast<int>(std::lround(f * scale)); };
            fill(x + at(minX), y + at(minY), x + at(maxX), y + at(maxY), c);
        }
    }
    static int textWidth(const std::string& s, int scale) {
        std::string copy = s;
        return stb_easy_font_width(copy.data()) * scale;
    }
    // Moves the pixels out, so it has to be the last call on a canvas.
    content::raster::Image take() { return std::move(img_); }

  private:
    content::raster::Image img_;
};

constexpr int kWidth = 1400, kHeight = 780;
// The 120 pixels below kBottom hold the level names, the run counts and the legend.
constexpr int kTop = 90, kBottom = 660;  // the plots' vertical extent
constexpr int kTextScale = 2;

// Levels beyond the last colour share it, so a fourth level can be drawn without reading past the
// array.
Rgb levelColour(std::size_t i) {
    return kLevelColours[std::min(i, kLevelColours.size() - 1)];
}

// The run scores, a box per level on a log scale, in [x0, x1).
void drawScores(Canvas& c, const std::vector<Level>& levels, int x0, int x1) {
    c.text(x0, 30, "Run scores by level (log scale; every run a dot)", kTextScale, kInk);
    c.text(x0, 56, "a ring: a run the time limit ended", kTextScale, kInk);
    int best = 1;
    for (const Level& lv : levels) {
        for (int s : lv.scores) best = std::max(best, s);
    }
    // Whole powers of ten, enough to reach above the best run: 850 gives 3 decades and a top line
    // of 1,000. Adding 1 makes a best of exactly 100 take 3 as well, so its dot does not sit on
    // the top edge.
    const int decades = std::max(1, static_cast<int>(std::ceil(std::log10(best + 1.0))));
    const int left = x0 + 80;
    auto yOf = [&](double score) {
        // Scores of 0 and 1 both sit on the base line, as the logarithm of 0 does not exist. With
        // 2 decades a score of 10 is halfway up: 660 - 285 = 375.
        const double t = std::log10(std::max(score, 1.0)) / decades;
        return kBottom - static_cast<int>(t * (kBottom - kTop));
    };
    for (int d = 0; d <= decades; ++d) {
        const int y = yOf(std::pow(10.0, d));
        c.fill(left, y, x1, y + 1, kGrid);
        const std::string label = thousands(static_cast<long long>(std::pow(10.0, d)));
        c.text(left - 10 - Canvas::textWidth(label, kTextScale), y - 7, label, kTextScale, kInk);
    }
    c.fill(left, kTop, left + 2, kBottom, kInk);
    c.fill(left, kBottom, x1, kBottom + 2, kInk);
    // The max keeps an empty list of levels from dividing by zero; the axes are then drawn alone.
    const int slot = (x1 - left) / std::max<int>(1, static_cast<int>(levels.size()));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& lv = levels[i];
        const int cx = left + slot * static_cast<int>(i) + slot / 2;
        const Rgb col = levelColour(i);
        c.text(cx - Canvas::textWidth(lv.name, kTextScale) / 2, kBottom + 14, lv.name, kTextScale,
               kInk);
        const std::string runs = std::to_string(lv.scores.size()) + " runs";
        c.text(cx - Canvas::textWidth(runs, kTextScale) / 2, kBottom + 40, runs, kTextScale, kInk);
        // Comes after the name and "0 runs", so a level without runs keeps its place, while the
        // extremes below are taken only from a list that has some.
        if (lv.scores.empty())
            continue;
        const auto [lo, hi] = std::minmax_element(lv.scores.begin(), lv.scores.end());
        const int half = slot / 5;
        // Painted first: the box then covers its middle and the median line goes on top of both.
        c.fill(cx - 1, yOf(*hi), cx + 2, yOf(*lo), kInk);  // the whisker
        const int q1 = yOf(quantile(lv.scores, 0.25)), q3 = yOf(quantile(lv.scores, 0.75));
        // The extra pixel keeps the box visible when both quartiles fall on the same height.
        c.fill(cx - half, q3, cx + half, q1 + 1, col);
        const int med = yOf(quantile(lv.scores, 0.5));
        c.fill(cx - half - 6, med - 2, cx + half + 6, med + 2, kInk);
        // Every run, spread sideways by its place in the list (no randomness in a report).
        for (std::size_t k = 0; k < lv.scores.size(); ++k) {
            // 37 and 61 share no factor, so 61 runs in a row get 61 different values of dx, from
            // -30 to 30, and neighbours land well apart: runs 0, 1 and 2 get -30, 7 and -17.
            // Halving keeps the dots within 15 pixels of their centre, beside the box.
            const int dx = static_cast<int>((k * 37) % 61) - 30;
            const int x = cx + half + 24 + dx / 2, y = yOf(lv.scores[k]);
            c.dot(x, y, 4, kInk);
            // The smaller white dot leaves a ring of the black one.
            if (k < lv.cut.size() && lv.cut[k])
                c.dot(x, y, 2, kWhite);
        }
    }
}

// The deaths of each level by cause, side by side, in [x0, x1).
void drawDeaths(Canvas& c, const std::vector<Level>& levels, int x0, int x1) {
    c.text(x0, 30, "Deaths by cause (revived or not)", kTextScale, kInk);
    // Starts at 1, so that levels without deaths do not lead to the logarithm of 0 or a division
    // by 0.
    int most = 1;
    for (const Level& lv : levels) {
        for (int d : lv.deaths) most = std::max(most, d);
    }
    // A step of 1, 2 or 5 times a power of ten, for about five lines.
    double step = std::pow(10.0, std::floor(std::log10(most / 5.0 + 1e-9)));
    // For 23 deaths the step begins at 1; 23 and 11.5 lines are too many, 5 gives 4.6, so the step
    // is 5. The factor 10 always fits, so the loop ends with a step chosen.
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (most / (step * m) <= 6.0) {
            step *= m;
            break;
        }
    }
    // Rounded up to a whole number of steps, so the tallest bar stays below the top line: 23 with
    // a step of 5 gives 25.
    const double top = std::ceil(most / step) * step;
    const int left = x0 + 70;
    auto yOf = [&](double v) { return kBottom - static_cast<int>(v / top * (kBottom - kTop)); };
    // The small slack keeps the top line when repeated adding has rounded v slightly above top.
    for (double v = 0.0; v <= top + 1e-9; v += step) {
        const int y = yOf(v);
        c.fill(left, y, x1, y + 1, kGrid);
        const std::string label = thousands(std::llround(v));
        c.text(left - 10 - Canvas::textWidth(label, kTextScale), y - 7, label, kTextScale, kInk);
    }
    c.fill(left, kTop, left + 2, kBottom, kInk);
    c.fill(left, kBottom, x1, kBottom + 2, kInk);
    const int slot = (x1 - left) / std::max<int>(1, static_cast<int>(levels.size()));
    // Two bar widths more than there are causes, for a margin of one at either side of the group.
    // Three levels and four causes give slots of 196 pixels and bars of 32, of which 4 are the gap
    // to the next.
    const int bar = slot / static_cast<int>(kCauses.size() + 2);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int sx = left + slot * static_cast<int>(i);
        for (std::size_t k = 0; k < kCauses.size(); ++k) {
            const int bx = sx + bar * static_cast<int>(k + 1);
            const int y = yOf(levels[i].deaths[k]);
            // A count of 0 puts y at kBottom, so no bar is painted and just the number 0 stands
            // there.
            c.fill(bx, y, bx + bar - 4, kBottom, kCauseColours[k]);
            const std::string n = std::to_string(levels[i].deaths[k]);
            c.text(bx + (bar - 4 - Canvas::textWidth(n, kTextScale)) / 2, y - 20, n, kTextScale,
                   kInk);
        }
        const std::string& name = levels[i].name;
        c.text(sx + slot / 2 - Canvas::textWidth(name, kTextScale) / 2, kBottom + 14, name,
               kTextScale, kInk);
    }
    // The legend, under the plot, two causes a line.
    for (std::size_t k = 0; k < kCauses.size(); ++k) {
        // The remainder picks the column and the quotient the line: cause 3 goes to the right
        // column of the second line.
        const int lx = left + static_cast<int>(k % 2) * (x1 - left) / 2;
        const int ly = kBottom + 46 + static_cast<int>(k / 2) * 28;
        c.fill(lx, ly, lx + 18, ly + 18, kCauseColours[k]);
        c.text(lx + 26, ly + 2, kCauses[k], kTextScale, kInk);
    }
}

}  // namespace

// The two plots share the picture side by side, 20 to 670 and 710 to 1370, with the same top and
// bottom, so their base lines agree.
content::raster::Image chart(const std::vector<Level>& levels) {
    Canvas c(kWidth, kHeight);
    c.fill(0, 0, kWidth, kHeight, kWhite);
    drawScores(c, levels, 20, kWidth / 2 - 30);
    drawDeaths(c, levels, kWidth / 2 + 10, kWidth - 30);
    return c.take();
}

}  // namespace lily::app::balance
