// The registration answer: banners, more-apps list, backgrounds and settings in one.
#include "PromoFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& f = fuzz::PromoFixture::get();
    f.restart();
    if (!f.answer("getAuth", std::string(fuzz::text(data, size)))) return 0;
    using promo::OrbiVanta;
    // What was taken shows: the overlay and the banner.
    OrbiVanta::showMoreGamesApp(*f.holder);
    OrbiVanta::show("horizontal", 0, 0, 800, 270, *f.holder, 64, 12, 724, 248, 235);
    f.run(4);
    OrbiVanta::hide();
    return 0;
}
