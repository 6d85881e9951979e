#include "app/command_line_help.h"

#include <string_view>
#include <vector>

namespace lily::app {

namespace {

// The description column, and the width the text is wrapped to (a terminal's 80 columns).
constexpr std::size_t kDescriptionColumn = 30;
constexpr std::size_t kWidth = 80;

// The value's name: the most specific part of CLI11's type name ("UINT:SEED" -> "SEED").
std::string valueName(const CLI::Option& opt) {
    const std::string type = opt.get_type_name();
    const std::size_t colon = type.rfind(':');
    return colon == std::string::npos ? type : type.substr(colon + 1);
}

// "-h, --help", "    --seed=SEED", "    --write-icon SIZE FILE".
std::string optionNames(const CLI::Option& opt) {
    std::string names;
    for (const std::string& s : opt.get_snames()) {
        names += names.empty() ? "-" : ", -";
        names += s;
    }
    names += names.empty() ? "    " : ", ";
    bool first = true;
    for (const std::string& l : opt.get_lnames()) {
        names += first ? "--" : ", --";
        names += l;
        first = false;
    }
    if (opt.get_items_expected_max() > 0) {
        // One value joins its option with "="; several follow it as words.
        names += opt.get_items_expected_max() > 1 ? " " : "=";
        names += valueName(opt);
    }
    return names;
}

// Appends `text` wrapped at word boundaries, each line after the first indented to the
// description column; `used` is how much of the first line is taken already.
void appendWrapped(std::string& out, std::string_view text, std::size_t used) {
    std::size_t col = used;
    bool lineEmpty = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (word.empty())
            continue;
        if (!lineEmpty && col + 1 + word.size() > kWidth) {
            out += '\n';
            out.append(kDescriptionColumn, ' ');
            col = kDescriptionColumn;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++col;
        }
        out += word;
        col += word.size();
        lineEmpty = false;
    }
    out += '\n';
}

}  // namespace

std::string gnuHelp(const CLI::App& app) {
    std::string out = "Usage: " + app.get_name() + " [OPTION]...\n";
    if (!app.get_description().empty())
        out += app.get_description() + "\n";
    out += "\n";
    for (const CLI::Option* opt : app.get_options()) {
        // An option without a group is hidden from the help.
        if (opt->get_group().empty())
            continue;
        std::string line = "  " + optionNames(*opt);
        if (opt->get_description().empty()) {
            out += line + "\n";
            continue;
        }
        if (line.size() + 2 > kDescriptionColumn) {
            line += '\n';
            line.append(kDescriptionColumn, ' ');
        } else {
            line.append(kDescriptionColumn - line.size(), ' ');
        }
        out += line;
        appendWrapped(out, opt->get_description(), kDescriptionColumn);
    }
    return out;
}

std::string GnuHelpFormatter::make_help(const CLI::App* app, std::string,
                                        CLI::AppFormatMode) const {
    return gnuHelp(*app);
}

}  // namespace lily::app
