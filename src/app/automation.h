// The automation driver: runs a script of commands against a headless (or windowed) engine.
// The language is documented in docs/automation.md.
#pragma once

#include "app/script_parser.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/fields.h"

namespace lily::app {

// What a path names: a field of a component, or a property of a scene object.
struct PathValue {
    bool found = false;
    std::string error;  // why it names nothing
    eng::FieldValue value;
};

// Reads and writes values by path ("MainControl.scoreVal", "@UI/Score.text").
class PathResolver {
  public:
    explicit PathResolver(eng::Engine& e) : engine_(e) {}
    PathValue get(std::string_view path);
    // Empty on success, else the reason.
    std::string set(std::string_view path, std::string_view value);
    // The object a "@path" names (without a property), or nullptr.
    eng::GameObject* object(std::string_view path) const;
    // Numbers in the text of a value (a label's "34"): the reading of the whole text, if any.
    static bool readsAsNumber(const eng::FieldValue& v, double& out);

  private:
    // A field of a component's table, or a value computed by the driver (read-only).
    struct Target {
        const eng::FieldTable::Entry* entry = nullptr;
        std::size_t index = 0;
        std::string error;
        bool computed = false;
        eng::FieldValue value;
    };
    Target field(std::string_view path);
    // "field", "field[i]", "field.x", "isInvoking(Name)" of one component; `who` names it in
    // messages.
    Target componentField(eng::Component& c, const std::string& who, std::string_view rest,
                          std::string_view path);
    Target tableField(eng::FieldTable& table, const std::string& who, std::string_view rest,
                      std::string_view path);
    eng::FieldTable& tableOf(eng::Component* c);  // nullptr: the engine's own
    PathValue objectProperty(std::string_view path, std::string_view* setValue,
                             std::string* setError);

    eng::Engine& engine_;
    const eng::Scene* tablesScene_ = nullptr;
    std::vector<std::pair<const eng::Component*, eng::FieldTable>> tables_;
};

struct ScriptResult {
    int exitCode = 0;      // 0 ok, 2 bad script, 3 failed expectation
    bool quit = false;     // the script ended with `quit`
    bool stopped = false;  // ended early because stopRequested said so
};

class ScriptRunner {
  public:
    ScriptRunner(eng::Engine& e, std::ostream& out, std::ostream& err);
    // Hook to run one frame (the app's loop: headless, or windowed with rendering).
    std::function<void()> stepFrame;
    // Asked after every frame: true ends the script there (a stop signal), as if it had ended.
    std::function<bool()> stopRequested;
    // Hook for `screenshot FILE`; returns false when no window can take one.
    std::function<bool(const std::string&)> screenshot;

    ScriptResult run(std::istream& script, const std::string& name);

  private:
    using Command = ScriptCommand;
    bool parse(std::istream& in, std::vector<Command>& out);
    int execute(const Command& c, bool& quit);
    bool compare(const eng::FieldValue& seen, std::string_view op, std::string_view want) const;
    int fail(int line, const std::string& msg, int code);
    // One frame; false when a stop was requested after it.
    bool step();
    static constexpr int kStopped = -1;  // execute's code when a stop ended the script

    eng::Engine& engine_;
    PathResolver paths_;
    std::ostream& out_;
    std::ostream& err_;
    std::string name_;
};

}  // namespace lily::app
