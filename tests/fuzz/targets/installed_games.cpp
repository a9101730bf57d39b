// The installed-games registry from the files the maker's other games share with us:
// the three length-prefixed lists and the store, one part of the input each.
#include <set>

#include "FuzzSupport.h"
#include "promo/StorageInstalledGames.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/storage/StoragePaths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using promo::StorageInstalledGames;
    using Dir = rt::StoragePaths::Dir;
    const rt::StoragePaths paths(fuzz::scratch() / "registry");
    paths.clearAll();
    const auto files = fuzz::parts(fuzz::text(data, size), 4);
    const std::filesystem::path list =
        std::filesystem::path(StorageInstalledGames::DIRECTORY) / StorageInstalledGames::FILE_NAME;
    fuzz::writeFile(paths.resolve(Dir::App, list), files[0]);
    fuzz::writeFile(paths.resolve(Dir::Documents, list), files[1]);
    fuzz::writeFile(paths.resolve(Dir::Home, list), files[2]);
    fuzz::writeFile(
        paths.root(Dir::App) / "stores" / (std::string(StorageInstalledGames::DIRECTORY) + ".json"),
        files[3]);

    const std::string key = "fuzzgamekey";
    const StorageInstalledGames first(paths, key);
    const auto& keys = first.keys();
    const std::set<std::string> unique(keys.begin(), keys.end());
    FUZZ_CHECK(unique.size() == keys.size());
    FUZZ_CHECK(unique.count(key) == 1);
    for (const auto& k : keys) FUZZ_CHECK(k.size() >= 3 && k.find(',') == std::string::npos);
    // The next start of the game reads back what this one holds.
    const StorageInstalledGames second(paths, key);
    FUZZ_CHECK(std::set<std::string>(second.keys().begin(), second.keys().end()) == unique);
    return 0;
}
