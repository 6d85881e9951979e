// Every field the automation driver reaches is declared once, in the behaviour's header, and
// listed again in its describe(). This test reads each header and holds its data members
// against the describe() table of a live instance: every public member must be described, and
// every described name must be a declared member. A field added to one list and not the other
// fails here instead of going quietly unreachable (or reading a stale name).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/croc_voice.h"
#include "content/death_prompt_content.h"
#include "content/frog_finder.h"
#include "content/hop_marks.h"
#include "content/interface_captions.h"
#include "content/lane_control_hints.h"
#include "content/river_seed_content.h"
#include "content/sun_pose.h"
#include "content/tutorial_hints.h"
#include "flow/achievements_page.h"
#include "flow/controls_page.h"
#include "flow/desktop_notice.h"
#include "flow/fade_out_image.h"
#include "flow/frog_game_begin.h"
#include "flow/pause_menu.h"
#include "flow/player_choices.h"
#include "flow/stats_page.h"
#include "flow/ui_effects.h"
#include "flow/ui_position.h"
#include "persist/china_ads_script.h"
#include "persist/gems_time_script.h"
#include "persist/house_ad.h"
#include "persist/save_and_load.h"
#include "platform/fields.h"
#include "run/function_calls.h"
#include "run/ghost_run.h"
#include "run/main_control.h"
#include "run/run_history_keeper.h"
#include "startup/screen_resolutions.h"
#include "startup/splash_screen.h"
#include "startup/variable_manager.h"
#include "store/game_center.h"
#include "support/engine_fixture.h"
#include "world/array_holder.h"
#include "world/creature_spawn.h"
#include "world/croc_min_attack.h"
#include "world/croc_surface.h"
#include "world/croc_underwater.h"
#include "world/disable_script.h"
#include "world/firefly_group.h"
#include "world/fly_control.h"
#include "world/fly_trigger.h"
#include "world/id_0.h"
#include "world/id_1.h"
#include "world/particle_collision.h"
#include "world/player_death.h"
#include "world/position_choice.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"
#include "world/rotate_item.h"
#include "world/spawn_procedure.h"
#include "world/vuraz_attack.h"

namespace {

using Names = std::set<std::string>;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The source with comments and the contents of string and character literals blanked, so
// braces and commas in them cannot confuse the scan.
std::string stripComments(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n') ++i;
            out += '\n';
        } else if (s.compare(i, 2, "/*") == 0) {
            std::size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? s.size() : end + 1;
            out += ' ';
        } else if (s[i] == '"' || s[i] == '\'') {
            char q = s[i];
            out += q;
            for (++i; i < s.size() && s[i] != q; ++i)
                if (s[i] == '\\')
                    ++i;
            out += q;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool isIdent(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\n");
    if (b == std::string::npos)
        return "";
    std::size_t e = s.find_last_not_of(" \t\n");
    return s.substr(b, e - b + 1);
}

bool startsWithWord(const std::string& s, const char* word) {
    std::size_t n = std::string(word).size();
    return s.compare(0, n, word) == 0 && (s.size() == n || !isIdent(s[n]));
}

bool hasWord(const std::string& s, const char* word) {
    const std::string w = word;
    for (std::size_t p = s.find(w); p != std::string::npos; p = s.find(w, p + 1)) {
        bool before = p == 0 || !isIdent(s[p - 1]);
        bool after = p + w.size() >= s.size() || !isIdent(s[p + w.size()]);
        if (before && after)
            return true;
    }
    return false;
}

// Splits at top-level commas (outside <>, (), {} and []).
std::vector<std::string> splitTopLevel(const std::string& s) {
    std::vector<std::string> parts;
    int depth = 0;
    std::string cur;
    for (char c : s) {
        if (c == '<' || c == '(' || c == '{' || c == '[')
            ++depth;
        if (c == '>' || c == ')' || c == '}' || c == ']')
            --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// The names a data-member declaration declares ("eng::Vec2 a{0}, b{0};" declares a and b), or
// none when the statement is a function, a type, a constant or an alias.
std::vector<std::string> declaredNames(std::string st) {
    st = trim(st);
    for (const char* skip : {"using", "friend", "enum", "class", "struct", "typedef", "template",
                             "static_assert", "virtual", "explicit"})
        if (startsWithWord(st, skip))
            return {};
    if (st.empty() || st[0] == '~' || hasWord(st, "constexpr") || hasWord(st, "operator"))
        return {};
    // A '(' before any initialiser, outside template brackets, makes it a function.
    int angle = 0;
    for (char c : st) {
        if (c == '<')
            ++angle;
        else if (c == '>')
            --angle;
        else if (angle == 0 && (c == '=' || c == '{'))
            break;
        else if (angle == 0 && c == '(')
            return {};
    }
    std::vector<std::string> names;
    for (std::string piece : splitTopLevel(st)) {
        // Cut the initialiser and any array bound; the name is the last identifier left.
        int depth = 0;
        std::size_t cut = piece.size();
        for (std::size_t i = 0; i < piece.size(); ++i) {
            char c = piece[i];
            if (c == '<')
                ++depth;
            else if (c == '>')
                --depth;
            else if (depth == 0 && (c == '=' || c == '{' || c == '[')) {
                cut = i;
                break;
            }
        }
        piece = trim(piece.substr(0, cut));
        std::size_t e = piece.size();
        std::size_t b = e;
        while (b > 0 && isIdent(piece[b - 1])) --b;
        if (b < e)
            names.push_back(piece.substr(b, e - b));
    }
    return names;
}

// The data members of `cls` as its header declares them: all of them, and the public ones.
struct Declared {
    Names all;
    Names pub;
};
Declared dataMembers(const std::string& header, const std::string& cls) {
    const std::string src = stripComments(header);
    std::size_t at = std::string::npos;
    bool isStruct = false;
    for (const char* kw : {"class ", "struct "}) {
        const std::string key = std::string(kw) + cls;
        for (std::size_t p = src.find(key); p != std::string::npos; p = src.find(key, p + 1)) {
            std::size_t after = p + key.size();
            if (after < src.size() && isIdent(src[after]))
                continue;
            std::size_t brace = src.find_first_of("{;", after);
            if (brace != std::string::npos && src[brace] == '{') {
                at = brace;
                isStruct = kw[0] == 's';
                break;
            }
        }
        if (at != std::string::npos)
            break;
    }
    EXPECT_NE(at, std::string::npos) << "no definition of " << cls;
    if (at == std::string::npos)
        return {};

    Declared fields;
    bool isPublic = isStruct;
    std::string stmt;
    int depth = 0;
    for (std::size_t i = at + 1; i < src.size(); ++i) {
        char c = src[i];
        if (depth == 0 && c == '}')
            break;  // the end of the class
        if (c == '{') {
            ++depth;
            stmt += c;
            continue;
        }
        if (c == '}') {
            --depth;
            stmt += c;
            if (depth == 0) {
                // A body closed at class level: a function's, unless an initialiser's brace
                // (then a ';' or ',' follows).
                std::size_t next = src.find_first_not_of(" \t\n", i + 1);
                if (next != std::string::npos && src[next] != ';' && src[next] != ',')
                    stmt.clear();
            }
            continue;
        }
        if (depth > 0) {
            stmt += c;
            continue;
        }
        if (c == ';') {
            for (const std::string& n : declaredNames(stmt)) {
                fields.all.insert(n);
                if (isPublic)
                    fields.pub.insert(n);
            }
            stmt.clear();
            continue;
        }
        if (c == ':' && (i + 1 >= src.size() || src[i + 1] != ':') &&
            (i == 0 || src[i - 1] != ':')) {
            const std::string label = trim(stmt);
            if (label == "public" || label == "private" || label == "protected") {
                isPublic = label == "public";
                stmt.clear();
                continue;
            }
        }
        stmt += c;
    }
    return fields;
}

// The classes a header defines that have a describe() of their own.
Names describingClasses(const std::string& header) {
    const std::string src = stripComments(header);
    Names out;
    for (const char* kw : {"class ", "struct "}) {
        const std::string key = kw;
        for (std::size_t p = src.find(key); p != std::string::npos; p = src.find(key, p + 1)) {
            if (p > 0 && isIdent(src[p - 1]))
                continue;
            std::size_t b = p + key.size();
            std::size_t e = b;
            while (e < src.size() && isIdent(src[e])) ++e;
            std::size_t open = src.find_first_of("{;(", e);
            if (e == b || open == std::string::npos || src[open] != '{')
                continue;
            int depth = 0;
            std::size_t close = open;
            for (; close < src.size(); ++close) {
                if (src[close] == '{')
                    ++depth;
                else if (src[close] == '}' && --depth == 0)
                    break;
            }
            if (src.substr(open, close - open).find("describe(eng::FieldTable") !=
                std::string::npos)
                out.insert(src.substr(b, e - b));
        }
    }
    return out;
}

// The fields a describe() table names; "introPD.time" and a vector's "mainCamPos.x" are views
// of the field before the dot.
Names describedFields(eng::Component& c) {
    eng::FieldTable t;
    c.describe(t);
    Names names;
    for (const eng::FieldTable::Entry& e : t.entries())
        names.insert(e.name.substr(0, e.name.find('.')));
    return names;
}

struct Case {
    const char* cls;
    const char* header;  // under src/
    std::function<eng::Component&(eng::GameObject&)> make;
    // Public members the driver does not reach, each for a reason given below; and describe()
    // entries that are computed rather than a declared member.
    Names notDescribed;
    Names computed;
};

template <class T>
std::function<eng::Component&(eng::GameObject&)> maker() {
    return [](eng::GameObject& o) -> eng::Component& { return o.add<T>(); };
}

TEST(DescribedFields, EveryPublicFieldIsDescribedAndEveryEntryDeclared) {
    const std::vector<Case> cases = {
        {"MainControl", "run/main_control.h", maker<lily::MainControl>(), {}, {}},
        {"FunctionCalls", "run/function_calls.h", maker<lily::FunctionCalls>(), {}, {}},
        {"SaveAndLoad", "persist/save_and_load.h", maker<lily::SaveAndLoad>(), {}, {}},
        {"Variable_Manager", "startup/variable_manager.h", maker<lily::Variable_Manager>(), {}, {}},
        {"ScreenResolutions",
         "startup/screen_resolutions.h",
         maker<lily::ScreenResolutions>(),
         {},
         {}},
        {"SplashScreen", "startup/splash_screen.h", maker<lily::SplashScreen>(), {}, {}},
        // Whether the countdown routine runs is read from the scheduler.
        {"FrogGameBegin",
         "flow/frog_game_begin.h",
         maker<lily::FrogGameBegin>(),
         {},
         {"countingDown"}},
        {"FadeOutImage", "flow/fade_out_image.h", maker<lily::FadeOutImage>(), {}, {}},
        {"UI_Effects", "flow/ui_effects.h", maker<lily::UI_Effects>(), {}, {}},
        {"UI_Position", "flow/ui_position.h", maker<lily::UI_Position>(), {}, {}},
        {"PauseMenu", "flow/pause_menu.h", maker<lily::PauseMenu>(), {}, {}},
        {"PlayerChoices", "flow/player_choices.h", maker<lily::PlayerChoices>(), {}, {}},
        {"ControlsPage", "flow/controls_page.h", maker<lily::ControlsPage>(), {}, {}},
        {"StatsPage", "flow/stats_page.h", maker<lily::StatsPage>(), {}, {}},
        {"AchievementsPage", "flow/achievements_page.h", maker<lily::AchievementsPage>(), {}, {}},
        {"RunHistoryKeeper", "run/run_history_keeper.h", maker<lily::RunHistoryKeeper>(), {}, {}},
        {"DesktopNotice", "flow/desktop_notice.h", maker<lily::DesktopNotice>(), {}, {}},
        {"DeathPromptView",
         "content/death_prompt_content.h",
         maker<lily::content::DeathPromptView>(),
         {},
         {}},
        {"RiverSeedView",
         "content/river_seed_content.h",
         maker<lily::content::RiverSeedView>(),
         {},
         {}},
        {"GhostRun",
         "run/ghost_run.h",
         maker<lily::GhostRun>(),
         {},
         {"samples", "pathCut", "bestSamples", "replayFrames"}},
        {"SunPose", "content/sun_pose.h", maker<lily::content::SunPose>(), {}, {}},
        {"FrogFinder", "content/frog_finder.h", maker<lily::content::FrogFinder>(), {}, {}},
        // Colours are scene values the driver has no type for.
        {"HopMarks",
         "content/hop_marks.h",
         maker<lily::content::HopMarks>(),
         {"padColor", "poolColor"},
         {}},
        {"LaneControlHints",
         "content/lane_control_hints.h",
         maker<lily::content::LaneControlHints>(),
         {},
         {}},
        {"TutorialHints",
         "content/tutorial_hints.h",
         maker<lily::content::TutorialHints>(),
         {},
         {}},
        {"InterfaceCaptions",
         "content/interface_captions.h",
         maker<lily::content::InterfaceCaptions>(),
         {},
         {}},
        {"CrocVoice", "content/croc_voice.h", maker<lily::content::CrocVoice>(), {}, {}},
        {"ArrayHolder", "world/array_holder.h", maker<lily::ArrayHolder>(), {}, {}},
        {"CreatureSpawn", "world/creature_spawn.h", maker<lily::CreatureSpawn>(), {}, {}},
        // The turn it steers towards is a rotation, which the table has no form for.
        {"CrocUnderwater",
         "world/croc_underwater.h",
         maker<lily::CrocUnderwater>(),
         {"_desiredRotation"},
         {}},
        {"CrocMinAttack", "world/croc_min_attack.h", maker<lily::CrocMinAttack>(), {}, {}},
        {"CrocSurface", "world/croc_surface.h", maker<lily::CrocSurface>(), {}, {}},
        {"FireflyGroup", "world/firefly_group.h", maker<lily::FireflyGroup>(), {}, {}},
        {"Fly_control", "world/fly_control.h", maker<lily::Fly_control>(), {}, {}},
        {"FlyTrigger", "world/fly_trigger.h", maker<lily::FlyTrigger>(), {}, {}},
        {"ParticleCollision",
         "world/particle_collision.h",
         maker<lily::ParticleCollision>(),
         {},
         {}},
        {"PlayerDeath", "world/player_death.h", maker<lily::PlayerDeath>(), {}, {}},
        {"DisableScript", "world/disable_script.h", maker<lily::DisableScript>(), {}, {}},
        {"Procedural_block", "world/procedural_block.h", maker<lily::Procedural_block>(), {}, {}},
        {"Procedural_Manager",
         "world/procedural_manager.h",
         maker<lily::Procedural_Manager>(),
         {},
         {}},
        {"Spawn_procedure", "world/spawn_procedure.h", maker<lily::Spawn_procedure>(), {}, {}},
        {"Position_choice", "world/position_choice.h", maker<lily::Position_choice>(), {}, {}},
        {"ID_0", "world/id_0.h", maker<lily::ID_0>(), {}, {}},
        {"ID_1", "world/id_1.h", maker<lily::ID_1>(), {}, {}},
        {"RotateItem", "world/rotate_item.h", maker<lily::RotateItem>(), {}, {}},
        {"VurazAttack", "world/vuraz_attack.h", maker<lily::VurazAttack>(), {}, {}},
        {"GameCenter", "store/game_center.h", maker<lily::GameCenter>(), {}, {}},
        // The gem packs and the rewarded video. Whether a time check waits is read from the
        // scheduler.
        {"GemsTimeScript",
         "persist/gems_time_script.h",
         maker<lily::GemsTimeScript>(),
         {},
         {"checking"}},
        {"ChinaAdsScript", "persist/china_ads_script.h", maker<lily::ChinaAdsScript>(), {}, {}},
        {"HouseAd", "persist/house_ad.h", maker<lily::HouseAd>(), {}, {}},
    };
    // Every behaviour with a describe() is in the table above.
    Names inTable;
    for (const Case& c : cases) inTable.insert(c.cls);
    const std::filesystem::path src = std::filesystem::path(LILYHOP_SOURCE_DIR) / "src";
    for (const auto& f : std::filesystem::recursive_directory_iterator(src)) {
        if (f.path().extension() != ".h" ||
            f.path().string().find("/platform/") != std::string::npos)
            continue;
        for (const std::string& cls : describingClasses(readFile(f.path().string())))
            EXPECT_TRUE(inTable.count(cls))
                << cls << " (" << f.path().string() << ") has a describe() but no case here";
    }

    enginetest::Harness h([](eng::Scene&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        const std::string path = std::string(LILYHOP_SOURCE_DIR) + "/src/" + c.header;
        const std::string header = readFile(path);
        ASSERT_FALSE(header.empty()) << "cannot read " << path;
        const Declared declared = dataMembers(header, c.cls);
        // Made on an inactive object: the table is all the test needs, not the behaviour's
        // wake-up (which would look for its scene references).
        eng::GameObject& holder = h.scene().create(c.cls);
        holder.setActive(false);
        eng::Component& comp = c.make(holder);
        const Names described = describedFields(comp);
        // Every public member is reachable; private run state may be listed too, but only
        // under the name it is declared with.
        for (const std::string& n : declared.pub) {
            if (!c.notDescribed.count(n)) {
                EXPECT_TRUE(described.count(n)) << c.cls << "::" << n << " is not in describe()";
            }
        }
        for (const std::string& n : described) {
            if (!c.computed.count(n)) {
                EXPECT_TRUE(declared.all.count(n))
                    << c.cls << " describes \"" << n << "\", which its header does not declare";
            }
        }
        // The exceptions stay true: a listed name that changed is a stale list.
        for (const std::string& n : c.notDescribed) {
            EXPECT_TRUE(declared.pub.count(n)) << n << " is no longer a public member";
            EXPECT_FALSE(described.count(n)) << n << " is described now";
        }
        for (const std::string& n : c.computed) {
            EXPECT_TRUE(described.count(n)) << n << " is no longer described";
            EXPECT_FALSE(declared.all.count(n)) << n << " is a declared member now";
        }
    }
}

}  // namespace

namespace {

// The header scan on a small class that has every shape of member the game's headers use.
TEST(DescribedFields, HeaderScanFindsPublicDataMembersOnly) {
    const std::string header = R"(
class Other { public: int notMine = 0; };
class Sample : public eng::Behaviour {
  public:
    const char* typeName() const override { return "Sample{"; }
    void describe(eng::FieldTable& t) override;
    static constexpr int kLimit = 3;  // a constant, not a field
    using Map = std::map<int, int>;
    eng::Vec2 first{0.0f}, second{0.0f};  // two at once
    std::map<int, float> table;
    std::function<void(int)> callback;
    static inline std::int32_t shared = kLimit;
    int counts[3] = {1, 2, 3};
    eng::Routine Walk();
    bool Ready() const {
        return first.x > 0.0f;
    }
    struct Nested { int inner = 0; };
  private:
    int hidden_ = 0;
  public:
    float last = 1.0f;
};
)";
    const Declared d = dataMembers(header, "Sample");
    EXPECT_EQ(d.pub, (Names{"first", "second", "table", "callback", "shared", "counts", "last"}));
    EXPECT_EQ(d.all, (Names{"first", "second", "table", "callback", "shared", "counts", "last",
                            "hidden_"}));
}

}  // namespace
