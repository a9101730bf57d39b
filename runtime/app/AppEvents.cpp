/*
 * Turns device notices into events, each dispatched through guarded under its own label. Once exit
 * has finished, further calls to it do nothing.
 */
#include "runtime/app/AppEvents.h"

#include "runtime/util/Guard.h"

namespace rt {

void AppEvents::keyPressed(Key key) {
    KeyboardEvent e(events::KEY_DOWN, key);
    guarded("key", [&] { dispatchEvent(e); });
    // Read after the dispatch, since a listener may have prevented the default.
    if (key == Key::Back && !e.isDefaultPrevented()) exit();
}

void AppEvents::activated() {
    guarded("activate", [&] { dispatchEvent(events::ACTIVATE); });
}

void AppEvents::deactivated() {
    guarded("deactivate", [&] { dispatchEvent(events::DEACTIVATE); });
}

void AppEvents::networkChanged() {
    guarded("network", [&] { dispatchEvent(events::NETWORK_CHANGE); });
}

void AppEvents::exit() {
    if (exitRequested_) return;
    guarded("exiting", [&] { dispatchEvent(events::EXITING); });
    // Set after the dispatch, so listeners of EXITING still see exitRequested() as false.
    exitRequested_ = true;
}

}  // namespace rt
