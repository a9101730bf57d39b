#pragma once
#include <string>

namespace rt {
class StoragePaths;
class Library;
}  // namespace rt

namespace loc {

// What an engine needs of the platform: the stores, the editor classes of the picker,
// and the device's language code.
struct LocContext {
    rt::StoragePaths& paths;
    rt::Library* library = nullptr;  // none: no picker can be drawn (tests of the engine alone)
    std::string deviceLanguage;
};

}  // namespace loc
