#pragma once
#include <string>

namespace rt {

struct DeviceInfo {
    std::string languageCode = "en";
    std::string manufacturer = "Linux";
    std::string mainContentFile = "Nestorine.bin";
    int screenHeightPx = 768;
    double screenDiagonalInches = 10.1;
    bool isTablet = true;
    // The device counts as iOS when its manufacturer text says so.
    bool isIOS() const { return manufacturer.find("iOS") != std::string::npos; }
};

}  // namespace rt
