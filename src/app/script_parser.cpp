/*
 * Turns script text into a list of commands, one line at a time, and stops at the first line that
 * fails. Each line is split into words, the first word picks a rule for the argument count and
 * values, and a line that passes is appended with its line number. Numbers are parsed only to
 * check them: the stored command keeps its words as text.
 */
#include "app/script_parser.h"

#include "platform/input_bindings.h"

#include <charconv>  // Required for: std::from_chars

#include "platform/fields.h"

namespace lily::app {

bool parseScriptInt(std::string_view s, long long& out) {
    // On "12x" the parse succeeds and leaves 12 in out, but stops at the x, so the end-pointer
    // test is what rejects it. Empty text and values too big for long long fail through the error
    // code.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseScriptNumber(std::string_view s, double& out) {
    return eng::FieldTable::parseDouble(s, out).empty();
}

bool isScriptOperator(std::string_view op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=" ||
           op == "contains";
}

std::vector<std::string> splitWords(std::string_view line, bool& ok) {
    ok = true;
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // A carriage return counts as a blank because getline leaves it on lines that end in CRLF.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        std::string w;
        // Quotes and # are special only where a word starts: a#b stays one word, and "a"b gives
        // two, a and b. An empty pair of quotes gives an empty word, which still counts as an
        // argument.
        if (c == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                ok = false;
                return words;
            }
            w.assign(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w.push_back(line[i++]);
        }
        words.push_back(std::move(w));
    }
    return words;
}

bool parseScript(std::istream& in, std::vector<ScriptCommand>& out, ScriptError& error) {
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        // Blank and comment lines are counted too, so reported numbers match the script's own
        // lines.
        ++line;
        bool ok = true;
        std::vector<std::string> w = splitWords(text, ok);
        if (!ok) {
            error = {line, "unterminated quote"};
            return false;
        }
        if (w.empty())
            continue;
        const std::string& c = w[0];
        auto argc = w.size() - 1;
        long long n = 0;
        double d = 0;
        bool good = true;
        std::string why;
        if (c == "frames") {
            // The argc test comes first in these chains because it guards the w[] indexes after
            // it.
            good = argc == 1 && parseScriptInt(w[1], n) && n >= 0;
            why = "usage: frames N";
        } else if (c == "seconds") {
            good = argc == 1 && parseScriptNumber(w[1], d) && d >= 0;
            why = "usage: seconds S";
        } else if (c == "until") {
            // until PATH OP VALUE within N
            good = argc == 5 && isScriptOperator(w[2]) && w[4] == "within" &&
                   parseScriptInt(w[5], n) && n > 0;
            why = "usage: until PATH OP VALUE within N";
        } else if (c == "lane") {
            good = argc == 1 && parseScriptInt(w[1], n) && n >= 0 && n <= 2;
            why = "usage: lane 0|1|2";
        } else if (c == "key" || c == "pad") {
            eng::Key key = eng::Key::None;
            eng::PadButton pad = eng::PadButton::None;
            good = argc == 1 &&
                   (w[1] == "Escape" || w[1] == "Back" ||
                    (c == "key" ? eng::keyFromName(w[1], key) && key != eng::Key::None
                                : eng::padFromName(w[1], pad) && pad != eng::PadButton::None));
            why = c == "key" ? "usage: key NAME (Left, A, Digit1, Space, Enter, Escape, ...)"
                             : "usage: pad NAME (DpadLeft, A, LeftShoulder, Start, Back, ...)";
        } else if (c == "click" || c == "click-through" || c == "get" || c == "screenshot") {
            good = argc == 1;
            why = "usage: " + c + (c == "screenshot" ? " FILE" : " PATH");
        } else if (c == "touch") {
            double x = 0, y = 0;
            good = argc == 4 && (w[1] == "begin" || w[1] == "move" || w[1] == "end") &&
                   parseScriptInt(w[2], n) && n >= 0 && parseScriptNumber(w[3], x) &&
                   parseScriptNumber(w[4], y);
            why = "usage: touch begin|move|end ID X Y";
        } else if (c == "set") {
            good = argc == 2;
            why = "usage: set PATH VALUE";
        } else if (c == "expect") {
            good = argc == 3 && isScriptOperator(w[2]);
            why = "usage: expect PATH OP VALUE (OP: == != < <= > >= contains)";
        } else if (c == "pause" || c == "resume" || c == "quit") {
            good = argc == 0;
            why = "usage: " + c;
        } else {
            good = false;
            why = "unknown command \"" + c + "\"";
        }
        if (!good) {
            error = {line, why};
            return false;
        }
        // c refers into w, so the move has to come after its last use. Commands from earlier lines
        // stay in out if a later line fails.
        out.push_back({line, std::move(w)});
    }
    return true;
}

}  // namespace lily::app
