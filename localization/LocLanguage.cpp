#include "localization/LocLanguage.h"

#include <utility>

namespace loc {

LocLanguage::LocLanguage(std::string strFile, std::string iconLabel, std::string short_,
                         std::string long_)
    : strFile(std::move(strFile)),
      iconLabel(std::move(iconLabel)),
      short_(std::move(short_)),
      long_(std::move(long_)) {}

}  // namespace loc
