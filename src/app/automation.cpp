/*
 * Runs a text script against the engine: the script is parsed into commands, which run in order
 * and drive frames, queue input, and read, write or check values. Values are reached by path. A
 * path is first sorted into object property or component field, then resolved in the current
 * scene, with field tables cached until the scene changes. A failing command prints its script
 * name and line and hands back an exit code that ends the run. Frames go through one stepping
 * function, so a stop request is noticed after any of them.
 */
#include "app/automation.h"

#include "flow/pause_menu.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "platform/log.h"
#include "platform/ui.h"
#include "shared/control_bindings.h"

namespace lily::app {

namespace {

bool parseInt(std::string_view s, long long& out) {
    return parseScriptInt(s, out);
}

bool parseNumber(std::string_view s, double& out) {
    return parseScriptNumber(s, out);
}

}  // namespace

// ---------------------------------------------------------------- paths

eng::GameObject* PathResolver::object(std::string_view path) const {
    // Without a loaded scene, or without the leading '@', the answer is nullptr rather than an
    // error text; callers word the message themselves. The '@' is cut off before the search, so
    // "@UI/Score" looks up "UI/Score".
    if (engine_.scene() == nullptr || path.empty() || path[0] != '@')
        return nullptr;
    return engine_.scene()->find(path.substr(1));
}

namespace {

// "Type" or "Type[n]": the name and the instance index (0 without brackets); false when the
// brackets do not hold a whole number.
bool splitIndexed(std::string_view selector, std::string_view& name, std::size_t& index) {
    // "Mover[2]" has its bracket at 5 and a size of 8, so the number is the 8 - 5 - 2 = 1
    // character after the bracket, "2".
    index = 0;
    std::size_t br = selector.find('[');
    if (br == std::string_view::npos) {
        name = selector;
        return !name.empty();
    }
    long long i = 0;
    // The test for the closing bracket must come first: it rules out a selector ending in '[', for
    // which the length size - br - 2 would wrap around.
    if (selector.back() != ']' || !parseInt(selector.substr(br + 1, selector.size() - br - 2), i) ||
        i < 0)
        return false;
    name = selector.substr(0, br);
    index = static_cast<std::size_t>(i);
    // A selector such as "[3]" has a valid index but no type name, and is refused here.
    return !name.empty();
}

// "isInvoking(Name)" -> "Name" when `rest` is a call of `what`.
bool callArgument(std::string_view rest, std::string_view what, std::string_view& arg) {
    // The length test comes first because it makes the index of the opening bracket valid. For
    // "isInvoking(Spawn)" the name is 10 long and the whole 17, so the argument is the 17 - 10 - 2
    // = 5 characters from position 11, "Spawn".
    if (rest.size() < what.size() + 2 || rest.substr(0, what.size()) != what ||
        rest[what.size()] != '(' || rest.back() != ')')
        return false;
    arg = rest.substr(what.size() + 1, rest.size() - what.size() - 2);
    return true;
}

}  // namespace

bool PathResolver::readsAsNumber(const eng::FieldValue& v, double& out) {
    // A value already held as a number is taken as it is; only other values have their text
    // parsed, and empty text is no number.
    if (v.numeric) {
        out = v.number;
        return true;
    }
    return !v.text.empty() && parseNumber(v.text, out);
}

// The fields of a component, or with no component the engine's own counters and settings.
eng::FieldTable& PathResolver::tableOf(eng::Component* c) {
    // Tables are built on first use and found again by component address. The reference returned
    // lasts only until another table is added, since the vector may then move its elements, so a
    // lookup must be finished before the next one starts.
    for (auto& [comp, tab] : tables_) {
        if (comp == c)
            return tab;
    }
    // The nullptr key stands for the engine's own table, which shares this cache and is also
    // rebuilt after a scene change.
    tables_.emplace_back(c, eng::FieldTable());
    if (c != nullptr) {
        c->describe(tables_.back().second);
    } else {
        engine_.describe(tables_.back().second);
    }
    return tables_.back().second;
}

PathResolver::Target PathResolver::componentField(eng::Component& c, const std::string& who,
                                                  std::string_view rest, std::string_view path) {
    Target t;
    // Pending delayed calls and running routines of a behaviour, by their names.
    std::string_view arg;
    // The two call forms are tried before the field table, because they ask about state that the
    // driver works out and not about a listed field.
    const bool invoking = callArgument(rest, "isInvoking", arg);
    if (invoking || callArgument(rest, "isRoutineRunning", arg)) {
        auto* b = dynamic_cast<eng::Behaviour*>(&c);
        if (b == nullptr) {
            // A name the behaviour does not know is an error and not "false", so a misspelt name
            // in a script cannot pass for a call that is merely not pending.
            t.error = who + " is not a behaviour";
        } else if (invoking ? !b->hasCall(arg) : b->findRoutine(arg) < 0) {
            t.error =
                who + " has no " + (invoking ? "delayed call " : "routine ") + std::string(arg);
        } else {
            // A computed target carries its value and leaves entry null. get and set must
            // therefore look at this flag before they take a null entry for a failure.
            t.computed = true;
            t.value =
                eng::FieldTable::boolean(invoking ? b->isInvoking(arg) : b->isRoutineRunning(arg));
        }
        return t;
    }
    return tableField(tableOf(&c), who, rest, path);
}

PathResolver::Target PathResolver::tableField(eng::FieldTable& table, const std::string& who,
                                              std::string_view rest, std::string_view path) {
    Target t;
    // field, field[i], field.x
    std::string name(rest);
    std::size_t index = 0;
    bool indexed = false;
    // The index is cut out of the middle of the name: "slots[2].x" gives index 2 and the name
    // "slots.x", which is how the table must list that part. Only the first pair of brackets is
    // read; a second pair would stay in the name and be looked up with it.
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
    const eng::FieldTable::Entry* e = table.find(name);
    if (e == nullptr) {
        t.error = who + " has no field " + name;
        return t;
    }
    // An entry with a size function is an array. The size is asked for at each lookup, so the
    // index is checked against the present length: with size 3, indexes 0 to 2 pass and 3 is
    // refused.
    if (e->size) {
        if (!indexed) {
            t.error = who + "." + name + " is an array: give an index";
            return t;
        }
        if (index >= e->size()) {
            t.error = "index " + std::to_string(index) + " out of range for " + who + "." + name +
                      " (size " + std::to_string(e->size()) + ")";
            return t;
        }
    } else if (indexed) {
        t.error = who + "." + name + " is not an array";
        return t;
    }
    // The target points into the cached table, so it has to be used before the cache is cleared or
    // grows. get and set do so at once.
    t.entry = e;
    t.index = index;
    return t;
}

PathResolver::Target PathResolver::field(std::string_view path) {
    Target t;
    // The scene is asked for on each lookup, since a frame run between two commands may have
    // changed it. Engine fields need a loaded scene too, because this test comes before them.
    eng::Scene* scene = engine_.scene();
    if (scene == nullptr) {
        t.error = "no scene is loaded";
        return t;
    }
    // The cached tables describe components of the scene they were built in, so they are dropped
    // before anything is looked up in another one.
    if (scene != tablesScene_) {
        tables_.clear();
        tablesScene_ = scene;
    }
    // "@path/to/object:Type[n].field" names a component of one object; "Type[n].field" the
    // scene's n-th instance of a type (the first without an index).
    eng::GameObject* owner = nullptr;
    std::string_view selector = path;
    if (!path.empty() && path[0] == '@') {
        // get and set send '@' paths without a colon to objectProperty, so the colon is there
        // whenever this branch runs.
        std::size_t colon = path.find(':');
        owner = object(path.substr(0, colon));
        if (owner == nullptr) {
            t.error = "no object " + std::string(path.substr(0, colon));
            return t;
        }
        selector = path.substr(colon + 1);
    }
    // The dot is looked for after the object path has been cut off, so dots in object names do no
    // harm. The first one ends the type: "Mover[1].pos.x" gives type "Mover", index 1 and field
    // "pos.x".
    std::size_t dot = selector.find('.');
    std::string_view type;
    std::size_t nth = 0;
    if (dot == std::string_view::npos || !splitIndexed(selector.substr(0, dot), type, nth)) {
        t.error = owner != nullptr ? "expected @path:Type.field or @path:Type[n].field"
                                   : "expected Class.field";
        return t;
    }
    // The plain name "Engine" is taken for the engine itself before any component is searched; a
    // component type of that name could be reached only through an object path or a nonzero index.
    std::string_view rest = selector.substr(dot + 1);
    // "Engine.field": the engine's own counters and settings, listed under no component.
    if (owner == nullptr && type == "Engine" && nth == 0)
        return tableField(tableOf(nullptr), "Engine", rest, path);

    eng::Component* c = nullptr;
    // seen goes up only on a matching type. For index 1 the first match compares 0 with 1 and the
    // second 1 with 1, which is the one taken. If the loop ends without a hit, seen holds the
    // number of instances, which the error messages below print.
    std::size_t seen = 0;
    if (owner != nullptr) {
        for (eng::Component* oc : owner->components()) {
            if (type == oc->typeName() && seen++ == nth) {
                c = oc;
                break;
            }
        }
    } else {
        for (const auto& sc : scene->allComponents()) {
            if (type == sc->typeName() && seen++ == nth) {
                c = sc.get();
                break;
            }
        }
    }
    // The name used in messages repeats the path form, with the index only when it is above 0.
    std::string who =
        owner != nullptr ? "@" + owner->path() + ":" + std::string(type) : std::string(type);
    if (nth > 0)
        who += "[" + std::to_string(nth) + "]";
    if (c == nullptr) {
        if (owner == nullptr) {
            t.error = seen == 0
                          ? "no instance of " + std::string(type) + " in scene " + scene->name()
                          : std::to_string(seen) + " instance(s) of " + std::string(type) +
                                " in scene " + scene->name() + ", no [" + std::to_string(nth) + "]";
            return t;
        }
        // The types the object does have are listed, so that a wrong type name can be corrected
        // from the message alone.
        std::string have;
        for (eng::Component* oc : owner->components())
            have += (have.empty() ? "" : ", ") + std::string(oc->typeName());
        t.error = "@" + owner->path() + " has " +
                  (seen == 0 ? "no " + std::string(type)
                             : std::to_string(seen) + " " + std::string(type) + ", no [" +
                                   std::to_string(nth) + "]") +
                  " (it has: " + (have.empty() ? "nothing" : have) + ")";
        return t;
    }
    return componentField(*c, who, rest, path);
}

// Serves both reading and writing: with setValue null it only reads, and setError may then be null
// as well. When setValue is given, setError must point to a string, and a refused value is
// reported there while the result still counts as found.
PathValue PathResolver::objectProperty(std::string_view path, std::string_view* setValue,
                                       std::string* setError) {
    PathValue v;
    // Properties are matched at the end of the path, so an object name may hold dots:
    // "@UI/Ver1.2.text" splits into "@UI/Ver1.2" and ".text". No entry is the ending of another
    // (".localPosition.x" does not end in ".position.x"), so their order does not matter. A new
    // entry must keep to this.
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
    // The value is applied only after it has parsed without error, so a bad value leaves the
    // object as it was. Numbers are narrowed to float here.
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
    // From here on the object exists. The branches that miss a component return a fresh result
    // with found false instead of v.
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
        // The text is marked as not numeric, yet compare can still treat a label "34" as 34,
        // because readsAsNumber parses the text.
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
        // The last letter picks the axis: 'x' - 'x' is 0 and 'z' - 'x' is 2. p is a copy of the
        // whole position, so a write changes one axis and hands the other two back as they were
        // read.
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
        // The setter above changes p itself, so this reports the new value after a successful
        // write and the old one after a refused value.
        v.value = eng::FieldTable::number(p[axis]);
    }
    return v;
}

namespace {
// "@path:Type.field" names a component's field; "@path.property" a property of the object.
bool namesObjectProperty(std::string_view path) {
    // "@UI/Score.text" is an object property, while "@UI/Score:Text.size" and
    // "MainControl.scoreVal" go through the field lookup.
    return !path.empty() && path[0] == '@' && path.find(':') == std::string_view::npos;
}
}  // namespace

PathValue PathResolver::get(std::string_view path) {
    if (namesObjectProperty(path))
        return objectProperty(path, nullptr, nullptr);
    Target t = field(path);
    // Tested before the null entry, which a computed target has too; in the other order a good
    // value would be reported as not found, with no reason.
    if (t.computed)
        return {true, {}, t.value};
    if (t.entry == nullptr)
        return {false, t.error, {}};
    return {true, {}, t.entry->get(t.index)};
}

std::string PathResolver::set(std::string_view path, std::string_view value) {
    if (namesObjectProperty(path)) {
        // Two kinds of failure come back: v.error when the path names nothing, err when the path
        // is good but the value was refused or the property is read-only.
        std::string err;
        PathValue v = objectProperty(path, &value, &err);
        if (!v.found)
            return v.error;
        return err;
    }
    Target t = field(path);
    // A listed field without a setter counts as read-only, as a computed value does. Both must be
    // sorted out before the null entry below is read as a failed lookup.
    if (t.computed || (t.entry != nullptr && !t.entry->set))
        return std::string(path) + " is read-only";
    if (t.entry == nullptr)
        return t.error;
    return t.entry->set(t.index, value);
}

// ---------------------------------------------------------------- scripts

ScriptRunner::ScriptRunner(eng::Engine& e, std::ostream& out, std::ostream& err)
    : engine_(e), paths_(e), out_(out), err_(err) {}

int ScriptRunner::fail(int line, const std::string& msg, int code) {
    // Errors have the form "name:line: message". The code is passed straight back, so a command
    // can print and return in one statement.
    err_ << name_ << ":" << line << ": " << msg << "\n";
    return code;
}

bool ScriptRunner::parse(std::istream& in, std::vector<Command>& out) {
    ScriptError error;
    if (parseScript(in, out, error))
        return true;
    fail(error.line, error.why, 2);
    return false;
}

bool ScriptRunner::compare(const eng::FieldValue& seen, std::string_view op,
                           std::string_view want) const {
    // Works on the printed text even when the value is a number, so a value printed as 134
    // contains "3".
    if (op == "contains")
        return seen.text.find(want) != std::string::npos;
    double w = 0;
    bool wantNumber = parseNumber(want, w);
    // A wanted "true" or "false" stands for 1 or 0, so it matches a numeric value of 1 or 0. A
    // label that reads "true" is not a number and falls through to the text comparison below.
    if (!wantNumber && (want == "true" || want == "false")) {
        wantNumber = true;
        w = want == "true" ? 1.0 : 0.0;
    }
    // A label whose text is a number compares as that number.
    double s = 0;
    if (wantNumber && PathResolver::readsAsNumber(seen, s)) {
        // Values print as the shortest text that reads back to them, so a printed value pasted
        // back is equal. A float compares at float precision: the wanted number is rounded to
        // the nearest float first, as the field would store it.
        if (seen.single) {
            // A float field holding 0.1 widens to about 0.1000000015, which differs from the
            // double 0.1. Rounding the wanted value to float gives the same number, so == holds.
            s = static_cast<double>(static_cast<float>(s));
            w = static_cast<double>(static_cast<float>(w));
        }
        if (op == "==")
            return s == w;
        if (op == "!=")
            return s != w;
        if (op == "<")
            return s < w;
        if (op == "<=")
            return s <= w;
        if (op == ">")
            return s > w;
        if (op == ">=")
            return s >= w;
        return false;
    }
    // Reached when either side is not a number; the texts must then match exactly.
    if (op == "==")
        return seen.text == want;
    if (op == "!=")
        return seen.text != want;
    return false;  // ordering needs numbers
}

// Returns 0 to go on, kStopped when a stop was asked for during a wait, or the exit code of a
// failure. The words are indexed without a size check and number parsing is not tested, so
// commands must have passed the script checks first.
int ScriptRunner::execute(const Command& cmd, bool& quit) {
    const auto& w = cmd.words;
    const std::string& c = w[0];
    long long n = 0;
    if (c == "frames") {
        parseInt(w[1], n);
        for (long long i = 0; i < n; ++i) {
            if (!step())
                return kStopped;
        }
    } else if (c == "seconds") {
        double s = 0;
        parseNumber(w[1], s);
        // The small allowance keeps rounding from costing an extra frame. Ten steps of 0.1 from
        // zero add up to 0.9999999999999999, so "seconds 1" would run an eleventh without it. A
        // wait of 0 runs no frame.
        double end = engine_.time.time + s - 1e-9;
        while (engine_.time.time < end) {
            if (!step())
                return kStopped;
        }
    } else if (c == "until") {
        parseInt(w[5], n);
        // The condition is tested before the first frame, so one that already holds costs none.
        // With a limit of 2 it is tested at i = 0, 1 and 2, with two frames run in between; the
        // state after the last frame still counts. The path is resolved anew each time, as a frame
        // may change the scene.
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
            if (!step())
                return kStopped;
        }
    } else if (c == "lane") {
        parseInt(w[1], n);
        // The checks allow only 0, 1 and 2; the scene may still lack the button.
        eng::Button* b = laneButton(*engine_.scene(), n);
        if (b == nullptr) {
            return fail(cmd.line,
                        "no lane button " +
                            std::string(kControlBindings[static_cast<std::size_t>(n)].object),
                        2);
        }
        engine_.queuePointerClick(*b);
    } else if (c == "key" || c == "pad") {
        // As the window hands a press over: a waiting rebinding takes it, else it presses the
        // button bound to it; Escape and a pad's Back go back a step unless a rebinding took
        // them as its cancel.
        if (w[1] == "Escape" || w[1] == "Back") {
            // pressBack is given no device, so the device used last is recorded here before the
            // call.
            if (c == "pad")
                engine_.input.lastDevice = eng::InputDevice::Gamepad;
            else
                engine_.input.lastDevice = eng::InputDevice::Keyboard;
            // What the window's owner does with a step back: the pause screen decides.
            if (!engine_.pressBack() && engine_.scene() != nullptr) {
                // Reached only when pressBack did not take the press. In a scene without a pause
                // menu nothing happens, and the command still succeeds.
                if (auto* pause = engine_.scene()->findObjectOfType<PauseMenu>(true))
                    pause->Back();
            }
        } else if (c == "key") {
            eng::Key key = eng::Key::None;
            eng::keyFromName(w[1], key);
            engine_.pressKey(key);
        } else {
            eng::PadButton pad = eng::PadButton::None;
            eng::padFromName(w[1], pad);
            engine_.pressPad(pad);
        }
    } else if (c == "click" || c == "click-through") {
        // A click is a pointer at the control's centre: a card or panel over it takes it, as it
        // would a player's. click-through presses the control whatever lies over it, for a test
        // that must reach a covered control on purpose.
        const bool through = c == "click-through";
        eng::GameObject* o = paths_.object(w[1]);
        if (o == nullptr)
            return fail(cmd.line, "no object " + w[1], 2);
        // An object with both a button and a toggle is pressed as a button.
        if (auto* b = o->getComponent<eng::Button>()) {
            if (through) {
                engine_.queueClick(*b);
            } else {
                engine_.queuePointerClick(*b);
            }
        } else if (auto* t = o->getComponent<eng::Toggle>()) {
            if (through) {
                engine_.queuePress(*t);
            } else {
                engine_.queuePointerPress(*t);
            }
        } else {
            return fail(cmd.line, w[1] + " is neither a button nor a toggle", 2);
        }
    } else if (c == "touch") {
        parseInt(w[2], n);
        double x = 0, y = 0;
        parseNumber(w[3], x);
        parseNumber(w[4], y);
        // Words other than "begin" and "move" lift the finger. The position is passed on unscaled,
        // in the same units as the autopilot's touches, which are fractions multiplied by the
        // screen's width and height.
        eng::TouchPhase ph = w[1] == "begin"  ? eng::TouchPhase::Began
                             : w[1] == "move" ? eng::TouchPhase::Moved
                                              : eng::TouchPhase::Ended;
        engine_.input.queueTouch(static_cast<int>(n),
                                 {static_cast<float>(x), static_cast<float>(y)}, ph);
    } else if (c == "get") {
        PathValue v = paths_.get(w[1]);
        if (!v.found)
            return fail(cmd.line, v.error, 2);
        // Flushed, so a tool that reads the output as the game runs sees each value at once.
        out_ << w[1] << " = " << v.value.text << std::endl;
    } else if (c == "set") {
        std::string err = paths_.set(w[1], w[2]);
        if (!err.empty())
            return fail(cmd.line, err, 2);
    } else if (c == "expect") {
        // A path that cannot be resolved is a script error, code 2; a value that was read but does
        // not match is a failed expectation, code 3. The check is made once, with no frame run.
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
        // quit also returns 0, so the flag is what tells run to end the script here.
        quit = true;
    } else if (c == "screenshot") {
        // The hook is optional and is tested before the call, because calling an empty
        // std::function throws.
        if (!screenshot || !screenshot(w[1]))
            return fail(cmd.line, "no window to take a screenshot from", 2);
    }
    return 0;
}

bool ScriptRunner::step() {
    // stepFrame must be set before a script that runs frames, while stopRequested may be left
    // empty. The stop is asked about after the frame, so a frame once begun is completed.
    stepFrame();
    return !(stopRequested && stopRequested());
}

ScriptResult ScriptRunner::run(std::istream& script, const std::string& name) {
    // Set before parsing, since parse errors are printed with this name.
    name_ = name;
    // The whole script is parsed before its first command runs, so a syntax error on the last line
    // is reported without the game having been touched.
    std::vector<Command> cmds;
    if (!parse(script, cmds))
        return {2, false};
    for (const Command& c : cmds) {
        bool quit = false;
        int code = execute(c, quit);
        // Tested before the general failure, because kStopped is nonzero as well. A stop is not an
        // error: it becomes exit code 0 with the stopped flag, and the -1 does not leave this
        // class.
        if (code == kStopped)
            return {0, false, true};
        if (code != 0)
            return {code, false};
        if (quit)
            return {0, true};
    }
    return {0, false};
}

}  // namespace lily::app
