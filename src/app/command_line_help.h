// The --help text in the layout GNU programs use: one line per option, the short name first
// where there is one ("-h, --help"), the long-only ones lined up under the long names, the
// value after "=" ("--seed=SEED"), and the description in a column of its own, wrapped. It is
// made from the parser's own list of options, so an option added there is listed here.
#pragma once

#include <CLI/CLI.hpp>  // Required for: CLI::App, CLI::Formatter

#include <string>

namespace lily::app {

// The whole help: the usage line, the program's description, then the options.
std::string gnuHelp(const CLI::App& app);

// Hands gnuHelp to CLI11, so `app.help()` and the --help flag print it.
class GnuHelpFormatter : public CLI::Formatter {
  public:
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override;
};

}  // namespace lily::app
