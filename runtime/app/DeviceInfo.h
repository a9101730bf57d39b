#pragma once
#include <algorithm>
#include <cctype>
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
    // The store the build was made for, as its main content file's name tells (any case;
    // "amazon" wins over "samsung"): "appstore", "amazon", "samsung" or "playstore".
    std::string storeKind() const {
        if (isIOS()) return "appstore";
        std::string file = mainContentFile;
        std::transform(file.begin(), file.end(), file.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (file.find("amazon") != std::string::npos) return "amazon";
        if (file.find("samsung") != std::string::npos) return "samsung";
        return "playstore";
    }
};

}  // namespace rt
