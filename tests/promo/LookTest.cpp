#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "PromoWorld.h"
#include "promo/MoreGamesApp.h"
#include "promo/View.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Graphic.h"
#include "runtime/render/Renderer.h"

using namespace promo_test;
using promo::OrbiVanta;

// Renders the banner and the overlay; with NEST_PROMO_SHOTS set the pictures are written
// there for a look.
namespace {
const std::string kKey = "0123456789abcdef0123456789abcdef";

std::filesystem::path shotDir() {
    const char* d = std::getenv("NEST_PROMO_SHOTS");
    return d ? std::filesystem::path(d) : std::filesystem::path();
}

// Paints the stage and returns the renderer for its pixels.
std::unique_ptr<rt::Renderer> paint(PromoWorld& w, const std::string& name) {
    auto r = std::make_unique<rt::Renderer>(1280, 768);
    r->render(*w.stage);
    if (!shotDir().empty()) {
        std::filesystem::create_directories(shotDir());
        r->savePng(shotDir() / (name + ".png"));
    }
    return r;
}

std::uint32_t pixelAt(const rt::Renderer& r, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(r.pixels() + y * r.stride())[x];
}

// Answers every picture asked for so far, in four colours by turn.
void answerPictures(PromoWorld& w) {
    const std::uint8_t tints[][3] = {
        {255, 111, 145}, {79, 195, 247}, {126, 217, 87}, {255, 193, 69}};
    int k = 0;
    for (std::size_t i : w.transport->find("/images/uploads/")) {
        const auto& t = tints[k++ % 4];
        if (!w.transport->requests[i].answered)
            w.transport->answer(i, pngOf(128, 128, t[0], t[1], t[2]));
    }
    w.settle();
}

void startWithIcons(PromoWorld& w, int apps, int banners, nlohmann::json extra = {}) {
    OrbiVanta::init(kKey);
    w.transport->answer(0, authAnswer(apps, banners, extra));
    w.settle();
    answerPictures(w);
    // The overlay's icons download in a staggered queue.
    for (int k = 0; k < 12; ++k) {
        w.tick(40);
        answerPictures(w);
    }
}
}  // namespace

TEST(Look, BannersInBothKindsAndDirections) {
    const struct {
        const char* lang;
        int version;
        const char* name;
    } cases[] = {{"en", 2, "banner_carousel_en"},
                 {"ar", 2, "banner_carousel_ar"},
                 {"en", 1, "banner_strip_en"},
                 {"ar", 1, "banner_strip_ar"}};
    for (const auto& c : cases) {
        PromoWorld w(freshDir("look"), "dev-0001", c.lang);
        startWithIcons(w, 3, 5, {{"banner_version", c.version}});
        auto holder = std::make_shared<rt::Container>();
        holder->setPosition(240, 250);
        w.stage->addChild(std::make_shared<rt::Graphic>(rt::Rect{0, 0, 1280, 768}, 0xE3F1FB, 1));
        w.stage->addChild(holder);
        OrbiVanta::show("horizontal", 0, 0, 800, 270, *holder, 64, 12, 724, 248, 235);
        w.waitMs(200);
        w.tick(20);
        auto r = paint(w, c.name);
        // The thumbnail's picture is drawn inside the banner.
        const int cx = c.version == 2 ? 640 : 240 + 64 + 5 + 117,
                  cy = c.version == 2 ? 250 + 150 : 250 + 135;
        EXPECT_NE(pixelAt(*r, cx, cy), pixelAt(*r, 20, 20)) << c.name;
    }
}

// Every row on screen shows its game's picture: the middle of its icon has one of the
// colours the pictures were answered in, not the placeholder's.
TEST(Look, OverlayWithTwentyEntries) {
    PromoWorld w;
    startWithIcons(w, 20, 1);
    OrbiVanta::showMoreGamesApp(*w.stage);
    w.tick(3);
    auto r = paint(w, "overlay_20");
    const std::uint32_t tints[] = {0xFF6F91, 0x4FC3F7, 0x7ED957, 0xFFC145};
    const auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 6) return false;
        return true;
    };
    int shown = 0;
    for (const auto& row : OrbiVanta::moreGamesApp->view().rows()) {
        const rt::Rect b = row.mc->need("ico")->stageBounds();
        if (!row.mc->visible() || !row.gl || b.bottom() > 768 || b.y < 0) continue;
        ++shown;
        const std::uint32_t at =
            pixelAt(*r, static_cast<int>(b.x + b.w / 2), static_cast<int>(b.y + b.h / 2));
        EXPECT_TRUE(std::any_of(std::begin(tints), std::end(tints),
                                [&](std::uint32_t t) { return near(at, t); }))
            << "row " << row.inx << " shows " << std::hex << at;
        EXPECT_FALSE(row.mc->need<rt::Clip>("ico")->need("skeleton")->visible()) << row.inx;
    }
    EXPECT_GE(shown, 4);
}

// Rows whose icon has not arrived show the placeholder with the turning spinner over it;
// rows whose icon arrived show only the icon.
TEST(Look, OverlayWhileIconsLoadShowsTurningSpinners) {
    PromoWorld w;
    OrbiVanta::init(kKey);
    w.transport->answer(0, authAnswer(20, 1));
    w.settle();
    // Only the even games' icons ever arrive.
    for (int k = 0; k < 12; ++k) {
        w.tick(30);
        for (std::size_t i : w.transport->find("/images/uploads/g")) {
            const std::string& url = w.transport->requests[i].url;
            const int game = std::stoi(url.substr(url.rfind("/g") + 2));
            if (game % 2 == 0 && !w.transport->requests[i].answered)
                w.transport->answer(i, pngOf(128, 128, 255, 111, 145));
        }
        w.settle();
    }
    OrbiVanta::showMoreGamesApp(*w.stage);
    w.tick(3);
    auto before = paint(w, "overlay_20_loading");
    w.tick(1);
    auto after = paint(w, "overlay_20_loading_next");
    auto& rows = OrbiVanta::moreGamesApp->view().rows();
    for (int i = 0; i < 6; ++i) {
        const int cy = static_cast<int>((116 + i * 128 + 63) * 0.8);
        const bool loaded = i % 2 == 0;
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].mc->need("loadingCircle")->visible(), !loaded)
            << "row " << i;
        if (loaded) {
            EXPECT_EQ(pixelAt(*before, 184, cy) & 0xFFFFFF, 0xFF6F91u) << "row " << i;
            continue;
        }
        // The spinner's dots are dark and stand elsewhere a frame later.
        int dark = 0, moved = 0;
        for (int y = cy - 26; y <= cy + 26; ++y)
            for (int x = 184 - 32; x <= 184 + 32; ++x) {
                const std::uint32_t p = pixelAt(*before, x, y);
                if ((p & 0xFF) < 0xA0) ++dark;
                if (p != pixelAt(*after, x, y)) ++moved;
            }
        EXPECT_GT(dark, 100) << "row " << i;
        EXPECT_GT(moved, 100) << "row " << i;
    }
}
