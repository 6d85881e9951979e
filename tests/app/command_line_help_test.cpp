/*
 * Builds a CLI11 parser, attaches GnuHelpFormatter and compares the complete help text with a
 * literal, so spacing, wrapping and option order are all fixed by the test.
 */
#include "app/command_line_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small parser with one option of each shape the game's command line has.
TEST(GnuHelp, OptionsLaidOutAsGnuProgramsDo) {
    CLI::App app{"Frogs: a test program.", "frogs"};
    app.formatter(std::make_shared<lily::app::GnuHelpFormatter>());
    app.set_help_flag("-h,--help", "Print this help and exit");
    bool flag = false;
    std::string text;
    std::vector<std::string> pair;
    app.add_flag("--quiet", flag, "Log errors only");
    // The validator accepts everything; it is there for its description, SEED, which the help
    // shows as the value's name.
    app.add_option("--seed", text, "Seed")
        ->check(CLI::Validator([](std::string&) { return std::string(); }, "SEED"));
    // Two values follow a space instead of an equals sign. At 28 columns this still leaves two
    // spaces before the descriptions at column 30.
    app.add_option("--write-icon", pair, "Write the icon")->expected(2)->type_name("SIZE FILE");
    // One column longer, so its description moves to the next line.
    app.add_option("--video-seconds", text, "Length of the video")->type_name("S|never");
    app.add_option("--time-url", text,
                   "Time source of the gem packs: an http or https address whose answers carry "
                   "a date header")
        ->type_name("URL");
    // CLI11 hides options whose group is empty.
    app.add_flag("--secret", flag, "Not listed")->group("");
    const std::string want =
        "Usage: frogs [OPTION]...\n"
        "Frogs: a test program.\n"
        "\n"
        "  -h, --help                  Print this help and exit\n"
        "      --quiet                 Log errors only\n"
        "      --seed=SEED             Seed\n"
        "      --write-icon SIZE FILE  Write the icon\n"
        "      --video-seconds=S|never\n"
        "                              Length of the video\n"
        "      --time-url=URL          Time source of the gem packs: an http or https\n"
        "                              address whose answers carry a date header\n";
    EXPECT_EQ(app.help(), want);
}

}  // namespace
