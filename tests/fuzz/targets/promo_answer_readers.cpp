// The readers every answer goes through, on any JSON text.
#include "FuzzSupport.h"
#include "promo/Answers.h"
#include "promo/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace answers = promo::answers;
    const auto j = answers::parse(std::string(fuzz::text(data, size)));
    if (!j) return 0;
    (void)answers::versionText(*j);
    if (auto n = answers::asInt(*j)) FUZZ_CHECK(answers::asInt(nlohmann::json(*n)) == n);
    try {
        const auto set = answers::bannerSet(*j);
        // Every usable entry is kept; thumbnails only for those among the first `total`.
        FUZZ_CHECK(set.withThumbs <= set.games.size());
        FUZZ_CHECK(set.withThumbs <= static_cast<std::size_t>(std::max(set.total, 0)));
    } catch (const std::invalid_argument&) {
    }
    try {
        const auto list = answers::moreApps(*j);
        FUZZ_CHECK(list.games.size() <= static_cast<std::size_t>(std::max(list.total, 0)));
        FUZZ_CHECK(list.games.size() <= list.keys.size());
        for (std::size_t i = 0; i < list.games.size(); ++i) {
            // An entry survives its trip through the cache unchanged.
            const auto g = promo::GameInfo::fromEntry(list.games[i]);
            FUZZ_CHECK(promo::GameInfo::parseKey(g.key()).has_value());
            const auto back = promo::GameInfo::fromJson(g.toJson());
            FUZZ_CHECK(back && back->toJson() == g.toJson());
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
