/*
 * Puts the LinkOpener's address check in front of opening, so a refused link returns false and
 * never reaches links.open().
 */
#include "promo/StoreLinks.h"

#include "runtime/app/LinkOpener.h"
#include "runtime/util/DebugLog.h"

namespace promo {

bool isStoreLink(const std::string& url) {
    return rt::LinkOpener::allowed(url);
}

bool openStoreLink(rt::LinkOpener& links, const std::string& url) {
    if (!isStoreLink(url)) {
        rt::trace("[orbivanta] store link refused: not a web or store address");
        return false;
    }
    return links.open(url);
}

}  // namespace promo
