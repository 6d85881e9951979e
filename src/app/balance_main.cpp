// lilyhop_balance: the balance report from autoplay transcripts (tools/balance plays them).
//
//   lilyhop_balance --minutes M --out DIR TRANSCRIPT...
//
// Writes DIR/balance.md (the table) and DIR/balance.png (the chart), and prints the table.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>

#include "app/balance.h"

// A transcript or output failure ends the run with exit 1 and a line on standard error. All
// transcripts are read before anything is written, so a bad one leaves both report files
// untouched.
int main(int argc, char** argv) {
    CLI::App app{"The balance report of Lilyhop's autopilot levels, from autoplay transcripts",
                 "lilyhop_balance"};
    double minutes = 0.0;
    std::string out;
    std::vector<std::string> files;
    // One length holds for the whole call: the same minutes go to addTranscript with each file, so
    // the transcripts must come from autoplays of equal length.
    app.add_option("--minutes", minutes, "Game minutes each autoplay was given")
        ->required()
        ->check(CLI::PositiveNumber);
    app.add_option("--out", out, "Folder for balance.md and balance.png")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("transcripts", files, "What the autoplays printed, one file each")
        ->required()
        ->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);

    std::vector<lily::app::balance::Level> levels;
    for (const std::string& f : files) {
        std::ifstream in(f);
        std::string error;
        if (!lily::app::balance::addTranscript(levels, in, minutes, error)) {
            std::cerr << "lilyhop_balance: " << f << ": " << error << "\n";
            return 1;
        }
    }
    // The levels from the best player down, whatever order the files came in.
    auto rank = [](const lily::app::balance::Level& lv) {
        const std::string order[] = {"expert", "casual", "novice"};
        // The position in the list is the rank: expert 0, casual 1, novice 2. A name not in the
        // list gets the end position, 3, and sorts last.
        return std::find(std::begin(order), std::end(order), lv.name) - std::begin(order);
    };
    // Stable, so levels of equal rank, such as two unknown names at 3, keep the order they were
    // added in.
    std::stable_sort(levels.begin(), levels.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    const std::string table = lily::app::balance::table(levels);
    std::ofstream md(out + "/balance.md");
    md << table;
    if (!md) {
        std::cerr << "lilyhop_balance: cannot write " << out << "/balance.md\n";
        return 1;
    }
    const lily::content::raster::Image img = lily::app::balance::chart(levels);
    if (!lily::content::raster::writePng(out + "/balance.png", {&img, 1})) {
        std::cerr << "lilyhop_balance: cannot write " << out << "/balance.png\n";
        return 1;
    }
    // Printed last, so a run that stops on an error above puts no table on standard output.
    std::cout << table;
    return 0;
}
