#include "runtime/app/AppEvents.h"

namespace rt {

void AppEvents::keyPressed(Key key) {
    KeyboardEvent e(events::KEY_DOWN, key);
    dispatchEvent(e);
    if (key == Key::Back && !e.isDefaultPrevented()) exit();
}

void AppEvents::exit() {
    if (exitRequested_) return;
    dispatchEvent(events::EXITING);
    exitRequested_ = true;
}

}  // namespace rt
