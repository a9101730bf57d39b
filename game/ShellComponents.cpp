/*
 * Connects the shell's ad manager, leave dialog, privacy panel and rating prompt to the game.
 * Small adapters implement the game's interfaces by forwarding to shell objects, and
 * `addShellComponents` stores factories and hooks for them in `Components`. Calls run from the
 * game through an adapter into the shell; the way back is by re-dispatched ad events and by the
 * callbacks handed to the leave dialog.
 */
#include "game/ShellComponents.h"

#include "game/GameRoot.h"
#include "promo/Market.h"
#include "runtime/app/Platform.h"
#include "shell/AdMobAsV3.h"
#include "shell/LeaveUi.h"
#include "shell/PrivacyPolicy.h"
#include "shell/RatingPrompt.h"

namespace game {
namespace {

// Passes the manager's calls through and its events on under the same names.
class AdMobComponent : public AdManager {
  public:
    // Subscribes to a fixed list of events, so an event missing from it does not reach listeners
    // on this component. The lambda keeps only the pointer to the name, which must therefore stay
    // valid as long as the subscription.
    explicit AdMobComponent(std::shared_ptr<shell::AdMobAsV3> m) : m_(std::move(m)) {
        for (const char* name :
             {shell::AdMobAsV3::DESTROY_BANNER, shell::AdMobAsV3::FAILED_LOAD,
              shell::AdMobAsV3::SCREEN_DISMISSED, shell::AdMobAsV3::LEAVE_APPLICATION,
              shell::AdMobAsV3::TIMER_ENDED, shell::AdMobAsV3::SCREEN_PRESENTED,
              shell::AdMobAsV3::REWARDED_OPENED, shell::AdMobAsV3::REWARDED_STARTED,
              shell::AdMobAsV3::REWARDED_REWARDED, shell::AdMobAsV3::REWARDED_CLOSED})
            m_->addEventListener(
                name, rt::listener(this, name, [this, name](rt::Event&) { dispatchEvent(name); }));
    }
    bool isSupported() const override { return m_->isSupported(); }
    void destroyAd() override { m_->destroyAd(); }
    void setVisibility(bool v) override { m_->setVisibility(v); }
    void showInterstitialAd(bool withLoadingScreen) override {
        m_->showInterstitialAd(withLoadingScreen);
    }
    // Reads the manager's field at each call, so a later change there shows at once.
    bool adsAllowed() const override { return m_->showAds; }
    nlohmann::json state() const override { return m_->state(); }

  private:
    std::shared_ptr<shell::AdMobAsV3> m_;
};

// Holds the prompt by value, unlike the other two adapters, which share ownership of their shell
// object; the prompt lives exactly as long as this component.
class RatingComponent : public RatingPromptApi {
  public:
    RatingComponent(rt::Platform& platform, rt::Stage& stage,
                    const std::optional<std::string>& storeId)
        : p_(platform, stage, storeId) {}
    void enableInlineStoreView() override { p_.enableInlineStoreView(); }
    bool areRatingConditionsMet() override { return p_.areRatingConditionsMet(); }
    bool didRateCurrentVersion() override { return p_.didRateCurrentVersion(); }
    void showRatingDialog() override { p_.showRatingDialog(); }
    void incrementEventCounter() override { p_.incrementEventCounter(); }
    nlohmann::json counters() const override { return p_.counters(); }

  private:
    shell::RatingPrompt p_;
};

class LeaveUiComponent : public LeaveDialog {
  public:
    explicit LeaveUiComponent(std::shared_ptr<shell::LeaveUi> ui) : ui_(std::move(ui)) {}
    // `GameRoot::orbivantaOnActivate` asks this on the return from a store page, to leave the
    // music off while the resume form is up.
    bool resumeOn() const override { return ui_->resumeOn; }
    nlohmann::json state() const override { return ui_->state(); }

  private:
    std::shared_ptr<shell::LeaveUi> ui_;
};

// The callbacks capture `root` by reference, so the root scene must outlive the dialog. Two of
// them return the address of a root field instead of its value, which lets the dialog see the
// current flag and change it in place.
std::shared_ptr<LeaveDialog> makeLeaveUi(rt::Stage& stage, GameRoot& root) {
    shell::LeaveUiHost host{
        .activateSound = [&root](bool on) { root.activateSound(on); },
        .preloaderActive = [&root] { return &root.preloaderActive; },
        .chartBoostInterstitial = [&root] { return &root.chartBoostInterstitial; },
        .adBannerVisible =
            [&root](bool visible) {
                // The support test comes first because `adMob` is dereferenced without a check of
                // its own.
                if (root.adSupported()) root.adMob->setVisibility(visible);
            },
        .showPromotionBanner =
            [&root](rt::Clip& parent, const shell::BannerBox& box) {
                // The hook is optional; when it is unset, no banner is drawn in the dialog.
                if (const auto& show = root.components().showDialogBanner) show(parent, box);
            },
    };
    return std::make_shared<LeaveUiComponent>(
        shell::LeaveUi::create(root.platform(), stage, std::move(host)));
}

}  // namespace

// Assigns only the members named here and leaves the rest of `c` as the caller set them.
void addShellComponents(Components& c) {
    c.makeAdManager = [](rt::Stage& stage, rt::Platform& platform,
                         const AdManagerConfig& k) -> std::shared_ptr<AdManager> {
        // The ids are passed by position: the Android banner and interstitial, then the iOS pair.
        // The rewarded ids come last and straight from the config, not from `units`.
        const AdUnitIds& u = k.units;
        return std::make_shared<AdMobComponent>(std::make_shared<shell::AdMobAsV3>(
            platform, stage, u.androidBanner, u.androidInterstitial, u.iosBanner, u.iosInterstitial,
            k.width, k.height, k.flag, k.testAds, k.preloadInterstitials, k.appId,
            k.androidRewarded, k.iosRewarded));
    };
    c.makeLeaveUi = makeLeaveUi;
    c.hidePrivacyPanel = [](GameRoot& root) {
        // Without a stage there is nowhere for a panel to be, so the call does nothing.
        if (rt::Stage* stage = root.stage())
            shell::PrivacyPolicy::INS(root.platform(), *stage, root.components().fetchPrivacyPage)
                ->hide();
    };
    c.privacyState = []() -> nlohmann::json {
        // Asks for the existing panel instead of going through `INS`, which needs a platform and a
        // stage; with no panel the state is null.
        auto p = shell::PrivacyPolicy::existing();
        return p ? p->state() : nlohmann::json(nullptr);
    };
    c.makeRatingPrompt =
        [](GameRoot& root,
           const std::optional<std::string>& storeId) -> std::shared_ptr<RatingPromptApi> {
        rt::Stage* stage = root.stage();
        // Callers must expect null when the root scene is off the stage.
        if (!stage) return nullptr;
        // The store kind is fixed for the build, so the prompt keeps the value, not the device.
        const std::string market =
            promo::Market::getInstance(root.platform().device).getCurrentMarket();
        // This hook belongs to the class, not to one prompt, so each call replaces it for all
        // prompts. It is set before the prompt is built.
        shell::RatingPrompt::currentMarket = [market] { return market; };
        return std::make_shared<RatingComponent>(root.platform(), *stage, storeId);
    };
}

}  // namespace game
