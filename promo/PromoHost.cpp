/*
 * Assembles the services the client runs on and picks the network or the offline transport from
 * the settings.
 */
#include "promo/PromoHost.h"

#include "localization/LocORBIVANTA.h"
#include "promo/HttpTransport.h"
#include "promo/utils/Path.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/library/Library.h"
#include "runtime/time/BackgroundQueue.h"
#include "runtime/util/DebugLog.h"

namespace promo {

std::shared_ptr<loc::LocORBIVANTA> PromoHost::catalogue() const {
    return loc::LocORBIVANTA::INS({platform.paths, &platform.library, platform.device.languageCode,
                                   platform.library.documentsDir()});
}

std::shared_ptr<PromoHost> makePromoHost(rt::Stage& stage, rt::Platform& p) {
    const std::string host = p.settings.get("promo.host");
    const std::string iconHost = p.settings.get("promo.iconHost");
    // configure() has to come before online() is asked. A refused setting is traced and does not
    // stop the host from being made.
    if (!Path::configure(host, iconHost))
        rt::trace("[orbivanta] promo.host is not a host with optional port and path: offline");
    std::shared_ptr<Transport> transport;
    if (Path::online())
        transport = std::make_shared<HttpTransport>(p.loop, p.settings.get("promo.caFile"));
    else
        transport = std::make_shared<OfflineTransport>(p.loop);
    // The host keeps references to the stage and the platform, so both must outlive it; only the
    // transport and the queue are owned.
    return std::make_shared<PromoHost>(
        PromoHost{stage, p, std::move(transport), std::make_shared<rt::BackgroundQueue>(p.loop)});
}

}  // namespace promo
