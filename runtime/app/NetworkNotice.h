#pragma once

namespace rt {

class AppEvents;

// The app's network-change notice, made from the system's reports of links and addresses.
// A burst of reports (a link comes up, then its addresses one by one) becomes one notice,
// sent once the reports have been quiet for kSettleMs of loop time, so that whatever
// reacts to it finds the network in its new state rather than half-way there.
class NetworkNotice {
  public:
    static constexpr double kSettleMs = 1000;

    explicit NetworkNotice(AppEvents& app) : app_(app) {}

    // The system reported a change at this loop time.
    void reported(double nowMs);
    // Once a frame: sends the notice when the reports have settled.
    void update(double nowMs);
    bool pending() const { return pending_; }

  private:
    AppEvents& app_;
    bool pending_ = false;
    double dueMs_ = 0;
};

}  // namespace rt
