// Every name the game's code passes to invoke, cancelInvoke, isInvoking, startRoutine,
// stopRoutine or isRoutineRunning is registered by a behaviour of the scenes, so a misspelt
// name fails here, with the suite, rather than on the one path of play that takes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/object.h"
#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

struct Use {
    std::string where;  // file:line
    std::string name;
    bool routine = false;
};

// The literal names in the source, comments left out.
std::vector<Use> namesInTheSource() {
    const std::regex use(
        R"re(\b(invoke|cancelInvoke|isInvoking|startRoutine|stopRoutine|isRoutineRunning)\(\s*"([^"]+)")re");
    std::vector<Use> out;
    const std::filesystem::path src = std::filesystem::path(LILYHOP_SOURCE_DIR) / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        std::ifstream in(entry.path());
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            if (const auto c = line.find("//"); c != std::string::npos)
                line.erase(c);
            for (std::sregex_iterator m(line.begin(), line.end(), use), end; m != end; ++m) {
                const std::string call = (*m)[1];
                out.push_back({std::filesystem::relative(entry.path(), src).string() + ":" +
                                   std::to_string(lineNo),
                               (*m)[2], call.find("Routine") != std::string::npos});
            }
        }
    }
    return out;
}

void collect(eng::GameObject& o, std::vector<eng::Behaviour*>& out) {
    for (eng::Component* c : o.components()) {
        if (auto* b = dynamic_cast<eng::Behaviour*>(c))
            out.push_back(b);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}

class CalledNames : public MainSceneTest {};

TEST_F(CalledNames, EveryNameTheCodeCallsIsRegistered) {
    std::vector<eng::Behaviour*> behaviours;
    for (eng::GameObject* root : scene->roots()) collect(*root, behaviours);
    ASSERT_FALSE(behaviours.empty());
    const std::vector<Use> uses = namesInTheSource();
    // The scan finds the calls at all: the run controller schedules its crocodiles by name.
    ASSERT_GT(uses.size(), 20u);
    for (const Use& u : uses) {
        bool found = false;
        for (const eng::Behaviour* b : behaviours) {
            found = u.routine ? b->findRoutine(u.name) >= 0 : b->findCall(u.name) >= 0;
            if (found)
                break;
        }
        EXPECT_TRUE(found) << u.where << ": \"" << u.name << "\" is not registered as "
                           << (u.routine ? "a routine" : "a call") << " by any behaviour";
    }
}

}  // namespace
}  // namespace lily::testing
