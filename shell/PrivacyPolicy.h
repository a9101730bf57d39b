#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/net/HttpClient.h"
#include "runtime/text/TextFormat.h"

namespace rt {
class Event;
class Stage;
class TextField;
struct Platform;
}  // namespace rt

namespace shell {

// A scrollable panel with the privacy policy, fetched from the web and cached so that the
// last policy read shows offline. One per process; while the offline message shows it
// retries the download a few times.
class PrivacyPolicy : public rt::Clip {
  public:
    static constexpr int CALL_TRY_EVERY_SEC = 240;
    static constexpr int CALL_TRY_MAX = 5;
    static constexpr const char* TXT_PLEASE_CONNECT =
        "No Internet connexion detected. Please first connect to Internet to read our "
        "Privacy Policy.";
    static constexpr const char* TXT_PRIVACY_POLICY = "Privacy Policy";
    static constexpr const char* DIRECTORY = "mivo";
    static constexpr const char* CACHE_FILE = "privacy.ptx";
    static constexpr std::uint32_t LINK_COLOR = 0x00C26F;
    static constexpr std::size_t MIN_TEXT_LEN = 3000;
    // A page past this is refused like a failed answer. Real policies with their markup
    // run to hundreds of kilobytes; the cache keeps only what fits its own rule.
    static constexpr std::size_t MAX_PAGE_BYTES = 4u << 20;
    // What of a page is laid out: as much as the former 256 KB cap let through, since its
    // layout runs on the loop and grows faster than the text.
    static constexpr std::size_t MAX_SHOWN_CHARACTERS = 256u << 10;

    using Fetch = std::function<void(const std::string& url, rt::HttpClient::Callback)>;

    // The single panel, made on first use (reads the cache and starts the download). It
    // fetches the page with `fetch`; empty, over HTTP trusting the promotion's authorities.
    static std::shared_ptr<PrivacyPolicy> INS(rt::Platform& platform, rt::Stage& stage,
                                              Fetch fetch = {});
    static std::shared_ptr<PrivacyPolicy> existing() { return _INS; }
    // Drops the single panel (the app that made it is going).
    static void release() { _INS.reset(); }
    PrivacyPolicy(rt::Platform& platform, rt::Stage& stage, Fetch fetch = {});
    ~PrivacyPolicy() override;

    void show(rt::DisplayObject& container);
    void hide();

    // The page's address: privacy.url, else https on the promotion host.
    static std::string pageUrl(const rt::Platform& platform);
    std::filesystem::path cachePath() const;
    // callCount, callDelay, text (what is on show), policy (false for the offline message).
    nlohmann::json state() const;

  private:
    void construct();
    void accept(const std::optional<std::string>& html);
    void placeThumb();
    void download();
    void tick();
    void onDown(rt::Event& e);
    void onUp();
    void openLinkAt(double stageX, double stageY);

    static std::shared_ptr<PrivacyPolicy> _INS;

    rt::Platform& platform_;
    rt::Stage& stage_;
    std::shared_ptr<rt::TextField> txt;
    std::shared_ptr<rt::Clip> btnScroll, btnClose;
    std::unique_ptr<rt::HttpClient> http_;
    Fetch fetch_;
    rt::Stage* shownOn_ = nullptr;
    bool _inited = false;
    bool _press = false;
    bool policyOnShow_ = false;
    int _lastMouseY = 0;
    // A press that moves further than this is a drag, not a tap on a link.
    static constexpr double TAP_SLOP = 12;
    double downX_ = 0, downY_ = 0;
    bool dragged_ = false;
    // The policy's link spans and their addresses, in text order.
    std::vector<rt::TextSpan> linkSpans_;
    std::vector<std::string> links_;
    int _txtYs = 0;
    int _txtYm = 0;
    int _callDelay = CALL_TRY_EVERY_SEC;
    int _callCount = 0;
};

}  // namespace shell
