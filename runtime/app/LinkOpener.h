#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rt {

// Opens store and web pages in the system; only web and store links that name something
// past the scheme, without control characters. Every way out of the app passes here, so an
// adult check set on it stands in front of all of them.
class LinkOpener {
  public:
    // An adult check: ask shows it and calls pass() only once it is passed (a failed or
    // dismissed check calls nothing); showing tells whether it is up.
    struct LeaveCheck {
        std::function<void(std::function<void()> pass)> ask;
        std::function<bool()> showing;
    };

    virtual ~LinkOpener() = default;
    // With a check set and outside a passed action, the link opens only after the check
    // (true: asked for); otherwise at once.
    bool open(const std::string& url);
    // An action that takes the player out of the app (a store click with its reports, a
    // tap on an ad): at once without a check, else only once the check is passed.
    void leaveApp(std::function<void()> action);
    void setLeaveCheck(LeaveCheck check) { check_ = std::move(check); }
    bool hasLeaveCheck() const { return static_cast<bool>(check_.ask); }
    // Whether the adult check is up (what stays on top yields to it meanwhile).
    bool checking() const { return check_.showing && check_.showing(); }
    const std::vector<std::string>& opened() const { return opened_; }
    // A web or store address: the only ones the game opens.
    static bool allowed(const std::string& url);
    static bool isWeb(const std::string& url);

  protected:
    virtual bool launch(const std::string& url) = 0;

  private:
    std::vector<std::string> opened_;
    LeaveCheck check_;
    bool passed_ = false;  // inside an action whose check was passed
};

// Records links without launching anything (headless runs, tests).
class RecordingLinkOpener : public LinkOpener {
  protected:
    bool launch(const std::string&) override { return true; }
};

}  // namespace rt
