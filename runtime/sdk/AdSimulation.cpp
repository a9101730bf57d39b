/*
 * Plays the ad network from settings: they decide whether requests are filled, how long answers
 * take and when a shown ad closes by itself. Answers and auto-closes run as timers on the
 * platform's loop, guarded by a weak token that silently drops the callback once its owner has
 * gone or set the flag to false. Presenting an ad puts a test view on the stage and connects its
 * close button, its tap and the device keys to the caller's callbacks. The stage and platform are
 * held by reference and must outlive the simulator.
 */
#include "runtime/sdk/AdSimulation.h"

#include <algorithm>

#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/events/InputEvents.h"
#include "runtime/sdk/TestAdView.h"
#include "runtime/util/DebugLog.h"

namespace rt::sdk {
namespace {
// Text is tried first, and getNumber only when there is none. std::stod reads a leading number, so
// "250ms" gives 250, while "abc" or a value out of range throws and gives the fallback.
double numberSetting(const Settings& s, const std::string& key, double fallback) {
    const std::string v = s.get(key);
    if (!v.empty()) {
        try {
            return std::stod(v);
        } catch (const std::exception&) {
            return fallback;
        }
    }
    return s.getNumber(key, fallback);
}
}  // namespace

std::string RequestConfiguration::describe() const {
    return std::string(" childDirected=") + (childDirected ? "true" : "false") +
           " maxContentRating=" + maxContentRating;
}

// Any other text, a misspelt mode included, means Ok.
Simulation parseSimulation(const std::string& setting) {
    if (setting == "fail") return Simulation::Fail;
    if (setting == "unsupported") return Simulation::Unsupported;
    return Simulation::Ok;
}

AdSimulation AdSimulation::fromSettings(const Platform& platform, const std::string& modeKey) {
    const Settings& s = platform.settings;
    AdSimulation sim;
    sim.mode = parseSimulation(s.get(modeKey, "ok"));
    // The struct's own default is the fallback, and a negative delay becomes 0. These keys stay
    // the same whichever modeKey is passed.
    sim.latencyMs = std::max(0.0, numberSetting(s, "ads.latencyMs", sim.latencyMs));
    sim.autoCloseMs = std::max(0.0, numberSetting(s, "ads.autoCloseMs", sim.autoCloseMs));
    sim.request.childDirected = s.getBool("ads.childDirected", true);
    // A rating the networks do not know would loosen nothing: it stays family-safe.
    const std::string rating = s.get("ads.maxContentRating", "G");
    // The match is exact: "pg" matches nothing and leaves the default rating in place.
    for (const char* known : {"G", "PG", "T", "MA"})
        if (rating == known) sim.request.maxContentRating = rating;
    return sim;
}

AdSimulator::AdSimulator(Stage& stage, Platform& platform, AdSimulation simulation)
    : stage_(stage), platform_(platform), sim_(simulation) {}

void AdSimulator::logRequest(const std::string& what) const {
    trace("[ad sdk] request " + what + sim_.request.describe());
}

void AdSimulator::later(double ms, std::weak_ptr<bool> token, std::function<void()> fn) const {
    platform_.loop.timers().setTimeout(ms, [token, fn = std::move(fn)] {
        // Checked when the timer fires, not when it is set. The lock fails once the flag is freed;
        // the value matters while somebody still holds a copy after the owner's destructor, as
        // SdkFullScreenAd::present does during its notices.
        if (auto t = token.lock(); t && *t) fn();
    });
}

void AdSimulator::answer(std::weak_ptr<bool> token, std::function<void(bool)> fn) const {
    // Settled when the request is made; the timer only delivers it.
    const bool filled = sim_.mode != Simulation::Fail;
    later(sim_.latencyMs, std::move(token), [fn = std::move(fn), filled] { fn(filled); });
}

void AdSimulator::leaveApp() const {
    AppEvents& app = platform_.app;
    app.deactivated();
    // Captures the app's events and not this simulator, so the return to the app does not depend
    // on the simulator still being there.
    platform_.loop.timers().setTimeout(sim_.awayMs, [&app] { app.activated(); });
}

std::shared_ptr<TestAdView> AdSimulator::present(const std::string& label,
                                                 std::weak_ptr<bool> token,
                                                 std::function<void()> onClose,
                                                 std::function<void()> onClick) const {
    auto view = std::make_shared<TestAdView>(stage_.stageWidth(), stage_.stageHeight(), label,
                                             sim_.request);
    // Copied, not moved: the key listener and the auto-close timer below need the callback too.
    view->onClose = onClose;
    // A tap takes the player to the advertiser: the way out every link takes.
    LinkOpener& links = platform_.links;
    view->onClick = [&links, onClick = std::move(onClick)] { links.leaveApp(onClick); };
    view->holdBack = [&links] { return links.checking(); };
    view->showOn(stage_);
    // A device's ad activity takes Back and Menu itself: they close the ad, and the app
    // behind it never sees them.
    std::weak_ptr<TestAdView> keysFor = view;
    // This listener is registered on the app's events, not on the view, so it holds the view
    // weakly; a shared pointer here would keep the ad alive for as long as the listener stays
    // registered.
    AppEvents& app = platform_.app;
    app.addEventListener(
        events::KEY_DOWN,
        listener(view.get(), "adKeys",
                 [keysFor, onClose](Event& e) {
                     // Holds the view for the length of the handler, since onClose may drop the
                     // owner's reference to it.
                     auto v = keysFor.lock();
                     const Key key = static_cast<KeyboardEvent&>(e).key;
                     if (!v || !v->parent() || (key != Key::Back && key != Key::Menu)) return;
                     e.preventDefault();
                     e.stopImmediatePropagation();
                     onClose();
                 }),
        kAdKeyPriority);
    // Takes the key listener off the app when the ad leaves the stage; otherwise one would pile up
    // per ad shown. The raw pointer serves as part of the listener's key, and a shared one would
    // make the view own itself.
    view->addEventListener(events::REMOVED_FROM_STAGE,
                           listener(view.get(), "adKeysGone", [&app, v = view.get()](Event&) {
                               app.removeEventListener(events::KEY_DOWN, keyOf(v, "adKeys"));
                           }));
    // Zero means the ad stays until something closes it.
    if (sim_.autoCloseMs > 0) {
        std::weak_ptr<TestAdView> shown = view;
        later(sim_.autoCloseMs, std::move(token), [shown, onClose = std::move(onClose)] {
            // onClose acts on whatever ad its handle shows at that moment. If the player closed
            // this ad and opened another from the same handle, this timer finds its own view
            // without a parent and leaves the newer one alone.
            if (auto v = shown.lock(); v && v->parent()) onClose();
        });
    }
    return view;
}

}  // namespace rt::sdk
