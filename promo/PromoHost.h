#pragma once
#include <memory>
#include <string>

#include "promo/Transport.h"

namespace rt {
class Stage;
struct Platform;
class BackgroundQueue;
}  // namespace rt

namespace loc {
class LocORBIVANTA;
}

namespace promo {

// What the client needs of the platform: the stage it shows on, the platform's services,
// the way to the service and a worker for decoding and encoding pictures.
struct PromoHost {
    rt::Stage& stage;
    rt::Platform& platform;
    std::shared_ptr<Transport> transport;
    std::shared_ptr<rt::BackgroundQueue> background;

    // The client's catalogue, made on first use.
    std::shared_ptr<loc::LocORBIVANTA> catalogue() const;
};

// The host for a stage, from the settings "promo.host", "promo.iconHost" and
// "promo.caFile"; with no host the client is offline.
std::shared_ptr<PromoHost> makePromoHost(rt::Stage& stage, rt::Platform& platform);

}  // namespace promo
