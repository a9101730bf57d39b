// The next banner set, asked for while a banner shows and shown at the next show.
#include "PromoFixture.h"

namespace {
const std::string& registration() {
    static const std::string answer = promo_test::authAnswer(1, 2);
    return answer;
}
}  // namespace

// Registers with a fixed answer that must be accepted, so the input is spent on the next set
// alone. The first show leads to the request the input answers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& f = fuzz::PromoFixture::get();
    f.restart();
    using promo::OrbiVanta;
    FUZZ_CHECK(f.answer("getAuth", registration()));
    OrbiVanta::show("horizontal", 0, 0, 800, 270, *f.holder, 64, 12, 724, 248, 235);
    f.world.waitMs(OrbiVanta::SHOW_DELAY_MS);
    // The show delay has to run out before this look-up: with no request to the route, answer
    // returns false and the input ends here.
    if (!f.answer("campaign/view&", std::string(fuzz::text(data, size)))) return 0;
    if (OrbiVanta::dataNextLoaded)
        for (const auto& g : OrbiVanta::dataNextLoaded->games)
            FUZZ_CHECK(g.game_id == std::to_string(g.gameId));
    OrbiVanta::show("vertical", 5, 6, 270, 800, *f.holder, 12, 64, 248, 724, 235);
    f.world.waitMs(OrbiVanta::SHOW_DELAY_MS);
    f.run(2);
    OrbiVanta::hide();
    return 0;
}
