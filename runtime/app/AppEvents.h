#pragma once
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/InputEvents.h"

namespace rt {

// App-wide notices: activated, deactivated, exiting, and the device keys.
class AppEvents : public EventDispatcher {
  public:
    // Dispatches a key press; unless a listener prevents it, Back asks the app to exit.
    void keyPressed(Key key);
    void activated();
    void deactivated();
    // The device joined, left or switched a network.
    void networkChanged();
    // The app is closing: notify, then ask the loop to stop.
    void exit();
    bool exitRequested() const { return exitRequested_; }

  private:
    bool exitRequested_ = false;
};

}  // namespace rt
