/*
 * Decides when to ask the player for a rating and remembers the answer. Launches and events are
 * counted and saved, and a launch that meets the conditions shows the prompt through the
 * presenter. The player's choice comes back through choose, which updates the saved state,
 * announces the outcome and, for a rating, opens the store page. Without a usable store the same
 * logic runs on counts held in memory.
 */
#include "runtime/sdk/RatingSdk.h"

#include <charconv>

#include "runtime/app/Platform.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/util/DebugLog.h"

namespace rt::sdk {
namespace {
constexpr const char* kStore = "ratingService";

// Accepts only a whole, non-negative number that fits an int: "12" gives 12, while "12x", "-3", an
// empty text or an overflowing value gives 0, the same as a missing key.
int readInt(KeyValueStore& s, const std::string& key) {
    const std::string v = s.get(key).value_or("0");
    int n = 0;
    const auto [end, err] = std::from_chars(v.data(), v.data() + v.size(), n);
    return err == std::errc() && end == v.data() + v.size() && n >= 0 ? n : 0;
}
}  // namespace

bool RatingSdk::isSupported(const Platform& platform) {
    return platform.settings.get("rating.simulation", "ok") != "off";
}

RatingSdk::RatingSdk(Platform& platform, std::optional<std::string> storeId, RatingTexts defaults,
                     RatingConditions conditions)
    : platform_(platform),
      storeId_(std::move(storeId)),
      defaults_(std::move(defaults)),
      cond_(conditions),
      offline_(platform.settings.get("rating.simulation") == "offline") {
    try {
        store_ = KeyValueStore::open(platform.paths, kStore);
        launches_ = readInt(*store_, "launches");
        events_ = readInt(*store_, "events");
        remindAtLaunch_ = readInt(*store_, "remindAtLaunch");
        rated_ = readInt(*store_, "rated") != 0;
        never_ = readInt(*store_, "never") != 0;
    } catch (const std::exception&) {
        store_.reset();  // counts then live for this run only
    }
}

RatingSdk::~RatingSdk() {
    *alive_ = false;
}

void RatingSdk::save() {
    // After a failed open, saving does nothing and the callers need no check of their own.
    if (!store_) return;
    store_->set("launches", std::to_string(launches_));
    store_->set("events", std::to_string(events_));
    store_->set("remindAtLaunch", std::to_string(remindAtLaunch_));
    store_->set("rated", rated_ ? "1" : "0");
    store_->set("never", never_ ? "1" : "0");
    store_->flush();
}

void RatingSdk::notify(const char* outcome) {
    dispatchEvent(outcome);
}

void RatingSdk::appLaunched() {
    ++launches_;
    save();
    // Prompts are started by launches only; a significant event just counts towards the next one.
    // With the default conditions, a launch, an event and a second launch bring up the prompt.
    if (autoPrompt_ && areConditionsMet() && !didRateCurrentVersion()) showPrompt(defaults_);
}

void RatingSdk::userDidSignificantEvent() {
    ++events_;
    save();
}

bool RatingSdk::areConditionsMet() const {
    if (never_ || rated_) return false;
    const int days = 0;
    // The launch number set by "later" is a further lower bound; it is 0 until the player has
    // chosen that, and so has no effect.
    return launches_ >= cond_.launchesUntilPrompt && events_ >= cond_.eventsUntilPrompt &&
           days >= cond_.daysUntilPrompt && launches_ >= remindAtLaunch_;
}

bool RatingSdk::didRateCurrentVersion() const {
    return rated_;
}

// Does not check the conditions, so a direct call can prompt even a player who has rated or
// declined for good.
void RatingSdk::showPrompt(const RatingTexts& texts) {
    if (showing_) return;
    if (offline_ || !presenter_) {
        notify(rating::COULD_NOT_CONNECT);
        return;
    }
    // Set before the presenter runs, because choose ignores answers while nothing is showing, and
    // a presenter may answer at once.
    showing_ = true;
    // A presenter may keep the callback longer than this object lives; the weak token turns a late
    // answer into nothing.
    std::weak_ptr<bool> token = alive_;
    presenter_(texts, [this, token](RatingChoice c) {
        if (auto t = token.lock(); t && *t) choose(c);
    });
    notify(rating::DID_SHOW);
}

void RatingSdk::choose(RatingChoice c) {
    if (!showing_) return;
    // Cleared first, so a second answer from the same prompt is dropped and a listener may show a
    // new prompt.
    showing_ = false;
    switch (c) {
        case RatingChoice::Rate:
            rated_ = true;
            save();
            notify(rating::DID_RATE);
            openRatingPage();
            break;
        case RatingChoice::Later:
            // With the default of 1, "later" at launch 2 stores 3, so the next launch may ask
            // again.
            remindAtLaunch_ = launches_ + cond_.launchesBeforeReminding;
            save();
            notify(rating::DID_DECLINE);
            break;
        case RatingChoice::Never:
            never_ = true;
            save();
            notify(rating::DID_NEVER);
            break;
    }
}

void RatingSdk::openRatingPage() {
    // An empty identifier (iOS) names no page the desktop can open.
    if (storeId_) {
        if (!storeId_->empty()) platform_.links.open("market://details?id=" + *storeId_);
        return;
    }
    // Given none, the service opens the app's own page in the store it was installed from.
    const std::string package = platform_.settings.get("app.packageId");
    if (package.empty()) return;
    // The explicit Amazon choice outranks the device's store kind; a kind other than "amazon" or
    // "samsung" gets the market link.
    const std::string kind = amazon_ ? "amazon" : platform_.device.storeKind();
    const std::string url = kind == "amazon"    ? "amzn://apps/android?p=" + package
                            : kind == "samsung" ? "samsungapps://ProductDetail/" + package
                                                : "market://details?id=" + package;
    trace("rating page " + url);
    platform_.links.open(url);
}

// Clears the saved answers as well as the counts, so a player who had rated or refused can be
// asked again.
void RatingSdk::reset() {
    launches_ = events_ = remindAtLaunch_ = 0;
    rated_ = never_ = false;
    save();
}

}  // namespace rt::sdk
