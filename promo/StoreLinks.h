#pragma once
#include <string>

namespace rt {
class LinkOpener;
}

namespace promo {

// Opens a promoted game's store link when it is a web or store address; anything else
// (file:, intent:, javascript:, data:, empty, control characters) is logged and dropped.
bool isStoreLink(const std::string& url);
bool openStoreLink(rt::LinkOpener& links, const std::string& url);

}  // namespace promo
