// The automation language's reading: a script's text into checked commands, before anything
// runs, so a bad line stops the script with its line number and nothing of it has happened.
// Needs nothing of the engine (the fuzz target reads scripts with it alone).
#pragma once

#include <istream>      // Required for: std::istream
#include <string>       // Required for: std::string
#include <string_view>  // Required for: std::string_view
#include <vector>       // Required for: std::vector

namespace lily::app {

struct ScriptCommand {
    int line = 0;
    std::vector<std::string> words;  // the command, then its arguments
};

struct ScriptError {
    int line = 0;
    std::string why;
};

// Splits a line into words; double quotes group words ("GO" or "3 2 1"); '#' starts a comment.
std::vector<std::string> splitWords(std::string_view line, bool& ok);

// A whole decimal integer, or a whole number.
bool parseScriptInt(std::string_view s, long long& out);
bool parseScriptNumber(std::string_view s, double& out);
// == != < <= > >= contains
bool isScriptOperator(std::string_view op);

// Every line of the script checked against its command's usage; false with the first bad line.
bool parseScript(std::istream& in, std::vector<ScriptCommand>& out, ScriptError& error);

}  // namespace lily::app
