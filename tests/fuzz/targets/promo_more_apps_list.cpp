// The more-games list answer, merged into the overlay and its cache.
#include "PromoFixture.h"
#include "promo/GameInfo.h"
#include "promo/MoreGamesApp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& f = fuzz::PromoFixture::get();
    f.restart();
    using promo::OrbiVanta;
    // The list hold-off is over.
    OrbiVanta::moreGameListloaded = 0;
    OrbiVanta::showMoreGamesApp(*f.holder);
    // False means either that no request went to the route or that the answer was refused with
    // runtime_error; the checks below need a merged list.
    if (!f.answer("viewMoreapps", std::string(fuzz::text(data, size)))) return 0;
    const auto& app = *OrbiVanta::moreGamesApp;
    for (const auto& key : app.viewList()) {
        const auto entry = app.entry(key);
        FUZZ_CHECK(entry && entry->key() == key);
    }
    OrbiVanta::moreGamesEnable = !app.viewList().empty();
    // Zeroed a second time because the show and the answer above may have started the hold-off
    // anew.
    OrbiVanta::moreGameListloaded = 0;
    OrbiVanta::showMoreGamesApp(*f.holder);
    f.run(2);
    OrbiVanta::moreGamesApp->hide();
    return 0;
}
