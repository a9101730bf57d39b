/*
 * Connects the game to the rating service: it words the prompt, reports launches and events, and
 * passes requests on. The constructor decides everything that follows: where the service is
 * supported it creates sdk_, gives it the dialog presenter and listens for activations and
 * outcomes. Elsewhere sdk_ stays null, and the public methods that need it then do nothing or
 * answer false. The optional diagnostic panel calls the same public methods as the game would.
 */
#include "shell/RatingPrompt.h"

#include "localization/TranslateClass.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/InputEvents.h"
#include "runtime/sdk/RatingSdk.h"
#include "runtime/util/DebugLog.h"
#include "shell/RatingDialog.h"

namespace shell {

// With two prompts made in turn, this points to the second.
RatingPrompt* RatingPrompt::ins = nullptr;
std::function<std::string()> RatingPrompt::currentMarket;

namespace {
// Gives the catalogue's text for the key, or the fallback when the catalogue is gone, has no such
// key, or holds an empty text for it.
std::string textOr(const std::string& key, const std::string& fallback) {
    auto cat = loc::TranslateClass::instance.lock();
    if (!cat) return fallback;
    auto t = cat->getTxt(key);
    return t && !t->empty() ? *t : fallback;
}
}  // namespace

// Platform and stage are kept by reference, and the destructor still uses the platform, so they
// must outlive the prompt.
RatingPrompt::RatingPrompt(rt::Platform& platform, rt::Stage& stage,
                           std::optional<std::string> storeId, const std::string& title,
                           const std::string& message, const std::string& labelRate,
                           const std::string& askMeLater, const std::string& neverAskAgain,
                           int conditionA, int conditionB, int conditionC, int conditionD)
    : platform_(platform), stage_(stage) {
    // Returning here leaves sdk_ null, the five public texts empty and ins untouched; no listener
    // is registered either.
    if (!rt::sdk::RatingSdk::isSupported(platform)) {
        log("rating service is not supported on this platform (neither Android nor iOS)");
        return;
    }
    Title = textOr(loc::TranslateClass::IDS_TR_RATE_US, title);
    Message = textOr(loc::TranslateClass::IDS_TR_RATE_AND_COMMENT, message);
    LabelRate = textOr(loc::TranslateClass::IDS_TR_RATE_NOW, labelRate);
    AskMeLater = textOr(loc::TranslateClass::IDS_TR_NOT_NOW, askMeLater);
    NeverAskAgain = textOr(loc::TranslateClass::IDS_TR_DO_NOT_ASK_AGAIN, neverAskAgain);

    sdk_ = std::make_unique<rt::sdk::RatingSdk>(
        platform, std::move(storeId),
        rt::sdk::RatingTexts{title, message, labelRate, askMeLater, neverAskAgain},
        rt::sdk::RatingConditions{conditionA, conditionB, conditionC, conditionD});
    // The presenter and the auto-prompt setting go in before the first launch is reported, so that
    // report already finds both in place.
    sdk_->setPresenter(ratingDialogPresenter(platform, stage));
    sdk_->setAutoPrompt(false);
    sdk_->appLaunched();
    // The constructor has just reported one launch itself; every activation event after it reports
    // another. Two activations after construction make three calls of appLaunched in all.
    platform.app.addEventListener(rt::events::ACTIVATE,
                                  rt::listener(this, &RatingPrompt::onActivate));
    // The function is tested before it is called because calling an empty std::function throws.
    if (currentMarket && currentMarket() == "amazon") sdk_->useAmazonStore();

    struct Outcome {
        const char* type;
        const char* line;
    };
    static constexpr Outcome kOutcomes[] = {
        {rt::sdk::rating::DID_RATE, "User did rate!"},
        {rt::sdk::rating::DID_DECLINE, "user declined to rate."},
        {rt::sdk::rating::DID_NEVER, "user will never rate!"},
        {rt::sdk::rating::COULD_NOT_CONNECT, "Prompt could not be shown (internet connection?)"},
        {rt::sdk::rating::DID_SHOW, "Prompt is showing"},
    };
    // Outcomes are just logged here. The listener copies the pointer to the literal, not a
    // reference to the loop variable, so it stays valid after the loop.
    for (const Outcome& o : kOutcomes)
        sdk_->addEventListener(
            o.type, rt::listener(this, o.type, [this, line = o.line](rt::Event&) { log(line); }));
    // Set last, so ins never points to a prompt whose set-up stopped early.
    ins = this;
}

// A non-null sdk_ tells that the activation listener was registered and has to come off, since the
// platform outlives this object. ins is cleared only if it is still this prompt: when a newer one
// has taken it over, destroying the older must not unset it.
RatingPrompt::~RatingPrompt() {
    if (sdk_)
        platform_.app.removeEventListener(rt::events::ACTIVATE, this, &RatingPrompt::onActivate);
    if (ins == this) ins = nullptr;
}

void RatingPrompt::log(const std::string& line) const {
    rt::trace("[RatingPrompt] " + line);
}

// Needs no null check: the listener that leads here is added only once sdk_ exists, and the
// destructor removes it.
void RatingPrompt::onActivate() {
    sdk_->appLaunched();
}

void RatingPrompt::setAutoPrompt(bool on) {
    if (sdk_) sdk_->setAutoPrompt(on);
}

// False also means that there is no rating service, so callers can't tell that case from unmet
// conditions; sdk() or counters() can.
bool RatingPrompt::areRatingConditionsMet() const {
    return sdk_ && sdk_->areConditionsMet();
}

bool RatingPrompt::didRateCurrentVersion() const {
    return sdk_ && sdk_->didRateCurrentVersion();
}

void RatingPrompt::enableInlineStoreView() {
    if (!sdk_) return;
    log("Will use inline store view.");
    sdk_->useInlineStoreView(true);
}

void RatingPrompt::disableInlineStoreView() {
    if (!sdk_) return;
    log("will not use inline store view.");
    sdk_->useInlineStoreView(false);
}

void RatingPrompt::incrementEventCounter() {
    if (!sdk_) return;
    sdk_->userDidSignificantEvent();
    log("incremented event count.");
}

// The texts are read at the time of the call, so a change to the public strings shows in the next
// dialog.
void RatingPrompt::showRatingDialog() {
    if (!sdk_) return;
    log("Showing dialog...");
    sdk_->showPrompt({Title, Message, LabelRate, AskMeLater, NeverAskAgain});
}

void RatingPrompt::goToRatingPage() {
    if (sdk_) sdk_->openRatingPage();
}

void RatingPrompt::resetRatingPrompt() {
    if (!sdk_) return;
    sdk_->reset();
    log("rating prompt reset.");
}

void RatingPrompt::showInfo() const {
    if (!sdk_) return;
    log(std::string("did rate this=") + (didRateCurrentVersion() ? "true" : "false") +
        ",Conditions met=" + (areRatingConditionsMet() ? "true" : "false"));
}

void RatingPrompt::createUI() {
    // A diagnostic panel for development: status line and three actions. The game never
    // builds it; a host that wants it puts panel() where it likes.
    if (panel_) return;
    panel_ = std::make_shared<rt::Clip>();
    panel_->setName("ratingDiagnostics");
    panel_->addChild(std::make_shared<rt::Graphic>(rt::Rect{0, 0, 420, 150}, 0xFFFFFF, 0.9));
    auto status = std::make_shared<rt::TextField>(400, 40);
    status->setName("status_txt");
    status->setPosition(10, 8);
    status->setSelectable(false);
    panel_->addChild(status);
    // Copied into each button's listener, so it holds the status field weakly and skips the update
    // once the field is gone. Without the service both queries answer false and the line reads
    // "rated no, conditions not met".
    auto refresh = [this, weak = std::weak_ptr(status)] {
        if (auto tf = weak.lock())
            tf->setText(std::string("rated ") + (didRateCurrentVersion() ? "yes" : "no") +
                        ", conditions " + (areRatingConditionsMet() ? "met" : "not met"));
    };
    refresh();
    struct Action {
        const char* name;
        const char* label;
        void (RatingPrompt::*run)();
    };
    static constexpr Action kActions[] = {
        {"show_btn", "Show", &RatingPrompt::showRatingDialog},
        {"event_btn", "Event", &RatingPrompt::incrementEventCounter},
        {"reset_btn", "Reset", &RatingPrompt::resetRatingPrompt},
    };
    // Buttons are 125 wide with a step of 135, so they start at 10, 145 and 280; the last ends at
    // 405, inside the panel's 420. Another action would need a wider panel.
    double x = 10;
    for (const Action& a : kActions) {
        auto btn = std::make_shared<rt::Container>();
        btn->setName(a.name);
        btn->setButtonMode(true);
        // The button itself is the click's target, not the label or the background inside it.
        btn->setMouseChildren(false);
        btn->addChild(std::make_shared<rt::Graphic>(rt::Rect{0, 0, 125, 60}, 0x4FC3F7, 1));
        auto label = std::make_shared<rt::TextField>(125, 40);
        label->setText(a.label);
        label->setPosition(0, 10);
        btn->addChild(label);
        btn->setPosition(x, 70);
        btn->addEventListener(rt::events::CLICK,
                              rt::listener(this, a.name, [this, run = a.run, refresh](rt::Event&) {
                                  (this->*run)();
                                  // Runs after the action so that the status line reflects what
                                  // the action changed, such as a reset.
                                  refresh();
                              }));
        panel_->addChild(btn);
        x += 135;
    }
}

// Without the service the object holds "supported" alone, so a reader must check it before looking
// up the other keys.
nlohmann::json RatingPrompt::counters() const {
    if (!sdk_) return {{"supported", false}};
    return {{"supported", true},
            {"launches", sdk_->launches()},
            {"events", sdk_->events()},
            {"conditionsMet", sdk_->areConditionsMet()},
            {"rated", sdk_->didRateCurrentVersion()},
            {"neverAsk", sdk_->neverAsk()},
            {"showing", sdk_->promptShowing()}};
}

}  // namespace shell
