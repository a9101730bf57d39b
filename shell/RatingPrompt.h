#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rt {
class Stage;
struct Platform;
class Clip;
namespace sdk {
class RatingSdk;
}
}  // namespace rt

namespace shell {

// Asks the player, in the player's language, to rate the app in its store. The rating
// service keeps the conditions and counts; this class only words and forwards.
class RatingPrompt {
  public:
    // The prompt whose set-up reached the rating service.
    static RatingPrompt* ins;
    // The build's store kind ("playstore", "amazon", ...); empty when nothing tells it.
    static std::function<std::string()> currentMarket;

    RatingPrompt(rt::Platform& platform, rt::Stage& stage,
                 std::optional<std::string> storeId = std::nullopt,
                 const std::string& title = "RATE US",
                 const std::string& message = "Rate and/or Comment this game if you like it!",
                 const std::string& labelRate = "Rate Now",
                 const std::string& askMeLater = "Not Now",
                 const std::string& neverAskAgain = "Don't ask again", int conditionA = 2,
                 int conditionB = 1, int conditionC = 0, int conditionD = 1);
    ~RatingPrompt();
    RatingPrompt(const RatingPrompt&) = delete;
    RatingPrompt& operator=(const RatingPrompt&) = delete;

    std::string Title, Message, LabelRate, AskMeLater, NeverAskAgain;

    void setAutoPrompt(bool on = true);
    bool areRatingConditionsMet() const;
    void enableInlineStoreView();
    void disableInlineStoreView();
    void incrementEventCounter();
    void showRatingDialog();
    void goToRatingPage();
    bool didRateCurrentVersion() const;
    void resetRatingPrompt();
    void showInfo() const;
    void createUI();

    // The diagnostic panel once createUI has built it.
    const std::shared_ptr<rt::Clip>& panel() const { return panel_; }
    // Null where the rating service is not supported.
    rt::sdk::RatingSdk* sdk() const { return sdk_.get(); }
    // The dump's view: the service's counters and the player's answers.
    nlohmann::json counters() const;

  private:
    void log(const std::string& line) const;
    void onActivate();

    rt::Platform& platform_;
    rt::Stage& stage_;
    std::unique_ptr<rt::sdk::RatingSdk> sdk_;
    std::shared_ptr<rt::Clip> panel_;
};

}  // namespace shell
