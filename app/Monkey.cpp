#include "app/Monkey.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "game/GameRoot.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"

namespace app {
namespace {

constexpr double kStageW = 1280, kStageH = 768;
// Presses may land a little off the stage, as a finger at the screen's edge does.
constexpr double kMargin = 40;

std::string coords(rt::Point p) {
    std::ostringstream o;
    o << std::fixed << std::setprecision(1) << p.x << " " << p.y;
    return o.str();
}

bool interactive(const rt::DisplayObject& n) {
    for (const char* type :
         {rt::events::MOUSE_DOWN, rt::events::MOUSE_UP, rt::events::CLICK, rt::events::MOUSE_OVER})
        if (n.hasEventListener(type)) return true;
    auto* c = dynamic_cast<const rt::Container*>(&n);
    return c && c->buttonMode();
}

void collect(rt::DisplayObject& n, std::vector<rt::DisplayObject*>& all,
             std::vector<rt::DisplayObject*>& active) {
    if (!n.visible()) return;
    const rt::Rect b = n.stageBounds();
    const bool onStage =
        b.w > 0 && b.h > 0 && b.x < kStageW && b.y < kStageH && b.x + b.w > 0 && b.y + b.h > 0;
    if (onStage) {
        all.push_back(&n);
        if (interactive(n)) active.push_back(&n);
    }
    if (auto* c = dynamic_cast<rt::Container*>(&n))
        for (const auto& kid : c->children()) collect(*kid, all, active);
}

// What stands over the screens and the line that clears it, tried in this order; a line
// whose node is not shown fails and is skipped.
constexpr const char* kClearing[] = {
    "click **.leaveui_no",
    "click **.resume_ui",
    "click **.closeAd",
    "click **.later_btn",
};

// The root scene's screens: preloader, title, room choice, decoration, show, the way back.
constexpr int kScreens[] = {1, 2, 3, 4, 5, 7};
constexpr int kRooms = 8;
// From a press on the show screen's ad to the next press on Show: the network loads its next
// ad in 1.5 s (ads.latencyMs), and the show screen comes about 20 frames after the press.
constexpr long kAdReloadFrames = 28;

}  // namespace

Monkey::Monkey(GameApp& app, ScenarioRunner& runner, unsigned seed, std::ostream* record)
    : app_(app), runner_(runner), random_(seed), record_(record) {
    app_.appEvents().addEventListener(rt::events::DEACTIVATE, rt::listener(this, &Monkey::wentOut));
    app_.appEvents().addEventListener(rt::events::ACTIVATE, rt::listener(this, &Monkey::cameBack));
}

Monkey::~Monkey() {
    app_.appEvents().removeEventListener(rt::events::DEACTIVATE, this, &Monkey::wentOut);
    app_.appEvents().removeEventListener(rt::events::ACTIVATE, this, &Monkey::cameBack);
}

void Monkey::keep(const std::string& line) {
    ++lines_;
    // A recorded run keeps its script in the file alone: in memory it would grow with play
    // in the process whose memory is being checked.
    if (record_)
        *record_ << line << std::endl;
    else
        script_.push_back(line);
}

int Monkey::between(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random_);
}

void Monkey::exec(const std::string& line) {
    keep(line);
    runner_.run(line);
}

void Monkey::ticks(int n) {
    n = static_cast<int>(std::min<long>(n, limit_ - frames_));
    if (n <= 0) return;
    exec(n == 1 ? "tick" : "tick " + std::to_string(n));
    frames_ += n;
    if (progress_) progress_(frames_);
}

rt::Point Monkey::randomPlace() {
    std::uniform_real_distribution<double> x(-kMargin, kStageW + kMargin);
    std::uniform_real_distribution<double> y(-kMargin, kStageH + kMargin);
    return {std::round(x(random_) * 10) / 10, std::round(y(random_) * 10) / 10};
}

bool Monkey::randomNode(rt::Point& aim) {
    std::vector<rt::DisplayObject*> all, active;
    collect(app_.stage(), all, active);
    const auto& pool = (!active.empty() && between(0, 9) < 8) ? active : all;
    if (pool.empty()) return false;
    const rt::DisplayObject* node = pool[between(0, static_cast<int>(pool.size()) - 1)];
    const rt::Point p = ScenarioRunner::aimPoint(app_.stage(), *node);
    aim = {std::round(p.x * 10) / 10, std::round(p.y * 10) / 10};
    return true;
}

bool Monkey::endsTheApp(rt::Point p) const {
    for (const rt::DisplayObject* n = app_.stage().hitTarget(p); n; n = n->parent())
        if (n->name() == "leaveui_yes") return true;
    return false;
}

void Monkey::tap(rt::Point p, bool release) {
    if (endsTheApp(p)) return;
    exec("down " + coords(p));
    ticks(between(0, 3));
    if (!release || endsTheApp(p)) return;
    exec("up " + coords(p));
}

void Monkey::hold(rt::Point p) {
    if (endsTheApp(p)) return;
    exec("down " + coords(p));
    ticks(between(10, 60));
    if (!endsTheApp(p)) exec("up " + coords(p));
}

void Monkey::drag(rt::Point from) {
    if (endsTheApp(from)) return;
    exec("down " + coords(from));
    rt::Point at = from;
    for (int i = between(1, 12); i > 0; --i) {
        const rt::Point to = between(0, 2)
                                 ? randomPlace()
                                 : rt::Point{at.x + between(-60, 60), at.y + between(-60, 60)};
        at = to;
        exec("move " + coords(at));
        ticks(between(0, 2));
    }
    if (!endsTheApp(at)) exec("up " + coords(at));
}

std::vector<std::string> Monkey::openLanguages() {
    std::vector<rt::DisplayObject*> all, active;
    collect(app_.stage(), all, active);
    auto box = std::find_if(all.begin(), all.end(),
                            [](const rt::DisplayObject* n) { return n->name() == "mcComboBox"; });
    if (box == all.end()) return {};
    const rt::Point p = ScenarioRunner::aimPoint(app_.stage(), **box);
    exec("move " + coords({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10}));
    ticks(2);
    all.clear(), active.clear();
    collect(app_.stage(), all, active);
    std::vector<std::string> names;
    for (const rt::DisplayObject* n : all)
        if (n->name().starts_with("lang_") && n->name() != "lang_box") names.push_back(n->name());
    return names;
}

void Monkey::pickLanguage() {
    const std::vector<std::string> names = openLanguages();
    if (names.empty()) return;
    tryLine("click **." + names[between(0, static_cast<int>(names.size()) - 1)]);
}

void Monkey::pickEveryLanguage() {
    const std::vector<std::string> names = openLanguages();
    for (std::size_t i = 0; i < names.size() && frames_ < limit_; ++i) {
        if (i > 0) openLanguages();
        tryLine("click **." + names[i]);
        ticks(1);
    }
}

bool Monkey::tryLine(const std::string& line) {
    // Kept even when its node is missing: a replay skips it as this run did.
    keep(line);
    try {
        runner_.run(line);
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

void Monkey::act() {
    rt::Point p;
    const int roll = between(0, 99);
    if (roll < 26) {
        if (randomNode(p)) tap(p, between(0, 9) > 0);
    } else if (roll < 30) {
        // Impatient presses on one place, and a press held down (a held zoom button).
        if (randomNode(p)) {
            if (between(0, 1))
                for (int i = between(2, 5); i > 0; --i) tap(p, true);
            else
                hold(p);
        }
    } else if (roll < 45) {
        tap(randomPlace(), between(0, 9) > 0);
    } else if (roll < 58) {
        drag(between(0, 1) && randomNode(p) ? p : randomPlace());
    } else if (roll < 70) {
        exec("move " + coords(randomPlace()));
    } else if (roll < 73) {
        static constexpr const char* kKeys[] = {"back", "menu", "search", "other"};
        exec(std::string("key ") + kKeys[between(0, 3)]);
    } else if (roll < 75) {
        // Leaving for the background comes back later, as a player does.
        exec(away_ ? "activate" : "deactivate");
        away_ = !away_;
    } else if (roll < 77) {
        pickLanguage();
    } else {
        ticks(between(1, roll < 95 ? 8 : 90));
    }
    // Back from the background within a few seconds: a run spent away tests nothing.
    if (away_ && between(0, 19) == 0) exec("activate"), away_ = false;
}

void Monkey::run(long frames, const std::function<void(long)>& progress) {
    limit_ = frames;
    progress_ = progress;
    tour();
    while (frames_ < limit_ && !app_.appEvents().exitRequested()) act();
    if (away_) exec("activate"), away_ = false;
}

bool Monkey::covered() const {
    const auto& stage = app_.stage();
    return stage.getChildByName("loadingAd") || stage.getChildByName("adTransition") ||
           stage.getChildByName("testAd");
}

void Monkey::clearCovers() {
    for (const char* line : kClearing) tryLine(line);
}

bool Monkey::pressOn(int room) {
    switch (app_.root()->currentFrame()) {
        case 2:
            return !covered() && tryLine("click root.play_btn");
        case 3:
            return tryLine("click **.personSelect_mc" + std::to_string(room));
        case 4:
            // Show closes a curtain first; a press on its way would start it over.
            if (const auto curtain =
                    std::dynamic_pointer_cast<rt::Clip>(app_.root()->getChildByName("zc_mc"));
                curtain && curtain->currentFrame() > 1)
                return true;
            return tryLine("click root.show_btn");
        case 5:
            return tryLine("click root.btn_mc.replay_btn");
        default:
            return false;
    }
}

void Monkey::tour() {
    const long until = std::min(limit_, kTourFrames);
    std::set<int> screens;
    std::vector<int> rooms(kRooms);
    for (int i = 0; i < kRooms; ++i) rooms[i] = i + 1;
    game::GameRoot& root = *app_.root();
    bool languages = false;
    long adClickedAt = -kAdReloadFrames;
    while (frames_ < until && !app_.appEvents().exitRequested()) {
        const int at = root.currentFrame();
        screens.insert(at);
        // Every language once on the title: each brings its faces and their glyphs.
        if (at == 2 && !languages && !covered()) {
            const long run = limit_;
            limit_ = until;
            pickEveryLanguage();
            limit_ = run;
            languages = true;
        }
        if (at == 4) std::erase(rooms, root.personSelectFlag);
        if (at == 2 && screens.size() == std::size(kScreens) && rooms.empty()) return;
        const int room = rooms.empty() ? between(1, kRooms)
                                       : rooms[between(0, static_cast<int>(rooms.size()) - 1)];
        // A Play with its loading screen and interstitial takes about 150 frames more than one
        // without, too many for eight rooms before frame 1000. After the first round's, the
        // show screen's ad sends the player to the advertiser for two seconds, and a Play
        // pressed before the return goes straight on.
        if (at == 5 && !rooms.empty() && app_.stage().getChildByName("testAd")) {
            // Back from the last trip first, or its return would cut this one short.
            if (!outside_ && tryLine("click **.testAd")) adClickedAt = frames_;
        } else if (at == 4 && frames_ - adClickedAt < kAdReloadFrames) {
            // The next show screen has an ad only once the network has loaded another.
        } else if (covered() || !pressOn(room)) {
            clearCovers();
        }
        ticks(between(1, 4));
    }
}

std::string Monkey::reachPlay() {
    limit_ = frames_ + 30L * 60 * 5;
    progress_ = {};
    bool pressed = false;
    while (frames_ < limit_) {
        if (app_.appEvents().exitRequested()) return "the app exited";
        clearCovers();
        const int at = app_.root()->currentFrame();
        if (at == 3 && pressed && !covered()) return "";
        if (pressOn(1) && at == 2) pressed = true;
        ticks(between(1, 10));
    }
    return "no room choice within five minutes of play: frame " +
           std::to_string(app_.root()->currentFrame());
}

}  // namespace app
