#include "promo/StoreLinks.h"

#include "runtime/app/LinkOpener.h"
#include "runtime/util/DebugLog.h"

namespace promo {

bool isStoreLink(const std::string& url) {
    // The scheme alone is not enough: a link must also name something past it.
    const auto sep = url.find("://");
    return rt::LinkOpener::allowed(url) && sep != std::string::npos && url.size() > sep + 3;
}

bool openStoreLink(rt::LinkOpener& links, const std::string& url) {
    if (!isStoreLink(url)) {
        rt::trace("[orbivanta] store link refused: not a web or store address");
        return false;
    }
    return links.open(url);
}

}  // namespace promo
