#pragma once
#include <functional>
#include <memory>
#include <optional>

namespace rt {
class Clip;
class Event;
class Stage;
struct Platform;
}  // namespace rt

namespace shell {

// The adult check in front of every way out of the app (setting parentalGate): a card on
// a dim layer with a padlock to hold for three seconds while a ring fills. A full ring
// lets the way out go on; letting go early, the close button, a press beside the card, Back
// or Menu end it and nothing else happens.
class ParentalGate {
  public:
    static constexpr double kHoldMs = 3000;
    // Above a shown ad's keys: the check sits in front of the ad it guards.
    static constexpr int kKeyPriority = 2000;

    ParentalGate(rt::Platform& platform, rt::Stage& stage);
    ~ParentalGate();
    ParentalGate(const ParentalGate&) = delete;
    ParentalGate& operator=(const ParentalGate&) = delete;

    // Puts the check in front of the platform's link opener; the opener holds it weakly.
    static std::shared_ptr<ParentalGate> install(rt::Platform& platform, rt::Stage& stage);

    // Shows the check; pass runs once it is passed. Asked again while it is up, the first
    // way out stays the one it guards.
    void ask(std::function<void()> pass);
    bool showing() const;

  private:
    void onDown(rt::Event& e);
    void onRelease();
    void tick();
    void onKey(rt::Event& e);
    void end();

    rt::Platform& platform_;
    rt::Stage& stage_;
    std::shared_ptr<rt::Clip> view_, ring_, hold_, close_, dim_;
    std::function<void()> pass_;
    std::optional<double> heldSince_;
};

}  // namespace shell
