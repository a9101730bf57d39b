/*
 * Admits an address by its scheme and characters, records it, then hands it to launch.
 */
#include "runtime/app/LinkOpener.h"

#include <algorithm>
#include <cstring>

#include "runtime/util/DebugLog.h"

namespace rt {

bool LinkOpener::allowed(const std::string& url) {
    static const char* const schemes[] = {"http://",      "https://",       "market://",
                                          "itms-apps://", "samsungapps://", "amzn://"};
    // The scheme alone names nothing to open.
    const bool known = std::any_of(std::begin(schemes), std::end(schemes), [&](const char* s) {
        return url.rfind(s, 0) == 0 && url.size() > std::strlen(s);
    });
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    return known && clean;
}

bool LinkOpener::open(const std::string& url) {
    if (!allowed(url)) {
        trace("link refused: not a web or store address");
        return false;
    }
    // Recorded before the launch, so opened() also lists links whose launch returned false.
    opened_.push_back(url);
    return launch(url);
}

}  // namespace rt
