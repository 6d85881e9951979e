// The screen-flow explorer: from the first start it presses every control a player can reach,
// screen after screen, as a breadth-first walk over the interface's states (a state is the set
// of controls a press can reach), and fails when
// - a state has no way back to the menu,
// - a control, a label or a panel leaves the screen, or a panel overlaps another visible panel
//   that is not under its modal backdrop,
// - a panel has a see-through background where text sits on it,
// - a press logs an error.
// The walk is made on a landscape laptop screen in English; every state it found is then
// reached again, by the same presses, on a full-HD screen and an upright phone and in Chinese,
// and checked there. Every game is fresh: a state is reached by replaying its presses from the
// start, so no state depends on what an earlier walk left behind.
//
// LILYHOP_SCREEN_SCRIPTS=DIR writes, for every state, an automation script that reaches it and
// takes a screenshot (tools/contact_sheet.sh plays them in a window: one picture per state).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/game.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text_layout.h"
#include "platform/ui_layout.h"
#include "run/main_control.h"
#include "startup/screen_resolutions.h"
#include "world/player_death.h"

namespace lily::testing {
namespace {

struct Screen {
    int w, h;
    std::int32_t language;
    const char* name;
};

// The walk's screen first; the others check the states the walk found.
const Screen kScreens[] = {
    {1280, 720, ScreenResolutions::kEnglish, "1280x720 en"},
    {1280, 720, ScreenResolutions::kChinese, "1280x720 zh"},
    {1920, 1080, ScreenResolutions::kEnglish, "1920x1080 en"},
    {1920, 1080, ScreenResolutions::kChinese, "1920x1080 zh"},
    {800, 1280, ScreenResolutions::kEnglish, "800x1280 en"},
    {800, 1280, ScreenResolutions::kChinese, "800x1280 zh"},
};

// The walk's bounds: far more than the interface has, so a bound reached is itself a finding.
constexpr std::size_t kMaxStates = 160;
// A first start opens on the privacy page, whose acceptance leads to the menu: two presses
// deeper than the menu itself.
constexpr std::size_t kMaxDepth = 16;
// After a press the game runs until the controls a press can reach have stayed the same this
// long (a panel has bounced in, a hop has landed), at least kMinSettle and at most kMaxSettle.
// The state is looked at every kLookEvery frames.
constexpr int kLookEvery = 4;
constexpr int kStableFrames = 24;
constexpr int kMinSettleFrames = 12;
constexpr int kMaxSettleFrames = 60 * 25;
// The press of nothing: the player waits (the intro plays on, the camera catches the frog),
// until the screen changes or this long.
constexpr const char* kWait = "(wait)";
// The tutorial popups of a run's later moments, opened on the run's screen: "(popup N)".
constexpr const char* kPopup = "(popup ";
constexpr int kWaitFrames = 60 * 12;
// Pixels a rectangle may pass the screen's edge or another's by (rectangles resolve in floats).
constexpr float kSlack = 1.5f;
// What shows at less than this alpha is not seen.
constexpr float kSeen = 0.05f;
// A background with text on it is opaque from here on.
constexpr float kOpaque = 0.985f;
// Two things overlap when more than this share of the smaller one is covered.
constexpr float kOverlapShare = 0.02f;
// A panel covering this share of the screen in each direction is a modal backdrop: what was
// drawn before it is under it.
constexpr float kBackdropShare = 0.98f;

bool inside(const eng::RectTransform::Rect& in, const eng::RectTransform::Rect& out) {
    return in.x >= out.x - kSlack && in.y >= out.y - kSlack &&
           in.x + in.w <= out.x + out.w + kSlack && in.y + in.h <= out.y + out.h + kSlack;
}

// How far two rectangles overlap, as a share of the smaller one's area.
float overlapShare(const eng::RectTransform::Rect& a, const eng::RectTransform::Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    if (w <= kSlack || h <= kSlack)
        return 0.0f;
    const float smaller = std::min(a.w * a.h, b.w * b.h);
    return smaller > 0.0f ? w * h / smaller : 0.0f;
}

// A toggle's check mark sits over its corner on purpose.
bool isToggleGraphic(const eng::GameObject* o);

bool isAncestor(const eng::GameObject* up, const eng::GameObject* o) {
    for (const eng::GameObject* p = o; p != nullptr; p = p->parent()) {
        if (p == up)
            return true;
    }
    return false;
}

bool isToggleGraphic(const eng::GameObject* o) {
    auto* img = o->getComponent<eng::Image>();
    for (const eng::GameObject* p = o->parent(); p != nullptr; p = p->parent()) {
        for (const eng::GameObject* c : p->children()) {
            auto* t = c->getComponent<eng::Toggle>();
            if (t != nullptr && t->graphic == img)
                return true;
        }
        break;
    }
    return false;
}

// A control the player can press now: shown, taking presses, and the topmost control at its
// centre (a press lands on what lies there).
struct Control {
    std::string path;
    eng::Button* button = nullptr;
    eng::Toggle* toggle = nullptr;
    eng::RectTransform::Rect rect{};
};

// One fresh game on a screen, with the errors it logs.
class Game {
  public:
    explicit Game(const Screen& s) : screen_(s) {
        ScreenResolutions::setStartupLanguage(s.language);
        engine_ = std::make_unique<eng::Engine>(7);
        engine_->services.screenWidth = s.w;
        engine_->services.screenHeight = s.h;
        // A rewarded video plays to its end after a few seconds, as the headless default does.
        app::registerScenes(*engine_);
        ok_ = app::loadMainScene(*engine_);
    }
    ~Game() { ScreenResolutions::setStartupLanguage(0); }
    bool ok() const { return ok_ && engine_->scene() != nullptr; }
    eng::Scene& scene() { return *engine_->scene(); }
    eng::Engine& engine() { return *engine_; }
    const Screen& screen() const { return screen_; }

    std::vector<Control> controls() {
        std::vector<Control> all;
        std::vector<std::pair<eng::RectTransform::Rect, std::size_t>> hits;
        struct Seen {
            eng::RectTransform::Rect rect;
            eng::Button* b;
            eng::Toggle* t;
            bool blocks;
            bool shown;
            eng::GameObject* o;
        };
        // Controls, and what is drawn over them: a press lands on what lies at the point.
        std::vector<Seen> seen;
        eng::walkInterface(scene(), screen_.w, screen_.h, canvases_,
                           [&](const eng::UiNode& n, eng::Button* b, eng::Toggle* t) {
                               auto* img = n.object->getComponent<eng::Image>();
                               const bool drawn = img != nullptr && img->enabled &&
                                                  img->color.w * n.alpha >= kSeen;
                               if (b == nullptr && t == nullptr && !drawn)
                                   return;
                               seen.push_back({n.rect, b, t, n.blocks, n.alpha >= kSeen, n.object});
                           });
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const Seen& c = seen[i];
            if (c.b == nullptr && c.t == nullptr)
                continue;
            if (!c.shown || c.rect.w <= 0.0f || c.rect.h <= 0.0f)
                continue;
            const bool takes = c.b != nullptr ? c.b->acceptsPointer() : c.t->acceptsPointer();
            if (!takes)
                continue;
            const eng::Vec2 centre{c.rect.x + c.rect.w * 0.5f, c.rect.y + c.rect.h * 0.5f};
            if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(screen_.w) ||
                centre.y > static_cast<float>(screen_.h))
                continue;
            // Drawn last is on top; what is hidden neither takes the press nor covers. What the
            // control holds (its caption, its icon) is part of it.
            std::size_t top = i;
            for (std::size_t j = seen.size(); j-- > i + 1;) {
                if (seen[j].blocks && seen[j].shown && seen[j].rect.w > 0 &&
                    seen[j].rect.contains(centre) && !isAncestor(c.o, seen[j].o)) {
                    top = j;
                    break;
                }
            }
            if (top != i)
                continue;
            all.push_back({c.o->path(), c.b, c.t, c.rect});
        }
        std::sort(all.begin(), all.end(),
                  [](const Control& a, const Control& b) { return a.path < b.path; });
        return all;
    }

    // The panels shown (the same buttons can sit on different screens: a purchase prompt over
    // the frog screen or over its accessory page).
    std::vector<std::string> panels() {
        std::vector<std::string> all;
        eng::walkInterface(scene(), screen_.w, screen_.h, canvases_,
                           [&](const eng::UiNode& n, eng::Button* b, eng::Toggle* t) {
                               auto* img = n.object->getComponent<eng::Image>();
                               if (b != nullptr || t != nullptr || img == nullptr ||
                                   !img->enabled || img->color.w * n.alpha < kSeen ||
                                   n.object->childCount() == 0 ||
                                   n.object->getComponent<eng::Text>() != nullptr ||
                                   img->sprite.rfind("icon_", 0) == 0 || img->sprite == "backing")
                                   return;
                               all.push_back(n.object->path());
                           });
        std::sort(all.begin(), all.end());
        return all;
    }

    // The state: the controls a press can reach, and the panels they sit on.
    std::string signature() {
        std::string s;
        for (const Control& c : controls()) s += c.path + "\n";
        if (s.empty())
            return s;  // nothing to press: the game moves on by itself
        s += "|\n";
        for (const std::string& p : panels()) s += p + "\n";
        // What the screens hold out of sight: a panel or the menu at the end of its way out
        // behaves otherwise than one that never left (the same buttons, another way back).
        s += "|\n";
        eng::walkInterface(
            scene(), screen_.w, screen_.h, canvases_,
            [&](const eng::UiNode& n, eng::Button*, eng::Toggle*) {
                auto* a = n.object->getComponent<eng::Animator>();
                if (a != nullptr && n.object->getComponent<eng::CanvasGroup>() != nullptr)
                    s += n.object->path() + "=" + a->currentStateName(0) + "\n";
            },
            true);
        return s;
    }

    // Runs until the controls stay the same for a while; the signature where it settled.
    // A screen with nothing to press is one the game moves on from by itself (the intro after
    // its skip, the replay of a death), so it is waited out.
    std::string settle() {
        std::string last = signature();
        int stable = 0;
        for (int i = 0; i < kMaxSettleFrames; i += kLookEvery) {
            for (int k = 0; k < kLookEvery; ++k) engine_->frame();
            framesRun += kLookEvery;
            std::string now = signature();
            stable = now == last ? stable + kLookEvery : 0;
            last = std::move(now);
            if (i + kLookEvery >= kMinSettleFrames && stable >= kStableFrames && !last.empty())
                break;
        }
        return last;
    }

    // Presses the control at `path` as a player would (false when it cannot be pressed now).
    bool press(const std::string& path) {
        if (path.rfind(kPopup, 0) == 0) {
            showPopup(std::stoi(path.substr(std::string(kPopup).size())));
            return true;
        }
        if (path == kWait) {
            const std::string before = signature();
            for (int i = 0; i < kWaitFrames && signature() == before; i += kLookEvery) {
                for (int k = 0; k < kLookEvery; ++k) engine_->frame();
                framesRun += kLookEvery;
            }
            return true;
        }
        for (const Control& c : controls()) {
            if (c.path != path)
                continue;
            if (c.button != nullptr)
                engine_->queueClick(*c.button);
            else
                engine_->queuePress(*c.toggle);
            return true;
        }
        return false;
    }

    // A tutorial popup the run meets later (a crocodile, a whirlpool, the swim, a bubble wall),
    // opened as the game opens it.
    void showPopup(int flag) {
        struct Popup {
            int title, titleText, message, cont;
        };
        const Popup popups[] = {
            {0, 0, 0, 2}, {1, 7, 1, 3}, {1, 8, 6, 3}, {1, 4, 5, 3}, {1, 9, 10, 3}};
        auto* mc = scene().findObjectOfType<MainControl>(true);
        auto* saveLoad = scene().findObjectOfType<SaveAndLoad>(true);
        const Popup& p = popups[flag];
        saveLoad->popupMessagesPlayed[static_cast<std::size_t>(flag)] = false;
        mc->pScr->PlayVideoPopup(p.title, p.titleText, p.message, p.cont, flag, flag, 1,
                                 saveLoad->mainCamData);
    }

    int framesRun = 0;  // frames this game has run since it settled at the start

  private:
    Screen screen_;
    std::unique_ptr<eng::Engine> engine_;
    std::vector<eng::Canvas*> canvases_;
    bool ok_ = false;
};

struct State {
    std::string signature;
    std::vector<std::string> path;  // the presses from the first start that reach it
    // The frames the walk ran before each press and after the last (a script plays the same).
    std::vector<int> waits;
    std::vector<std::string> controls;
    std::set<std::size_t> next;
    bool menu = false;
    bool closes = false;  // a press here closed the game (the pause screen's quit)
};

std::string describe(const std::vector<std::string>& path) {
    if (path.empty())
        return "the first start";
    std::string s;
    for (const std::string& p : path) {
        if (!s.empty())
            s += " > ";
        // The last part of the path names the control well enough with its screen.
        const std::size_t cut = p.rfind('/');
        const std::size_t cut2 = cut == std::string::npos ? cut : p.rfind('/', cut - 1);
        s += cut2 == std::string::npos ? p : p.substr(cut2 + 1);
    }
    return s;
}

// Faults, each once, with the first state it was seen in and how many showed it.
class Findings {
  public:
    void add(const std::string& what, const std::string& where) {
        auto [it, added] = seen_.try_emplace(what, where, 0);
        it->second.second += 1;
        if (added)
            order_.push_back(what);
    }
    bool empty() const { return order_.empty(); }
    std::size_t size() const { return order_.size(); }
    std::string report() const {
        std::ostringstream out;
        for (const std::string& w : order_) {
            const auto& [where, n] = seen_.at(w);
            out << "  " << w << "\n      (in " << where;
            if (n > 1)
                out << ", and " << (n - 1) << " more";
            out << ")\n";
        }
        return out.str();
    }

  private:
    std::map<std::string, std::pair<std::string, int>> seen_;
    std::vector<std::string> order_;
};

// What a player sees in the state `game` is in: the layout faults.
void checkLayout(Game& game, const std::string& where, Findings& found) {
    const Screen& s = game.screen();
    const eng::RectTransform::Rect window{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
    struct Panel {
        const eng::GameObject* object;
        eng::RectTransform::Rect rect;
        std::size_t order;
        float alpha;  // the background's own, with the groups above
        bool backdrop;
    };
    std::vector<Panel> panels;
    struct Thing {
        const eng::GameObject* object;
        eng::RectTransform::Rect rect;
        std::size_t order;
        const char* kind;
    };
    std::vector<Thing> things;  // labels and controls shown
    std::vector<std::size_t> backdrops;
    std::vector<eng::Canvas*> canvases;
    std::size_t order = 0;
    const std::string at = std::string(" at ") + s.name;
    eng::walkInterface(
        game.scene(), s.w, s.h, canvases,
        [&](const eng::UiNode& n, eng::Button* b, eng::Toggle* t) {
            ++order;
            if (n.alpha < kSeen || n.rect.w <= 0.0f || n.rect.h <= 0.0f)
                return;
            auto* img = n.object->getComponent<eng::Image>();
            const bool drawn = img != nullptr && img->enabled && img->color.w * n.alpha >= kSeen;
            const bool control = b != nullptr || t != nullptr;
            auto* text = n.object->getComponent<eng::Text>();
            // Whatever covers the screen (a dimmed backdrop, a full-screen ad)
            // puts what was drawn before it under it.
            const bool backdrop = drawn && n.rect.w >= window.w * kBackdropShare &&
                                  n.rect.h >= window.h * kBackdropShare;
            if (backdrop)
                backdrops.push_back(order);
            if (control && !backdrop) {
                things.push_back({n.object, n.rect, order, "control"});
            } else if (drawn && !backdrop && n.object->childCount() == 0 && text == nullptr &&
                       !isToggleGraphic(n.object)) {
                things.push_back({n.object, n.rect, order, "picture"});
            } else if (drawn && text == nullptr && n.object->childCount() > 0 &&
                       img->sprite.rfind("icon_", 0) != 0 && img->sprite != "backing") {
                panels.push_back({n.object, n.rect, order, img->color.w, backdrop});
            }
            if (text != nullptr && !text->text.empty()) {
                const float sx = n.sx > 0.0f ? n.sx : 1.0f;
                const float sy = n.sy > 0.0f ? n.sy : 1.0f;
                const int base = static_cast<int>(std::lround(text->fontSize * n.canvasScale));
                const eng::TextFit& fit = eng::fitText(*text, base, n.rect.w / sx, n.rect.h / sy);
                eng::RectTransform::Rect block{n.rect.x, n.rect.y + (n.rect.h - fit.height) * 0.5f,
                                               static_cast<float>(fit.width),
                                               static_cast<float>(fit.height)};
                if (text->align == eng::TextAlign::Center)
                    block.x = n.rect.x + (n.rect.w - fit.width) * 0.5f;
                if (text->align == eng::TextAlign::Right)
                    block.x = n.rect.x + n.rect.w - fit.width;
                if (fit.width > 0 && fit.height > 0)
                    things.push_back({n.object, block, order, "label"});
            }
        });
    for (const Thing& t : things) {
        if (!inside(t.rect, window))
            found.add(t.object->path() + ": a " + t.kind + " leaves the screen" + at, where);
    }
    for (const Panel& p : panels) {
        if (!p.backdrop && !inside(p.rect, window))
            found.add(p.object->path() + ": a panel leaves the screen" + at, where);
    }
    // A backdrop drawn between two things puts the first under it.
    auto underBackdrop = [&](std::size_t first, std::size_t second) {
        for (std::size_t b : backdrops) {
            if (b > first && b <= second)
                return true;
        }
        return false;
    };
    // A control with something else drawn over it: a picture, a label or a control that is
    // not its own.
    for (const Thing& c : things) {
        if (std::string(c.kind) != "control")
            continue;
        for (const Thing& t : things) {
            if (t.order <= c.order || isAncestor(c.object, t.object) ||
                isAncestor(t.object, c.object) || underBackdrop(c.order, t.order))
                continue;
            if (overlapShare(c.rect, t.rect) > kOverlapShare)
                found.add(t.object->path() + ": a " + t.kind + " drawn over the control " +
                              c.object->path() + at,
                          where);
        }
    }
    // A panel, a label or a control drawn over a panel it does not belong to.
    for (const Panel& p : panels) {
        if (p.backdrop)
            continue;
        for (const Panel& q : panels) {
            if (q.backdrop || q.order <= p.order || isAncestor(p.object, q.object) ||
                isAncestor(q.object, p.object) || underBackdrop(p.order, q.order))
                continue;
            if (overlapShare(p.rect, q.rect) > kOverlapShare)
                found.add(q.object->path() + " overlaps the panel " + p.object->path() + at, where);
        }
        for (const Thing& t : things) {
            if (t.order <= p.order || isAncestor(p.object, t.object) ||
                underBackdrop(p.order, t.order))
                continue;
            bool inPanel = false;  // a thing of a panel drawn over p is that panel's overlap
            for (const Panel& q : panels) {
                if (q.order > p.order && !q.backdrop && isAncestor(q.object, t.object) &&
                    !isAncestor(q.object, p.object))
                    inPanel = true;
            }
            if (!inPanel && overlapShare(p.rect, t.rect) > kOverlapShare)
                found.add(t.object->path() + ": a " + t.kind + " drawn over the panel " +
                              p.object->path() + at,
                          where);
        }
        // A panel drawn over a label or a control of another screen hides it, or shows it
        // through.
        for (const Thing& t : things) {
            if (t.order >= p.order || isAncestor(p.object, t.object) ||
                isAncestor(t.object, p.object) || underBackdrop(t.order, p.order))
                continue;
            bool inPanel = false;  // covered by a panel it lies on is that panel's overlap
            for (const Panel& q : panels) {
                if (q.order < p.order && !q.backdrop && isAncestor(q.object, t.object) &&
                    !isAncestor(q.object, p.object) && overlapShare(p.rect, q.rect) > kOverlapShare)
                    inPanel = true;
            }
            if (!inPanel && overlapShare(p.rect, t.rect) > kOverlapShare)
                found.add(p.object->path() + ": a panel drawn over the " + t.kind + " " +
                              t.object->path() + at,
                          where);
        }
    }
    // Text on a background that lets what is behind it show through.
    for (const Panel& p : panels) {
        if (p.backdrop || p.alpha >= kOpaque)
            continue;
        for (const Thing& t : things) {
            if (std::string(t.kind) == "label" && isAncestor(p.object, t.object) &&
                overlapShare(p.rect, t.rect) > 0.5f) {
                char a[32];
                std::snprintf(a, sizeof a, "%.2f", static_cast<double>(p.alpha));
                found.add(
                    p.object->path() + ": text on a see-through background (alpha " + a + ")" + at,
                    where);
                break;
            }
        }
    }
}

class ScreenFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(eng::TextLayout::shared().ready())
            << "no font found: the interface's text cannot be measured";
        eng::setLogLevel(eng::LogLevel::Error);
        eng::setLogSink(&ScreenFlow::sink, this);
    }
    void TearDown() override {
        eng::setLogSink(nullptr, nullptr);
        eng::setLogLevel(eng::LogLevel::Info);
    }
    static void sink(eng::LogLevel level, const char* line, void* user) {
        if (level == eng::LogLevel::Error)
            static_cast<ScreenFlow*>(user)->errors.emplace_back(line);
    }

    // A fresh game taken along `path`; the signature where it settled, or "" when a press of
    // the path could not be made there.
    std::string replay(Game& g, const std::vector<std::string>& path, std::string* failed) {
        std::string sig = g.settle();
        for (const std::string& p : path) {
            if (!g.press(p)) {
                if (failed != nullptr)
                    *failed = p;
                return "";
            }
            sig = g.settle();
        }
        return sig;
    }

    std::vector<std::string> errors;
};

TEST_F(ScreenFlow, EveryScreenLeadsBackToTheMenuAndHoldsTogether) {
    Findings found;
    std::vector<State> states;
    std::unordered_map<std::string, std::size_t> bySignature;
    std::deque<std::size_t> queue;
    std::size_t dropped = 0, presses = 0;
    bool popupsOpened = false;
    const Screen& walk = kScreens[0];

    auto enter = [&](const std::string& sig, std::vector<std::string> path, std::vector<int> waits,
                     const std::vector<Control>& cs, Game& g) -> std::size_t {
        if (auto it = bySignature.find(sig); it != bySignature.end())
            return it->second;
        if (states.size() >= kMaxStates || path.size() > kMaxDepth) {
            ++dropped;
            return SIZE_MAX;
        }
        State st;
        st.signature = sig;
        st.path = std::move(path);
        st.waits = std::move(waits);
        for (const Control& c : cs) {
            st.controls.push_back(c.path);
            st.menu = st.menu || c.path == "UI/Menu/Play";
        }
        states.push_back(std::move(st));
        bySignature[sig] = states.size() - 1;
        queue.push_back(states.size() - 1);
        checkLayout(g, describe(states.back().path), found);
        return states.size() - 1;
    };

    {
        Game g(walk);
        ASSERT_TRUE(g.ok());
        const std::string sig = g.settle();
        enter(sig, {}, {g.framesRun}, g.controls(), g);
        for (const std::string& e : errors) found.add("the start logged: " + e, "the first start");
        errors.clear();
    }
    while (!queue.empty()) {
        const std::size_t id = queue.front();
        queue.pop_front();
        std::vector<std::string> tries = states[id].controls;
        tries.push_back(kWait);
        // The run's screen: the popups the run meets later open over it.
        const auto& cs = states[id].controls;
        if (!popupsOpened && std::find(cs.begin(), cs.end(), "UI/HUD/PauseButton") != cs.end()) {
            popupsOpened = true;
            for (int flag = 1; flag <= 4; ++flag)
                tries.push_back(kPopup + std::to_string(flag) + ")");
        }
        for (const std::string& c : tries) {
            Game g(walk);
            ASSERT_TRUE(g.ok());
            errors.clear();
            std::string failed;
            const std::vector<std::string> path = states[id].path;
            if (replay(g, path, &failed) != states[id].signature) {
                found.add("the presses " + describe(path) + " do not lead to the same screen twice",
                          describe(path));
                continue;
            }
            errors.clear();
            const int before = g.framesRun;
            ASSERT_TRUE(g.press(c));
            ++presses;
            const std::string sig = g.settle();
            std::vector<std::string> next = path;
            next.push_back(c);
            std::vector<int> waits = states[id].waits;
            waits.push_back(g.framesRun - before);
            for (const std::string& e : errors)
                found.add("pressing " + c + " logged an error: " + e, describe(next));
            if (g.engine().services.quitRequested) {
                states[id].closes = true;
                continue;
            }
            const std::size_t to = enter(sig, next, std::move(waits), g.controls(), g);
            if (to != SIZE_MAX)
                states[id].next.insert(to);
        }
    }

    // Every state leads back to the menu (or closes the game, as the pause screen's quit does).
    std::vector<bool> home(states.size(), false);
    for (std::size_t i = 0; i < states.size(); ++i) home[i] = states[i].menu;
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (home[i])
                continue;
            for (std::size_t n : states[i].next) {
                if (home[n]) {
                    home[i] = true;
                    grew = true;
                    break;
                }
            }
        }
    }
    std::size_t menus = 0;
    for (std::size_t i = 0; i < states.size(); ++i) {
        menus += states[i].menu ? 1 : 0;
        if (!home[i])
            found.add("no way back to the menu from " + describe(states[i].path) +
                          " (controls: " + std::to_string(states[i].controls.size()) + ")",
                      describe(states[i].path));
    }

    // Every state again, on the other screens and in the other language.
    for (std::size_t k = 1; k < std::size(kScreens); ++k) {
        for (const State& st : states) {
            Game g(kScreens[k]);
            ASSERT_TRUE(g.ok());
            errors.clear();
            std::string failed;
            const std::string sig = replay(g, st.path, &failed);
            const std::string where = describe(st.path);
            if (!failed.empty()) {
                found.add(failed + " cannot be pressed at " + kScreens[k].name +
                              " (covered, or off the screen)",
                          where);
                continue;
            }
            for (const std::string& e : errors)
                found.add(std::string("at ") + kScreens[k].name + " the presses logged: " + e,
                          where);
            checkLayout(g, where, found);
        }
    }

    if (const char* dir = std::getenv("LILYHOP_SCREEN_SCRIPTS")) {
        std::filesystem::create_directories(dir);
        for (std::size_t i = 0; i < states.size(); ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "state_%03zu.lhs", i);
            std::ofstream f(std::filesystem::path(dir) / name);
            f << "# " << describe(states[i].path) << "\n";
            // The frames the walk ran before each press and after the last, as it ran them.
            const State& st = states[i];
            f << "frames " << st.waits[0] << "\n";
            for (std::size_t k = 0; k < st.path.size(); ++k) {
                const std::string& p = st.path[k];
                if (p.rfind(kPopup, 0) == 0)
                    f << "# " << p << " opens from the game's code, not from a script\n";
                else if (p != kWait)
                    f << "click @" << p << "\n";
                f << "frames " << st.waits[k + 1] << "\n";
            }
        }
    }

    std::size_t edges = 0;
    for (const State& st : states) edges += st.next.size();
    std::printf(
        "screen flow: %zu states (%zu with the menu), %zu presses, %zu ways between states, "
        "%zu states past the bounds; %zu screens checked each; %zu findings\n",
        states.size(), menus, presses, edges, dropped, std::size(kScreens), found.size());
    if (std::getenv("LILYHOP_SCREEN_LIST") != nullptr) {
        for (std::size_t i = 0; i < states.size(); ++i) {
            std::printf("  state %zu: %s\n", i, describe(states[i].path).c_str());
            for (const std::string& c : states[i].controls) std::printf("      %s\n", c.c_str());
            for (std::size_t n : states[i].next) std::printf("      -> %zu\n", n);
        }
    }
    EXPECT_EQ(dropped, 0u) << "the walk met its bounds: raise them, or find why screens multiply";
    EXPECT_TRUE(found.empty()) << found.size() << " findings:\n" << found.report();
}

}  // namespace
}  // namespace lily::testing
