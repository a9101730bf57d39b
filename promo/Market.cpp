/*
 * Works out which store the build belongs to and keeps the result for later callers. The
 * manufacturer is looked at before the name of the main content file, and the play store is the
 * fallback.
 */
#include "promo/Market.h"

#include <algorithm>
#include <cctype>

#include "runtime/app/DeviceInfo.h"
#include "runtime/util/DebugLog.h"

namespace promo {
namespace {
bool containsNoCase(std::string text, const std::string& word) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find(word) != std::string::npos;
}
}  // namespace

std::string Market::kindFor(const rt::DeviceInfo& device) {
    std::string kind = "playstore";
    if (device.manufacturer.find("iOS") != std::string::npos) return "appstore";
    if (containsNoCase(device.mainContentFile, "samsung")) kind = "samsung";
    // Tested last, so a name holding both words gives amazon.
    if (containsNoCase(device.mainContentFile, "amazon")) kind = "amazon";
    return kind;
}

Market& Market::getInstance(const rt::DeviceInfo& device) {
    // Later calls ignore their device argument until reset() drops the instance.
    if (!instance_) {
        instance_.reset(new Market(kindFor(device)));
        rt::trace("there market" + instance_->_targetMarket);
    }
    return *instance_;
}

}  // namespace promo
