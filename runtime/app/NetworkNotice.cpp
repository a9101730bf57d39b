/*
 * Delays network reports: reports at 0 and 600 ms give one notice, at the first update from 1600
 * ms on.
 */
#include "runtime/app/NetworkNotice.h"

#include "runtime/app/AppEvents.h"

namespace rt {

void NetworkNotice::reported(double nowMs) {
    pending_ = true;
    dueMs_ = nowMs + kSettleMs;
}

void NetworkNotice::update(double nowMs) {
    if (!pending_ || nowMs < dueMs_) return;
    // Cleared first, so a report made during the notice stays pending.
    pending_ = false;
    app_.networkChanged();
}

}  // namespace rt
