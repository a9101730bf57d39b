#pragma once
#include <filesystem>
#include <string>

namespace rt {
class StoragePaths;
class Library;
}  // namespace rt

namespace loc {

// What an engine needs of the platform: the stores, the editor classes of the picker,
// the device's language code and the folder of the translation documents (the assets'
// documents folder, so that they come from the same root as the rest of the assets).
struct LocContext {
    rt::StoragePaths& paths;
    rt::Library* library = nullptr;  // none: no picker can be drawn (tests of the engine alone)
    std::string deviceLanguage;
    std::filesystem::path documents;
};

}  // namespace loc
