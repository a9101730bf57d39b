/*
 * Takes the four strings by value and moves them into const members, which can't be reassigned
 * afterwards.
 */
#include "localization/LocLanguage.h"

#include <utility>

namespace loc {

LocLanguage::LocLanguage(std::string file, std::string icon, std::string shortName,
                         std::string longName)
    : strFile(std::move(file)),
      iconLabel(std::move(icon)),
      short_(std::move(shortName)),
      long_(std::move(longName)) {}

}  // namespace loc
