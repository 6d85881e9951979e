// The automation language's reader on arbitrary scripts: nothing may crash; what it accepts is
// made of known commands on increasing lines, and a script it refuses names a line of it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_parser.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::set<std::string> kCommands = {
        "frames", "seconds", "until",  "lane",  "click",  "click-through", "get", "screenshot",
        "touch",  "set",     "expect", "pause", "resume", "quit",          "key", "pad"};
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::vector<lily::app::ScriptCommand> commands;
    lily::app::ScriptError error;
    const bool ok = lily::app::parseScript(in, commands, error);
    int lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    int last = 0;
    for (const lily::app::ScriptCommand& c : commands) {
        CHECK(!c.words.empty());
        CHECK(kCommands.count(c.words[0]) == 1);
        CHECK(c.line > last && c.line <= lines);
        last = c.line;
    }
    if (!ok) {
        CHECK(error.line > last && error.line <= lines);
        CHECK(!error.why.empty());
    }
    return 0;
}
