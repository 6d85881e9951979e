#include "app/automation.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "platform/log.h"
#include "platform/ui.h"

namespace lily::app {

namespace {

bool parseInt(std::string_view s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseNumber(std::string_view s, double& out) {
    return eng::FieldTable::parseDouble(s, out).empty();
}

bool isOperator(std::string_view op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=" ||
           op == "contains";
}

}  // namespace

std::vector<std::string> splitWords(std::string_view line, bool& ok) {
    ok = true;
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        std::string w;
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

// ---------------------------------------------------------------- paths

eng::GameObject* PathResolver::object(std::string_view path) const {
    if (engine_.scene() == nullptr || path.empty() || path[0] != '@')
        return nullptr;
    return engine_.scene()->find(path.substr(1));
}

PathResolver::Target PathResolver::field(std::string_view path) {
    Target t;
    eng::Scene* scene = engine_.scene();
    if (scene == nullptr) {
        t.error = "no scene is loaded";
        return t;
    }
    if (scene != tablesScene_) {
        tables_.clear();
        tablesScene_ = scene;
    }
    std::size_t dot = path.find('.');
    if (dot == std::string_view::npos) {
        t.error = "expected Class.field";
        return t;
    }
    std::string_view cls = path.substr(0, dot);
    std::string_view rest = path.substr(dot + 1);
    // "Engine.field": the engine's own counters and settings, listed under no component.
    eng::Component* c = cls == "Engine" ? nullptr : scene->findComponentByType(cls);
    if (c == nullptr && cls != "Engine") {
        t.error = "no instance of " + std::string(cls) + " in scene " + scene->name();
        return t;
    }
    eng::FieldTable* table = nullptr;
    for (auto& [comp, tab] : tables_) {
        if (comp == c)
            table = &tab;
    }
    if (table == nullptr) {
        tables_.emplace_back(c, eng::FieldTable());
        table = &tables_.back().second;
        if (c != nullptr)
            c->describe(*table);
        else
            engine_.describe(*table);
    }
    // field, field[i], field.x
    std::string name(rest);
    std::size_t index = 0;
    bool indexed = false;
    std::size_t br = rest.find('[');
    if (br != std::string_view::npos) {
        std::size_t close = rest.find(']', br);
        long long i = 0;
        if (close == std::string_view::npos || !parseInt(rest.substr(br + 1, close - br - 1), i) ||
            i < 0) {
            t.error = "bad index in " + std::string(path);
            return t;
        }
        name = std::string(rest.substr(0, br)) + std::string(rest.substr(close + 1));
        index = static_cast<std::size_t>(i);
        indexed = true;
    }
    const eng::FieldTable::Entry* e = table->find(name);
    if (e == nullptr) {
        t.error = std::string(cls) + " has no field " + name;
        return t;
    }
    if (e->size) {
        if (!indexed) {
            t.error = std::string(cls) + "." + name + " is an array: give an index";
            return t;
        }
        if (index >= e->size()) {
            t.error = "index " + std::to_string(index) + " out of range for " + std::string(cls) +
                      "." + name + " (size " + std::to_string(e->size()) + ")";
            return t;
        }
    } else if (indexed) {
        t.error = std::string(cls) + "." + name + " is not an array";
        return t;
    }
    t.entry = e;
    t.index = index;
    return t;
}

PathValue PathResolver::objectProperty(std::string_view path, std::string_view* setValue,
                                       std::string* setError) {
    PathValue v;
    static constexpr std::string_view kProps[] = {
        ".activeInHierarchy", ".active",          ".text",
        ".interactable",      ".alpha",           ".isOn",
        ".position.x",        ".position.y",      ".position.z",
        ".localPosition.x",   ".localPosition.y", ".localPosition.z"};
    std::string_view prop;
    for (std::string_view p : kProps) {
        if (path.size() > p.size() && path.substr(path.size() - p.size()) == p) {
            prop = p;
            break;
        }
    }
    if (prop.empty()) {
        v.error = "no property in " + std::string(path);
        return v;
    }
    eng::GameObject* o = object(path.substr(0, path.size() - prop.size()));
    if (o == nullptr) {
        v.error = "no object " + std::string(path.substr(0, path.size() - prop.size()));
        return v;
    }
    auto setNumber = [&](auto apply) {
        double d = 0;
        *setError = eng::FieldTable::parseDouble(*setValue, d);
        if (setError->empty())
            apply(static_cast<float>(d));
    };
    auto setBool = [&](auto apply) {
        bool b = false;
        *setError = eng::FieldTable::parseBool(*setValue, b);
        if (setError->empty())
            apply(b);
    };
    v.found = true;
    if (prop == ".active") {
        if (setValue != nullptr)
            setBool([&](bool b) { o->setActive(b); });
        v.value = eng::FieldTable::boolean(o->activeSelf());
    } else if (prop == ".activeInHierarchy") {
        if (setValue != nullptr)
            *setError = "activeInHierarchy is read-only";
        v.value = eng::FieldTable::boolean(o->activeInHierarchy());
    } else if (prop == ".text") {
        auto* t = o->getComponent<eng::Text>();
        if (t == nullptr)
            return {false, o->path() + " has no text label", {}};
        if (setValue != nullptr)
            t->setText(*setValue);
        v.value = {t->text, false, 0};
    } else if (prop == ".interactable") {
        auto* s = o->getComponent<eng::Selectable>();
        if (s == nullptr)
            return {false, o->path() + " has no button, toggle or slider", {}};
        if (setValue != nullptr)
            setBool([&](bool b) { s->interactable = b; });
        v.value = eng::FieldTable::boolean(s->interactable);
    } else if (prop == ".alpha") {
        auto* g = o->getComponent<eng::CanvasGroup>();
        if (g == nullptr)
            return {false, o->path() + " has no canvas group", {}};
        if (setValue != nullptr)
            setNumber([&](float f) { g->alpha = f; });
        v.value = eng::FieldTable::number(g->alpha);
    } else if (prop == ".isOn") {
        auto* t = o->getComponent<eng::Toggle>();
        if (t == nullptr)
            return {false, o->path() + " has no toggle", {}};
        if (setValue != nullptr)
            setBool([&](bool b) { t->setIsOn(b); });
        v.value = eng::FieldTable::boolean(t->isOn());
    } else {
        bool local = prop.substr(0, 6) == ".local";
        int axis = prop.back() - 'x';
        eng::Vec3 p = local ? o->localPosition() : o->position();
        if (setValue != nullptr) {
            setNumber([&](float f) {
                p[axis] = f;
                if (local) {
                    o->setLocalPosition(p);
                } else {
                    o->setPosition(p);
                }
            });
        }
        v.value = eng::FieldTable::number(static_cast<double>(p[axis]));
    }
    return v;
}

PathValue PathResolver::get(std::string_view path) {
    if (!path.empty() && path[0] == '@')
        return objectProperty(path, nullptr, nullptr);
    Target t = field(path);
    if (t.entry == nullptr)
        return {false, t.error, {}};
    return {true, {}, t.entry->get(t.index)};
}

std::string PathResolver::set(std::string_view path, std::string_view value) {
    if (!path.empty() && path[0] == '@') {
        std::string err;
        PathValue v = objectProperty(path, &value, &err);
        if (!v.found)
            return v.error;
        return err;
    }
    Target t = field(path);
    if (t.entry == nullptr)
        return t.error;
    if (!t.entry->set)
        return std::string(path) + " is read-only";
    return t.entry->set(t.index, value);
}

// ---------------------------------------------------------------- scripts

ScriptRunner::ScriptRunner(eng::Engine& e, std::ostream& out, std::ostream& err)
    : engine_(e), paths_(e), out_(out), err_(err) {}

int ScriptRunner::fail(int line, const std::string& msg, int code) {
    err_ << name_ << ":" << line << ": " << msg << "\n";
    return code;
}

bool ScriptRunner::parse(std::istream& in, std::vector<Command>& out) {
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        bool ok = true;
        std::vector<std::string> w = splitWords(text, ok);
        if (!ok) {
            fail(line, "unterminated quote", 2);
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
            good = argc == 1 && parseInt(w[1], n) && n >= 0;
            why = "usage: frames N";
        } else if (c == "seconds") {
            good = argc == 1 && parseNumber(w[1], d) && d >= 0;
            why = "usage: seconds S";
        } else if (c == "until") {
            // until PATH OP VALUE within N
            good = argc == 5 && isOperator(w[2]) && w[4] == "within" && parseInt(w[5], n) && n > 0;
            why = "usage: until PATH OP VALUE within N";
        } else if (c == "lane") {
            good = argc == 1 && parseInt(w[1], n) && n >= 0 && n <= 2;
            why = "usage: lane 0|1|2";
        } else if (c == "click" || c == "get" || c == "screenshot") {
            good = argc == 1;
            why = "usage: " + c + (c == "screenshot" ? " FILE" : " PATH");
        } else if (c == "touch") {
            double x = 0, y = 0;
            good = argc == 4 && (w[1] == "begin" || w[1] == "move" || w[1] == "end") &&
                   parseInt(w[2], n) && n >= 0 && parseNumber(w[3], x) && parseNumber(w[4], y);
            why = "usage: touch begin|move|end ID X Y";
        } else if (c == "set") {
            good = argc == 2;
            why = "usage: set PATH VALUE";
        } else if (c == "expect") {
            good = argc == 3 && isOperator(w[2]);
            why = "usage: expect PATH OP VALUE (OP: == != < <= > >= contains)";
        } else if (c == "pause" || c == "resume" || c == "quit") {
            good = argc == 0;
            why = "usage: " + c;
        } else {
            good = false;
            why = "unknown command \"" + c + "\"";
        }
        if (!good) {
            fail(line, why, 2);
            return false;
        }
        out.push_back({line, std::move(w)});
    }
    return true;
}

bool ScriptRunner::compare(const eng::FieldValue& seen, std::string_view op,
                           std::string_view want) const {
    if (op == "contains")
        return seen.text.find(want) != std::string::npos;
    double w = 0;
    bool wantNumber = parseNumber(want, w);
    if (!wantNumber && (want == "true" || want == "false")) {
        wantNumber = true;
        w = want == "true" ? 1.0 : 0.0;
    }
    if (seen.numeric && wantNumber) {
        double s = seen.number;
        // Values print with six significant digits; compare floats at that precision so that
        // a printed value can be pasted back into an expectation.
        double tol = 1e-6 * std::max(1.0, std::abs(w));
        if (op == "==")
            return std::abs(s - w) <= tol;
        if (op == "!=")
            return std::abs(s - w) > tol;
        if (op == "<")
            return s < w - tol;
        if (op == "<=")
            return s <= w + tol;
        if (op == ">")
            return s > w + tol;
        if (op == ">=")
            return s >= w - tol;
        return false;
    }
    if (op == "==")
        return seen.text == want;
    if (op == "!=")
        return seen.text != want;
    return false;  // ordering needs numbers
}

int ScriptRunner::execute(const Command& cmd, bool& quit) {
    const auto& w = cmd.words;
    const std::string& c = w[0];
    long long n = 0;
    if (c == "frames") {
        parseInt(w[1], n);
        for (long long i = 0; i < n; ++i) stepFrame();
    } else if (c == "seconds") {
        double s = 0;
        parseNumber(w[1], s);
        double end = engine_.time.time + s - 1e-9;
        while (engine_.time.time < end) stepFrame();
    } else if (c == "until") {
        parseInt(w[5], n);
        for (long long i = 0;; ++i) {
            PathValue v = paths_.get(w[1]);
            if (!v.found)
                return fail(cmd.line, v.error, 2);
            if (compare(v.value, w[2], w[3]))
                break;
            if (i >= n) {
                return fail(cmd.line,
                            "until " + w[1] + " " + w[2] + " " + w[3] + ": still " + v.value.text +
                                " after " + std::to_string(n) + " frames",
                            3);
            }
            stepFrame();
        }
    } else if (c == "lane") {
        parseInt(w[1], n);
        std::string path = "@UI/Controls/Lane" + std::to_string(n);
        eng::GameObject* o = paths_.object(path);
        auto* b = o != nullptr ? o->getComponent<eng::Button>() : nullptr;
        if (b == nullptr)
            return fail(cmd.line, "no lane button " + path.substr(1), 2);
        engine_.queueClick(*b);
    } else if (c == "click") {
        eng::GameObject* o = paths_.object(w[1]);
        if (o == nullptr)
            return fail(cmd.line, "no object " + w[1], 2);
        if (auto* b = o->getComponent<eng::Button>()) {
            engine_.queueClick(*b);
        } else if (auto* t = o->getComponent<eng::Toggle>()) {
            engine_.queueToggle(*t, !t->isOn());
        } else {
            return fail(cmd.line, w[1] + " is neither a button nor a toggle", 2);
        }
    } else if (c == "touch") {
        parseInt(w[2], n);
        double x = 0, y = 0;
        parseNumber(w[3], x);
        parseNumber(w[4], y);
        eng::TouchPhase ph = w[1] == "begin"  ? eng::TouchPhase::Began
                             : w[1] == "move" ? eng::TouchPhase::Moved
                                              : eng::TouchPhase::Ended;
        engine_.input.queueTouch(static_cast<int>(n),
                                 {static_cast<float>(x), static_cast<float>(y)}, ph);
    } else if (c == "get") {
        PathValue v = paths_.get(w[1]);
        if (!v.found)
            return fail(cmd.line, v.error, 2);
        out_ << w[1] << " = " << v.value.text << "\n";
    } else if (c == "set") {
        std::string err = paths_.set(w[1], w[2]);
        if (!err.empty())
            return fail(cmd.line, err, 2);
    } else if (c == "expect") {
        PathValue v = paths_.get(w[1]);
        if (!v.found)
            return fail(cmd.line, v.error, 2);
        if (!compare(v.value, w[2], w[3])) {
            return fail(cmd.line,
                        "expected " + w[1] + " " + w[2] + " " + w[3] + ", saw " + v.value.text, 3);
        }
    } else if (c == "pause") {
        engine_.applicationPause(true);
    } else if (c == "resume") {
        engine_.applicationPause(false);
    } else if (c == "quit") {
        engine_.applicationQuit();
        quit = true;
    } else if (c == "screenshot") {
        if (!screenshot || !screenshot(w[1]))
            return fail(cmd.line, "no window to take a screenshot from", 2);
    }
    return 0;
}

ScriptResult ScriptRunner::run(std::istream& script, const std::string& name) {
    name_ = name;
    std::vector<Command> cmds;
    if (!parse(script, cmds))
        return {2, false};
    for (const Command& c : cmds) {
        bool quit = false;
        int code = execute(c, quit);
        if (code != 0)
            return {code, false};
        if (quit)
            return {0, true};
    }
    return {0, false};
}

}  // namespace lily::app
