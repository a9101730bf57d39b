#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace rt {
class Stage;
class KeyValueStore;
struct Platform;
}  // namespace rt

namespace rt::sdk {

// Outcomes of the rating prompt.
namespace rating {
inline constexpr const char* DID_RATE = "didRate";
inline constexpr const char* DID_DECLINE = "didDecline";  // later
inline constexpr const char* DID_NEVER = "didNeverAsk";
inline constexpr const char* COULD_NOT_CONNECT = "couldNotConnect";
inline constexpr const char* DID_SHOW = "didShowPrompt";
}  // namespace rating

struct RatingTexts {
    std::string title, message, rate, later, never;
};

// What a prompt on screen offers; the presenter calls back with the player's choice.
enum class RatingChoice { Rate, Later, Never };
using RatingPresenter =
    std::function<void(const RatingTexts&, std::function<void(RatingChoice)> choose)>;

// When the prompt may ask: after this many launches and events, this many days after
// the first launch, and after a "later" only once this many more launches have passed.
// The simulated service keeps no calendar: every launch counts as the first day.
struct RatingConditions {
    int launchesUntilPrompt = 2;
    int eventsUntilPrompt = 1;
    int daysUntilPrompt = 0;
    int launchesBeforeReminding = 1;
};

// The simulated rating service (setting rating.simulation: "ok", "off" for a device
// without it, "offline" for one without network). Counts launches and events, keeps
// the player's answers in the store "ratingService", and shows the prompt through a
// presenter.
class RatingSdk : public EventDispatcher {
  public:
    static bool isSupported(const Platform& platform);

    RatingSdk(Platform& platform, std::optional<std::string> storeId, RatingTexts defaults,
              RatingConditions conditions);
    ~RatingSdk() override;

    void setPresenter(RatingPresenter p) { presenter_ = std::move(p); }
    void setAutoPrompt(bool on) { autoPrompt_ = on; }
    bool autoPrompt() const { return autoPrompt_; }
    void useInlineStoreView(bool on) { inlineStore_ = on; }
    bool inlineStoreView() const { return inlineStore_; }
    void useAmazonStore() { amazon_ = true; }
    bool amazonStore() const { return amazon_; }
    const std::optional<std::string>& storeId() const { return storeId_; }
    const RatingTexts& defaults() const { return defaults_; }

    void appLaunched();
    void userDidSignificantEvent();
    bool areConditionsMet() const;
    bool didRateCurrentVersion() const;
    void showPrompt(const RatingTexts& texts);
    void openRatingPage();
    void reset();

    int launches() const { return launches_; }
    int events() const { return events_; }
    bool neverAsk() const { return never_; }
    bool promptShowing() const { return showing_; }

  private:
    void choose(RatingChoice c);
    void save();
    void notify(const char* outcome);

    Platform& platform_;
    std::optional<std::string> storeId_;
    RatingTexts defaults_;
    RatingConditions cond_;
    bool offline_ = false;
    std::shared_ptr<KeyValueStore> store_;
    RatingPresenter presenter_;
    bool autoPrompt_ = true, inlineStore_ = false, amazon_ = false, showing_ = false;
    int launches_ = 0, events_ = 0, remindAtLaunch_ = 0;
    bool rated_ = false, never_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rt::sdk
