#pragma once
#include <functional>
#include <memory>
#include <string>

namespace rt {
class Stage;
struct Platform;
}  // namespace rt

namespace rt::sdk {

class TestAdView;

// How a simulated SDK behaves, from its setting: "ok", "fail" or "unsupported".
enum class Simulation { Ok, Fail, Unsupported };
Simulation parseSimulation(const std::string& setting);

// What every ad request asks of the network, as a device SDK's request configuration does:
// child-directed treatment and the highest content rating of the ads it may fill with.
struct RequestConfiguration {
    bool childDirected = true;
    std::string maxContentRating = "G";  // "G", "PG", "T" or "MA"
    // " childDirected=true maxContentRating=G", for the request log lines.
    std::string describe() const;
};

// Behaviour of a simulated ad network: the mode from its own setting, the latency and
// auto-close from ads.latencyMs and ads.autoCloseMs, and the request configuration from
// ads.childDirected and ads.maxContentRating, which both networks share.
struct AdSimulation {
    Simulation mode = Simulation::Ok;
    double latencyMs = 1500;
    double autoCloseMs = 0;  // 0: a shown ad waits for its close button
    double awayMs = 2000;    // how long a click on an ad keeps the player out of the app
    RequestConfiguration request;
    static AdSimulation fromSettings(const Platform& platform,
                                     const std::string& modeKey = "ads.simulation");
};

// What the simulated ad networks do alike, every delay on the loop's clock.
class AdSimulator {
  public:
    // A shown ad hears the device keys before anything in the app.
    static constexpr int kAdKeyPriority = 1000;
    AdSimulator(Stage& stage, Platform& platform, AdSimulation simulation);

    bool supported() const { return sim_.mode != Simulation::Unsupported; }
    Stage& stage() const { return stage_; }
    Platform& platform() const { return platform_; }
    const AdSimulation& simulation() const { return sim_; }
    const RequestConfiguration& requestConfiguration() const { return sim_.request; }
    // Logs a request with the configuration it carries: "[ad sdk] request WHAT childDirected=…".
    void logRequest(const std::string& what) const;

    // Runs fn after ms on the loop's clock, unless the token has died by then.
    void later(double ms, std::weak_ptr<bool> token, std::function<void()> fn) const;
    // Answers a request after the latency: unfilled in "fail" mode, filled otherwise.
    void answer(std::weak_ptr<bool> token, std::function<void(bool filled)> fn) const;
    // The player leaves the app for a while: deactivated now, activated on return.
    void leaveApp() const;
    // Puts a full-screen test ad on top of the stage. Its close button runs onClose, a tap
    // elsewhere onClick; with an auto-close set, onClose also runs by itself unless this
    // view has gone by then.
    std::shared_ptr<TestAdView> present(const std::string& label, std::weak_ptr<bool> token,
                                        std::function<void()> onClose,
                                        std::function<void()> onClick) const;

  private:
    Stage& stage_;
    Platform& platform_;
    AdSimulation sim_;
};

}  // namespace rt::sdk
