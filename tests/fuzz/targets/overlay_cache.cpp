// The overlay's on-device cache, which the maker's other games share: the list file, three
// entry files and one icon, one part of the input each.
#include <set>

#include "PromoFixture.h"
#include "promo/GameInfo.h"
#include "promo/MoreGamesApp.h"
#include "runtime/storage/LengthPrefixedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& f = fuzz::PromoFixture::get();
    // The target builds the overlay itself; the client's own would read an empty cache.
    f.restart(false);
    using promo::MoreGamesApp;
    const auto parts = fuzz::parts(fuzz::text(data, size), 5);
    const auto dir =
        f.world.paths.resolve(rt::StoragePaths::Dir::Documents, MoreGamesApp::DIRECTORY);
    fuzz::writeFile(dir / ("list_" + fuzz::kGameKey + ".jsn"), parts[0]);
    // The entry files go where the first keys of the list name them.
    std::vector<std::filesystem::path> entries;
    if (const auto list = rt::LengthPrefixedFile::decode(
            {reinterpret_cast<const std::uint8_t*>(parts[0].data()), parts[0].size()})) {
        std::size_t start = 0;
        while (entries.size() < 3 && start <= list->size()) {
            const auto comma = std::min(list->find(',', start), list->size());
            if (auto ids = promo::GameInfo::parseKey(list->substr(start, comma - start)))
                entries.push_back(dir / std::to_string(ids->first) / std::to_string(ids->second));
            start = comma + 1;
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        fuzz::writeFile(entries[i] / "info.jsn", parts[1 + i]);
    if (!entries.empty()) fuzz::writeFile(entries[0] / "ico.ibm", parts[4]);

    MoreGamesApp app(fuzz::kGameKey, nullptr, std::move(f.screen));
    FUZZ_CHECK(app.viewList().size() <= entries.size());
    std::set<std::string> seen;
    for (const auto& key : app.viewList()) {
        FUZZ_CHECK(seen.insert(key).second);
        const auto entry = app.entry(key);
        FUZZ_CHECK(entry && entry->key() == key);
    }
    app.show(*f.holder);
    f.run(2);
    app.hide();
    f.screen = app.releaseScreen();
    return 0;
}
