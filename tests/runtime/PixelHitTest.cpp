#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "runtime/render/Drawing.h"
#include "tests/runtime/RuntimeWorld.h"

namespace {

// A disc in a 100 x 100 box: its corners are transparent.
std::shared_ptr<rt::Drawing> disc(const std::filesystem::path& dir) {
    const auto file = dir / "disc.svg";
    std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100")"
                        << R"( viewBox="-50 -50 100 100"><circle r="48" fill="#C04020"/></svg>)";
    return rt::Drawing::load(file.string(), "disc");
}

TEST(PixelHit, APressOnATransparentCornerReachesWhatIsBelow) {
    rt_test::RuntimeWorld w;
    auto below = rt_test::box("below", 0, 0, 200, 200);
    w.stage->addChild(below);
    auto deco = std::make_shared<rt::Container>();
    deco->setName("deco");
    deco->setPosition(100, 100);
    deco->setScaleX(-2);  // mirrored and scaled, as decorations are
    deco->setScaleY(2);
    auto art = disc(w.dir);
    deco->addChild(std::make_shared<rt::Graphic>(art, art->bounds(), art));
    w.stage->addChild(deco);

    struct Case {
        rt::Point at;
        const char* expected;
    };
    const Case cases[] = {
        {{100, 100}, "deco"},   // the middle of the disc
        {{100, 10}, "deco"},    // near its top edge, inside
        {{12, 12}, "below"},    // the box's corner, outside the disc
        {{190, 190}, "below"},  // the other corner
    };
    for (const Case& c : cases) {
        rt::DisplayObject* hit = w.stage->hitTarget(c.at);
        ASSERT_NE(hit, nullptr);
        // The hit lands on a leaf; its interactive owner is what the press reaches.
        while (hit->parent() && hit->name().empty()) hit = hit->parent();
        EXPECT_EQ(hit->name(), c.expected) << c.at.x << "," << c.at.y;
    }
}

// Every drawing a player touches keeps its mask for the run: a screen-sized one stays a
// few kilobytes and still tells a hole from paint.
TEST(PixelHit, AScreenSizedDrawingsMaskIsABitAPixelOfItsCoarseGrid) {
    rt_test::RuntimeWorld w;
    const auto file = w.dir / "frame.svg";
    std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="768">)"
                        << R"(<path fill-rule="evenodd" fill="#204080" )"
                        << R"(d="M0 0H1280V768H0Z M400 200H880V568H400Z"/></svg>)";
    auto art = rt::Drawing::load(file.string(), "frame");
    EXPECT_EQ(art->maskBytes(), 0u);
    EXPECT_TRUE(art->hits({100, 100}));
    EXPECT_FALSE(art->hits({640, 384}));
    EXPECT_TRUE(art->hits({390, 384}));
    EXPECT_FALSE(art->hits({410, 384}));
    // The grid is at most 256 on its long side: 256 x 154 pixels.
    EXPECT_GT(art->maskBytes(), 0u);
    EXPECT_LE(art->maskBytes(), 256u * 154 / 8 + 8);
}

// Masks are made ahead on a thread for what a screen shows; one kept unparsed stays so.
TEST(PixelHit, AMaskMadeAheadAnswersAsOneMadeByTheFirstTestAndLeavesTheDrawingUnparsed) {
    rt_test::RuntimeWorld w;
    auto ahead = disc(w.dir), onDemand = disc(w.dir);
    ahead->release();
    std::thread([&] { ahead->makeMask(); }).join();
    EXPECT_FALSE(ahead->parsed());
    for (const rt::Point p : {rt::Point{0, 0}, rt::Point{-45, -45}, rt::Point{0, 47.5}})
        EXPECT_EQ(ahead->hits(p), onDemand->hits(p)) << p.x << "," << p.y;
    EXPECT_EQ(ahead->maskBytes(), onDemand->maskBytes());
    EXPECT_TRUE(ahead->hits({0, 0}));
    EXPECT_FALSE(ahead->hits({-45, -45}));
}

}  // namespace
