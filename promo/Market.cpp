/*
 * Creates the store record on first use; later calls ignore the device they are given until reset
 * drops the instance.
 */
#include "promo/Market.h"

#include "runtime/app/DeviceInfo.h"
#include "runtime/util/DebugLog.h"

namespace promo {

std::string Market::kindFor(const rt::DeviceInfo& device) {
    return device.storeKind();
}

Market& Market::getInstance(const rt::DeviceInfo& device) {
    if (!instance_) {
        instance_.reset(new Market(kindFor(device)));
        rt::trace("there market" + instance_->_targetMarket);
    }
    return *instance_;
}

}  // namespace promo
