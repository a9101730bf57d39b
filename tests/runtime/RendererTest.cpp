#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <thread>

#include "RuntimeWorld.h"
#include "runtime/app/Backend.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/TextField.h"
#include "runtime/library/ReachableDrawings.h"
#include "runtime/render/Drawing.h"
#include "runtime/render/RasterMemory.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/RotatedBlit.h"
#include "runtime/text/TextLayout.h"

namespace {

struct Rgb {
    int r, g, b;
};

// A 32 x 32 square shaded from red on the left to blue on the right, so a lost mirror or a
// lost gradient shows in two pixels.
std::shared_ptr<const rt::Drawing> shadedSquare(const std::filesystem::path& dir) {
    const auto file = dir / "square.svg";
    std::ofstream(file)
        << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0">
<stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/></linearGradient></defs>
<rect width="32" height="32" fill="url(#g)"/></svg>)svg";
    return rt::Drawing::load(file.string(), "square");
}

// A drawing of many small circles: little in pixels, slow to paint.
std::shared_ptr<const rt::Drawing> manyCircles(const std::filesystem::path& dir, int width,
                                               int height, int count, const char* style) {
    const auto file = dir / ("circles" + std::to_string(count) + ".svg");
    {
        std::ofstream out(file);
        out << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
            << "' viewBox='0 0 " << width << " " << height << "'>";
        for (int i = 0; i < count; ++i)
            out << "<circle cx='" << i % 20 * 5 << "' cy='" << i / 20 * 5 << "' " << style << "/>";
        out << "</svg>";
    }
    return rt::Drawing::load(file.string(), file.stem().string());
}

class RendererTest : public ::testing::Test {
  protected:
    Rgb pixel(int x, int y) const {
        const std::uint8_t* p = renderer.pixels() + y * renderer.stride() + x * 4;
        return {p[2], p[1], p[0]};  // opaque ARGB32, little endian
    }
    void expectNear(int x, int y, Rgb want) const {
        const Rgb got = pixel(x, y);
        const int tolerance = 40;
        EXPECT_NEAR(got.r, want.r, tolerance) << "red at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tolerance) << "green at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tolerance) << "blue at " << x << "," << y;
    }
    std::shared_ptr<rt::Graphic> square() {
        auto g = std::make_shared<rt::Graphic>(drawing, drawing->bounds());
        world.stage->addChild(g);
        return g;
    }
    void render() { ASSERT_TRUE(renderer.render(*world.stage)); }

    rt_test::RuntimeWorld world;
    std::shared_ptr<const rt::Drawing> drawing = shadedSquare(world.dir);
    rt::Renderer renderer{64, 64};
    const Rgb red{230, 0, 25}, blue{25, 0, 230}, black{0, 0, 0};
};

TEST_F(RendererTest, PlainDrawingKeepsItsShading) {
    square()->setPosition(16, 16);
    render();
    expectNear(17, 32, red);
    expectNear(46, 32, blue);
    expectNear(8, 8, black);
}

TEST_F(RendererTest, MirroredDrawingIsFlippedWithItsShading) {
    // Flipped across x the shading turns around; flipped across y (a mirror plus a half
    // turn for the rasteriser) it stays.
    struct Case {
        double x, y, scaleX, scaleY;
        Rgb left, right;
    };
    auto g = square();
    for (const Case& c : {Case{48, 16, -1, 1, blue, red}, Case{16, 48, 1, -1, red, blue}}) {
        g->setPosition(c.x, c.y);
        g->setScaleX(c.scaleX);
        g->setScaleY(c.scaleY);
        render();
        expectNear(17, 32, c.left);
        expectNear(46, 32, c.right);
        expectNear(8, 8, black);
    }
}

TEST_F(RendererTest, AMirroredPairDrawsFromOneRaster) {
    auto left = square(), right = square();
    left->setPosition(0, 16);
    right->setPosition(64, 16);
    right->setScaleX(-1);
    render();
    expectNear(1, 32, red);
    expectNear(30, 32, blue);
    expectNear(33, 32, blue);  // the mirrored one turns its shading around
    expectNear(62, 32, red);
    EXPECT_EQ(renderer.stats().rasterised, 1u);
    EXPECT_EQ(renderer.stats().cacheEntries, 1u);
}

TEST_F(RendererTest, ScaledDrawingFillsItsScaledBoxStillAndWhileAnimating) {
    auto g = square();
    // Still at scale 2, then animated: a different scale on each of consecutive frames
    // draws from a raster of the next level up instead of rasterising every frame.
    for (double scale : {2.0, 1.5, 1.75, 2.0}) {
        g->setScaleX(scale);
        g->setScaleY(scale);
        render();
        const int size = static_cast<int>(32 * scale);
        expectNear(2, size / 2, red);
        expectNear(size - 3, size / 2, blue);
        if (size < 62) expectNear(size + 1, size / 2, black);
    }
    EXPECT_LE(renderer.stats().rasterised, 3u);
}

TEST_F(RendererTest, ATextWhoseLayoutWouldWaitForAnotherThreadShowsItsLastRasterMeanwhile) {
    auto field = std::make_shared<rt::TextField>(64, 64);
    rt::TextFormat format;
    format.size = 40, format.color = 0xffffff;
    field->setFormat(format);
    field->setText("I");
    world.stage->addChild(field);
    render();
    const auto frame = [&] {
        return std::vector<std::uint8_t>(renderer.pixels(),
                                         renderer.pixels() + 64 * renderer.stride());
    };
    const auto differing = [](const std::vector<std::uint8_t>& x,
                              const std::vector<std::uint8_t>& y) {
        int n = 0;
        for (std::size_t i = 0; i < x.size(); ++i) n += std::abs(x[i] - y[i]) > 8;
        return n;
    };
    // Another thread lays out a long text; the field's new text waits for nothing. The
    // layout is made longer until it outlasts the frame.
    bool checked = false;
    const char* texts[] = {"WWW", "I"};
    for (std::size_t length = 1 << 16, round = 0; !checked && length <= (1u << 22);
         length *= 4, ++round) {
        const auto before = frame();
        std::atomic<bool> started = false;
        std::thread other([&] {
            started = true;
            const rt::TextLayout layout(std::string(length, 'x'), rt::TextFormat{}, 100, "en");
        });
        while (!started || rt::TextLayout::turnFree()) std::this_thread::yield();
        field->setText(texts[round % 2]);
        renderer.render(*world.stage);
        checked = !rt::TextLayout::turnFree();
        const auto during = frame();
        other.join();
        if (!checked) continue;
        EXPECT_EQ(differing(before, during), 0) << "the last raster stands in";
        // The fonts are free: the next frame paints the new text without a change of its own.
        ASSERT_TRUE(renderer.render(*world.stage));
        EXPECT_GT(differing(before, frame()), 40) << "the new text is painted";
    }
    EXPECT_TRUE(checked) << "the other thread's layout never outlasted a frame";
}

TEST_F(RendererTest, AGrowingScaleHasItsNextLevelMadeAheadAndWaitsForIt) {
    renderer.prepare({});  // starts the worker
    auto g = square();
    // Levels halve down from 2 (the renderer's size): 0.5 is made by the frame, 1 and 2 by
    // the worker between frames while the frames draw from the level below.
    for (double scale : {0.3, 0.4, 0.6, 0.9, 1.3, 1.8}) {
        g->setScaleX(scale);
        g->setScaleY(scale);
        render();
        renderer.finishPreparing();
        const int size = static_cast<int>(32 * scale);
        expectNear(1, size / 2, red);
        expectNear(size - 2, size / 2, blue);
        expectNear(size + 2, size / 2, black);
    }
    EXPECT_EQ(renderer.stats().rasterised, 2u);  // the first, still frame and level 0.5
    EXPECT_EQ(renderer.stats().preparedAhead, 2u);
}

TEST_F(RendererTest, AGrowingScaleDrawsFromTheLevelBelowWhileTheWorkerMakesItsLevel) {
    // The worker is busy with a plan of slow drawings: the levels a growing scale reaches
    // come after the job it is painting. The frames draw from the level below meanwhile,
    // instead of waiting or painting the level themselves.
    const auto slow = manyCircles(world.dir, 100, 100, 400,
                                  "r='4' fill='#FF6F91' fill-opacity='0.5' stroke='#5B4636'");
    std::vector<rt::Renderer::Ahead> plan;
    for (int i = 0; i < 12; ++i)
        plan.push_back({slow, {}, rt::Matrix{8.0 + i, 0, 0, 8.0 + i, 0, 0}});
    renderer.prepare(plan);
    auto g = square();
    for (double scale : {0.3, 0.4, 0.6, 0.9, 1.3, 1.8}) {
        g->setScaleX(scale);
        g->setScaleY(scale);
        render();
        const int size = static_cast<int>(32 * scale);
        expectNear(1, size / 2, red);
        expectNear(size - 2, size / 2, blue);
        expectNear(size + 2, size / 2, black);
    }
    EXPECT_EQ(renderer.stats().rasterised, 2u);  // the first, still frame and level 0.5
    renderer.finishPreparing();
    // Once the worker is done the frames draw from its levels; they made none of them.
    g->setScaleX(1.9), g->setScaleY(1.9);
    render();
    expectNear(1, 30, red);
    expectNear(58, 30, blue);
    EXPECT_EQ(renderer.stats().rasterised, 2u);
}

TEST_F(RendererTest, ShownDrawingsThatInputReachesHaveTheirHitMasksMadeAhead) {
    renderer.prepare({});  // starts the worker
    const auto file = world.dir / "square.svg";
    const auto art = [&](const char* id) { return rt::Drawing::load(file.string(), id); };
    auto pressable = art("pressable"), shut = art("shut"), boxed = art("boxed");
    auto open = std::make_shared<rt::Container>(), closed = std::make_shared<rt::Container>();
    closed->setMouseEnabled(false);
    closed->setMouseChildren(false);  // input never looks inside
    open->addChild(std::make_shared<rt::Graphic>(pressable, pressable->bounds(), pressable));
    closed->addChild(std::make_shared<rt::Graphic>(shut, shut->bounds(), shut));
    open->addChild(std::make_shared<rt::Graphic>(boxed, boxed->bounds()));  // hit by its box
    world.stage->addChild(open);
    world.stage->addChild(closed);
    render();
    renderer.finishPreparing();
    EXPECT_GT(pressable->maskBytes(), 0u);
    EXPECT_EQ(shut->maskBytes(), 0u);
    EXPECT_EQ(boxed->maskBytes(), 0u);
}

TEST_F(RendererTest, ALargeRasterMadeInBandsMatchesOnePass) {
    // Larger than a 2x screen in pixels: made ahead for the first frame, or by a frame that
    // waits for it, it is painted in bands, each but one from a parse of its own. Shapes and
    // gradients cross every band's edges.
    const auto file = world.dir / "large.svg";
    std::ofstream(file)
        << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1600" height="1400" viewBox="0 0 1600 1400">
<defs><linearGradient id="v" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF4D6"/>
<stop offset="1" stop-color="#3E4A6B"/></linearGradient><radialGradient id="r" cx="0.5" cy="0.5" r="0.5">
<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.75"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>
</radialGradient><clipPath id="c"><rect x="200" y="300" width="900" height="800" rx="40"/></clipPath></defs>
<rect width="1600" height="1400" fill="url(#v)"/><circle cx="800" cy="700" r="650" fill="url(#r)"/>
<g clip-path="url(#c)"><path d="M0 1400L1600 0L1600 200L200 1400Z" fill="#FF6F91" stroke="#5B4636" stroke-width="7"/></g>
<ellipse cx="500" cy="352" rx="420" ry="9.5" fill="#7ED957" fill-opacity="0.6"/></svg>)svg";
    const auto large = rt::Drawing::load(file.string(), "large");
    world.stage->addChild(std::make_shared<rt::Graphic>(large, large->bounds()));
    // One pass: the drawing painted straight onto the frame's black.
    cairo_surface_t* onePass = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1600, 1400);
    cairo_t* cr = cairo_create(onePass);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    large->paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(onePass);
    const unsigned char* expected = cairo_image_surface_get_data(onePass);
    const int stride = cairo_image_surface_get_stride(onePass);
    for (const bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "made ahead for the first frame" : "made by the frame");
        rt::Renderer banded{1600, 1400};
        if (ahead) {
            std::vector<rt::Renderer::Ahead> plan(1);
            plan[0].drawing = large;
            banded.prepare(std::move(plan));
            banded.finishPreparing();
        }
        ASSERT_TRUE(banded.render(*world.stage));
        EXPECT_EQ(banded.stats().preparedAhead, ahead ? 1u : 0u);
        // Gradients may round one or two levels apart from one band to the next.
        int worst = 0;
        for (int y = 0; y < 1400; ++y)
            for (int x = 0; x < 1600 * 4; ++x)
                worst = std::max(worst, std::abs(banded.pixels()[y * banded.stride() + x] -
                                                 expected[y * stride + x]));
        EXPECT_LE(worst, 2);
    }
    cairo_surface_destroy(onePass);
}

TEST(RasterSurface, SmallAndScreenSizedRastersStartClearAndHoldWhatIsPainted) {
    // 2562 x 1538 is a 2x background, in memory of its own; 64 x 64 an ordinary surface.
    for (auto [w, h] : {std::pair{64, 64}, std::pair{2562, 1538}}) {
        cairo_surface_t* s = rt::newRasterSurface(w, h);
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(s), w);
        ASSERT_EQ(cairo_image_surface_get_height(s), h);
        const int stride = cairo_image_surface_get_stride(s);
        EXPECT_EQ(stride, cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w));
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, w - 8, h - 8, 8, 8);  // the last rows and columns
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        const unsigned char* px = cairo_image_surface_get_data(s);
        auto at = [&](int x, int y) {
            std::uint32_t v;
            std::memcpy(&v, px + static_cast<std::size_t>(y) * stride + x * 4, 4);
            return v;
        };
        EXPECT_EQ(at(0, 0), 0u);
        EXPECT_EQ(at(w / 2, h / 2), 0u);
        EXPECT_EQ(at(w - 9, h - 1), 0u);
        EXPECT_EQ(at(w - 1, h - 1), 0xFFFF0000u);
        cairo_surface_destroy(s);
    }
}

TEST_F(RendererTest, GlowSurroundsTheDrawingInTheFilterColour) {
    auto holder = std::make_shared<rt::Container>();
    holder->setPosition(24, 24);
    auto g = std::make_shared<rt::Graphic>(drawing, drawing->bounds());
    g->setScaleX(0.5);
    g->setScaleY(0.5);
    holder->addChild(g);
    rt::GlowFilter glow;
    glow.color = 0x00FF00;
    glow.blurX = glow.blurY = 8;
    glow.strength = 4;
    holder->setFilters({glow});
    world.stage->addChild(holder);
    render();
    expectNear(22, 32, {0, 230, 0});  // just outside the drawing
    expectNear(32, 22, {0, 230, 0});
    expectNear(26, 32, red);  // the drawing itself on top of its glow
    expectNear(1, 1, black);
}

TEST_F(RendererTest, PlannedDrawingsAreLoadedAheadWithoutFramesOrRasterBudget) {
    // Far larger than the raster budget: their rasters are never made ahead, yet every
    // drawing is parsed in the background so that its first frame parses nothing.
    std::atomic<int> loads = 0;
    std::vector<rt::Renderer::Ahead> plan(40);
    for (auto& a : plan) {
        a.load = [&] {
            ++loads;
            return drawing;
        };
        a.m = rt::Matrix{300, 0, 0, 300, 0, 0};
    }
    renderer.prepare(std::move(plan));
    for (int i = 0; i < 500 && loads < 40; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(loads, 40);
}

TEST_F(RendererTest, DrawingsPlannedOnlyOffTheStageAreParsedAgainWhereAFramePaintsThem) {
    // The plan places `below` only under the stage (code slides such panels in), `both` under
    // it and on it, `on` on it: only `below` lets go of its parsed form. The worker loads in
    // plan order, so once `below` is let go the others are settled.
    auto below = rt::Drawing::load((world.dir / "square.svg").string(), "below");
    auto both = rt::Drawing::load((world.dir / "square.svg").string(), "both");
    auto on = rt::Drawing::load((world.dir / "square.svg").string(), "on");
    std::atomic<int> loads = 0;
    std::vector<rt::Renderer::Ahead> plan;
    const double under = 200;
    for (auto [d, y] : {std::pair{both, under}, {both, 0.0}, {on, 16.0}, {below, under}}) {
        rt::Renderer::Ahead a;
        a.load = [&loads, d = d] {
            ++loads;
            return d;
        };
        a.m = rt::Matrix{1, 0, 0, 1, 16, y};
        plan.push_back(std::move(a));
    }
    renderer.prepare(std::move(plan));
    for (int i = 0; i < 500 && (loads < 4 || below->parsed()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    renderer.finishPreparing();
    EXPECT_FALSE(below->parsed());
    EXPECT_TRUE(both->parsed());
    EXPECT_TRUE(on->parsed());

    // Slid onto the stage at a scale the plan never made: the frame parses it again.
    auto g = std::make_shared<rt::Graphic>(below, below->bounds());
    g->setScaleX(1.5);
    g->setScaleY(1.5);
    world.stage->addChild(g);
    render();
    expectNear(2, 24, red);
    expectNear(45, 24, blue);
    expectNear(50, 24, black);
    renderer.finishPreparing();
    EXPECT_TRUE(below->parsed());
}

TEST_F(RendererTest, ADrawingNoFrameDrawsForLongLetsGoOfItsParseAndIsParsedAgainWhenDrawn) {
    // A palette item shown once, then put away while the game goes on: its parse goes after
    // 900 painted frames (what stays on the stage keeps its own), and it draws as before.
    auto item = rt::Drawing::load((world.dir / "square.svg").string(), "item");
    auto shown = std::make_shared<rt::Graphic>(item, item->bounds());
    world.stage->addChild(shown);
    auto stays = square();
    render();
    world.stage->removeChild(shown.get());
    const auto paintFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            stays->setX(i % 2);  // something changes: a painted frame
            render();
        }
    };
    paintFrames(800);
    EXPECT_TRUE(item->parsed()) << "put away only a while ago";
    paintFrames(200);
    EXPECT_FALSE(item->parsed());
    EXPECT_TRUE(drawing->parsed()) << "drawn by every frame";

    shown->setScaleX(1.5);  // a scale no raster holds: painting it needs the parse
    shown->setScaleY(1.5);
    world.stage->addChild(shown);
    render();
    expectNear(2, 24, red);
    expectNear(45, 24, blue);
    EXPECT_TRUE(item->parsed());
}

TEST_F(RendererTest, AnOffStageDrawingIsParsedWhileItsHolderShows) {
    // A panel under the stage, held by a scene's child: parsed while that child shows (code
    // may slide it in at any moment), let go again once it is hidden.
    auto art = rt::Drawing::load((world.dir / "square.svg").string(), "panel art");
    std::atomic<int> loads = 0;
    rt::Renderer::Ahead a;
    a.load = [&] {
        ++loads;
        return art;
    };
    a.m = rt::Matrix{1, 0, 0, 1, 0, 200};
    a.holder = rt::sceneChildHolder("panel");
    renderer.prepare({a});
    const auto settle = [&](bool parsed) {
        for (int i = 0; i < 500 && (loads < 1 || art->parsed() != parsed); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return art->parsed();
    };
    EXPECT_FALSE(settle(false));
    auto scene = std::make_shared<rt::Container>();
    auto panel = std::make_shared<rt::Container>();
    panel->setName("panel");
    panel->setVisible(false);
    scene->addChild(panel);
    world.stage->addChild(scene);
    square();  // something to paint
    render();
    EXPECT_FALSE(settle(false)) << "hidden: not parsed";
    panel->setVisible(true);
    renderer.render(*world.stage);  // paints nothing new
    EXPECT_FALSE(settle(false)) << "shown for a frame: not yet";
    renderer.render(*world.stage), renderer.render(*world.stage);  // idle frames count too
    EXPECT_TRUE(settle(true)) << "shown: parsed ahead";
    scene->setVisible(false);
    renderer.render(*world.stage);
    EXPECT_FALSE(settle(false)) << "its scene hidden: let go";
}

}  // namespace

namespace {

// A busy little scene: a backdrop, overlapping drawings, a glowing group.
struct Scene {
    explicit Scene(rt_test::RuntimeWorld& w, std::shared_ptr<const rt::Drawing> d) {
        rt::Stage& s = *w.stage;
        s.addChild(std::make_shared<rt::Graphic>(rt::Rect{0, 0, 800, 600}, 0x336699, 1));
        for (int i = 0; i < 6; ++i) {
            auto g = std::make_shared<rt::Graphic>(d, d->bounds());
            g->setPosition(40 + i * 110, 60 + (i % 2) * 20);
            s.addChild(g);
            squares.push_back(g);
        }
        glowing = std::make_shared<rt::Container>();
        glowing->setPosition(300, 300);
        glowing->addChild(std::make_shared<rt::Graphic>(d, d->bounds()));
        s.addChild(glowing);
    }
    std::vector<std::shared_ptr<rt::Graphic>> squares;
    std::shared_ptr<rt::Container> glowing;
};

bool samePixels(const rt::Renderer& a, const std::vector<std::uint8_t>& window) {
    const std::size_t row = static_cast<std::size_t>(a.pixelWidth()) * 4;
    for (int y = 0; y < a.pixelHeight(); ++y)
        if (std::memcmp(a.pixels() + y * a.stride(), window.data() + y * row, row) != 0)
            return false;
    return true;
}

TEST(DamageTest, AChangeRepaintsAndPresentsOnlyItsRegionAndMatchesAFullRepaint) {
    rt_test::RuntimeWorld world;
    Scene scene(world, shadedSquare(world.dir));
    rt::HeadlessBackend driver({world.loop, [](const std::string&) { return ""; }, 800, 600});
    driver.setPresenting(true);
    driver.present(*world.stage);
    ASSERT_EQ(driver.presented().size(), 1u);  // the first frame is whole
    EXPECT_EQ(driver.presented()[0], (rt::PixelRect{0, 0, 800, 600}));

    rt::GlowFilter glow;
    glow.color = 0xFFFF00;
    struct Case {
        const char* change;
        std::function<void()> apply;
        rt::PixelRect within;     // where every repainted pixel must lie
        bool rasterises = false;  // moving, fading, restacking reuse what is cached
    };
    const Case cases[] = {
        {"move", [&] { scene.squares[2]->setX(262); }, {250, 50, 60, 50}},
        {"fade", [&] { scene.squares[4]->setAlpha(0.5); }, {470, 50, 50, 50}},
        {"raise", [&] { world.stage->setChildIndex(scene.squares[0].get(), 3); }, {30, 50, 50, 50}},
        {"glow on", [&] { scene.glowing->setFilters({glow}); }, {270, 270, 100, 100}, true},
        {"remove", [&] { world.stage->removeChild(scene.squares[5].get()); }, {580, 70, 50, 50}},
    };
    for (const Case& c : cases) {
        const std::size_t rasters = driver.renderer().stats().rasterised;
        c.apply();
        driver.present(*world.stage);
        EXPECT_EQ(driver.renderer().stats().rasterised > rasters, c.rasterises) << c.change;
        const auto& painted = driver.renderer().damage();
        ASSERT_FALSE(painted.empty()) << c.change;
        EXPECT_EQ(driver.presented(), painted) << c.change;
        for (const rt::PixelRect& r : painted)
            EXPECT_EQ(r.intersected(c.within), r) << c.change << " repainted outside";

        rt::Renderer full(800, 600);
        full.render(*world.stage);
        EXPECT_TRUE(samePixels(full, driver.window())) << c.change;
    }

    driver.present(*world.stage);  // nothing changed: nothing painted, nothing presented
    EXPECT_TRUE(driver.presented().empty());
}

// Screens of full-screen drawings at 2x, 15.7 MB each against the 48 MB budget.
struct CacheScreens {
    explicit CacheScreens(rt_test::RuntimeWorld& w) : world(w) {
        renderer.setViewScale(2, 2);
        for (int i = 0; i < 6; ++i) {
            const auto file = w.dir / ("full" + std::to_string(i) + ".svg");
            std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='1280' "
                                   "height='768' viewBox='0 0 1280 768'><rect width='1280' "
                                   "height='768' fill='#"
                                << 100000 + i * 11111 << "'/></svg>";
            drawings.push_back(rt::Drawing::load(file.string(), file.stem().string()));
        }
    }
    // The stage shows these drawings and nothing else.
    void show(std::initializer_list<int> which) {
        while (world.stage->numChildren() > 0)
            world.stage->removeChild(world.stage->getChildAt(0).get());
        for (int i : which)
            world.stage->addChild(
                std::make_shared<rt::Graphic>(drawings[i], drawings[i]->bounds()));
        renderer.render(*world.stage);
    }
    std::size_t made() const { return renderer.stats().rasterised; }
    // Shows each drawing alone in turn; each visit must make that many rasters.
    void expectMadeOnVisits(std::initializer_list<std::pair<int, std::size_t>> visits) {
        for (const auto& [shown, madeHere] : visits) {
            const std::size_t before = made();
            show({shown});
            EXPECT_EQ(made() - before, madeHere) << "drawing " << shown;
        }
    }

    rt_test::RuntimeWorld& world;
    rt::Renderer renderer{2560, 1536};
    std::vector<std::shared_ptr<const rt::Drawing>> drawings;
};

// Each test on a world and a 2x renderer of its own.
class RasterCacheTest : public ::testing::Test {
  protected:
    rt_test::RuntimeWorld world;
    CacheScreens screens{world};
    rt::Renderer& r = screens.renderer;
};

TEST_F(RasterCacheTest, TheLastScreenGivesWayToTheNextOnesMadeAheadAndAShownScreenStaysWhole) {
    screens.show({0, 1});
    // Made ahead: the next screen's drawing fits beside this one's, the one after does not
    // and waits.
    r.prepare({{screens.drawings[2], {}, rt::Matrix{}}, {screens.drawings[3], {}, rt::Matrix{}}});
    r.finishPreparing();
    EXPECT_EQ(r.stats().preparedAhead, 1u);
    EXPECT_LE(r.stats().cacheBytes, r.stats().budget);

    // On the next screen the last one's rasters make room for the one after, and the
    // budget holds.
    const std::size_t made = screens.made();
    screens.show({2});
    r.finishPreparing();
    EXPECT_EQ(r.stats().preparedAhead, 2u);
    EXPECT_LE(r.stats().cacheBytes, r.stats().budget);
    screens.show({3});
    EXPECT_EQ(screens.made(), made) << "a screen made ahead was rasterised again";

    // A screen over the budget stays whole: nothing it shows is made twice.
    screens.show({0, 1, 4, 5});
    EXPECT_GT(r.stats().cacheBytes, r.stats().budget);
    const std::size_t whole = screens.made();
    world.stage->getChildAt(0)->setX(1);
    r.render(*world.stage);
    EXPECT_EQ(screens.made(), whole);
}

TEST_F(RasterCacheTest, ASmallRasterOfADetailedDrawingOutlastsAPlainLargeOneShownAfterIt) {
    // A card of many shapes: small in pixels, slow to paint again.
    screens.drawings.push_back(
        manyCircles(world.dir, 100, 60, 200, "r='3' fill='#FF6F91' stroke='#5B4636'"));
    const int card = static_cast<int>(screens.drawings.size()) - 1;
    // The card's screen, then four plain screen-sized ones: the fourth needs the room of one
    // raster shown before, and the plain one goes though the card was shown earlier.
    for (int shown : {card, 0, 1, 2, 3}) screens.show({shown});
    EXPECT_LE(r.stats().cacheBytes, r.stats().budget);
    screens.expectMadeOnVisits({{card, 0}, {0, 1}});
}

TEST_F(RasterCacheTest, ThePlanGoesOnFromWhereTheFlowIsAndRoundAgainButNotToTheStart) {
    screens.show({4});
    // Steps 1 (the start) to 4; the flow is at 4: room beside the shown screen for two more.
    std::vector<rt::Renderer::Ahead> plan;
    for (int i = 0; i < 4; ++i) {
        rt::Renderer::Ahead a{screens.drawings[i], {}, rt::Matrix{}};
        a.step = i + 1;
        plan.push_back(a);
    }
    r.prepare(plan);
    r.followFlow(4);
    r.finishPreparing();
    EXPECT_EQ(r.stats().preparedAhead, 2u);
    // Step 4's screen and, round again, step 2's were made ahead; the start's was not.
    screens.expectMadeOnVisits({{3, 0}, {1, 0}, {0, 1}});
}

TEST(RasterCacheSettling, WhatWouldCrowdAScreenStillMakingItsOwnWaitsUntilItSettles) {
    // Painted beside a screen that is still making its rasters, a raster made ahead would
    // take the process past the budget until the frames let go of something: a screen-sized
    // one, and a smaller one that leaves the screen no room for a screen-sized raster of its
    // own (two screens shown, 31.4 MB, and 7.7 MB ahead).
    struct Case {
        std::initializer_list<int> shown;
        double scale;
    };
    for (const Case& c : {Case{{0}, 1.0}, Case{{0, 3}, 0.7}}) {
        rt_test::RuntimeWorld world;
        CacheScreens screens{world};
        rt::Renderer& r = screens.renderer;
        screens.show(c.shown);
        r.prepare({{screens.drawings[1], {}, rt::Matrix{c.scale, 0, 0, c.scale, 0, 0}}});
        for (int i = 0; i < 20; ++i) {  // a card at a new size every frame: a new raster
            auto card =
                std::make_shared<rt::Graphic>(screens.drawings[2], screens.drawings[2]->bounds());
            card->setScaleX(0.05 + 0.002 * i), card->setScaleY(0.05 + 0.002 * i);
            world.stage->addChild(card);
            r.render(*world.stage);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        world.stage->getChildAt(0)->setX(1);  // painted, nothing new to rasterise
        r.render(*world.stage);
        EXPECT_EQ(r.stats().preparedAhead, 0u) << "scale " << c.scale;
        r.render(*world.stage);  // an idle frame: the screen has settled
        r.finishPreparing();
        EXPECT_EQ(r.stats().preparedAhead, 1u) << "scale " << c.scale;
        EXPECT_LE(r.stats().cacheBytes, r.stats().budget);
    }
}

TEST_F(RasterCacheTest, ARasterMadeAheadAndLetGoUnshownWaitsUntilAFrameAsksForIt) {
    screens.show({0});
    r.prepare({{screens.drawings[1], {}, rt::Matrix{}}});
    r.finishPreparing();
    ASSERT_EQ(r.stats().preparedAhead, 1u);
    // The player went elsewhere: a screen that needs the whole budget lets it go unshown.
    screens.show({2, 3, 4});
    // There is room again, and the plan comes back to it: it is not made a second time.
    screens.show({0});
    r.render(*world.stage);  // idle
    r.finishPreparing();
    EXPECT_EQ(r.stats().preparedAhead, 1u);
    screens.expectMadeOnVisits({{1, 1}});
}

TEST_F(RasterCacheTest, ThePlanPassesOverWhatIsHiddenOnTheStageAndComesBackOnceItShows) {
    // A scene's "rooms" with two named rooms, the first hidden by code; two screens shown
    // leave room for one more raster.
    auto scene = std::make_shared<rt::Container>();
    auto rooms = std::make_shared<rt::Container>();
    rooms->setName("rooms");
    std::shared_ptr<rt::Container> room[2];
    for (int i = 0; i < 2; ++i) {
        room[i] = std::make_shared<rt::Container>();
        room[i]->setName("room" + std::to_string(i));
        rooms->addChild(room[i]);
    }
    scene->addChild(rooms);
    const auto inRoom = [&](int drawing, int i) {
        rt::Renderer::Ahead a{screens.drawings[drawing], {}, rt::Matrix{}};
        a.holder = rt::sceneChildHolder("rooms");
        a.hiddenOn = rt::hiddenUnder("rooms", {"room" + std::to_string(i)});
        return a;
    };
    const auto showWithRooms = [&](bool firstShows) {
        screens.show({0, 4});
        world.stage->addChild(scene);
        room[0]->setVisible(firstShows), room[1]->setVisible(!firstShows);
        r.render(*world.stage);
    };
    showWithRooms(false);
    r.prepare({inRoom(1, 0), inRoom(2, 1), {screens.drawings[3], {}, rt::Matrix{}}});
    r.finishPreparing();
    EXPECT_EQ(r.stats().preparedAhead, 1u);
    screens.expectMadeOnVisits({{2, 0}});  // the shown room's, not the hidden one's
    // The other room shows now: the plan looks back every few frames and makes its drawing.
    showWithRooms(true);
    for (int i = 0; i < 40; ++i) {
        world.stage->getChildAt(0)->setX(i % 2);
        r.render(*world.stage);
    }
    r.finishPreparing();
    EXPECT_LE(r.stats().cacheBytes, r.stats().budget);
    screens.expectMadeOnVisits({{1, 0}});
}

TEST_F(RasterCacheTest, AStateHiddenWhileItsScreenStaysIsNotMadeAgain) {
    screens.show({0, 1});
    // A card that glows on hover (8 MB with its glow) and a badge shown on press.
    auto card = std::make_shared<rt::Container>();
    card->setScaleX(0.5), card->setScaleY(0.5);
    card->addChild(
        std::make_shared<rt::Graphic>(screens.drawings[4], screens.drawings[4]->bounds()));
    auto badge = std::make_shared<rt::Graphic>(screens.drawings[5], screens.drawings[5]->bounds());
    badge->setScaleX(0.1), badge->setScaleY(0.1), badge->setX(600);
    auto ticker = std::make_shared<rt::Graphic>(rt::Rect{0, 0, 4, 4}, 0xFFFFFF, 1);
    for (const auto& n : std::vector<rt::DisplayPtr>{card, badge, ticker}) world.stage->addChild(n);
    // The next screen waits to be made ahead: it fits beside the screen, not beside its states.
    r.prepare({{screens.drawings[2], {}, rt::Matrix{}}});
    rt::GlowFilter glow;
    glow.color = 0xFFFF00;
    const struct {
        const char* state;
        std::function<void(bool)> show;
    } cases[] = {
        {"glow", [&](bool on) { card->setFilters(on ? rt::FilterList{glow} : rt::FilterList{}); }},
        {"badge", [&](bool on) { badge->setVisible(on); }},
    };
    for (const auto& c : cases) {
        c.show(true);
        r.render(*world.stage);
        const std::size_t made = screens.made();
        // Off for longer than an unused raster is kept, while the screen goes on painting.
        c.show(false);
        for (int i = 0; i < 200; ++i) {
            ticker->setX(i % 50);
            r.render(*world.stage);
        }
        c.show(true);
        r.render(*world.stage);
        EXPECT_EQ(screens.made(), made) << c.state << " made again";
    }
    EXPECT_EQ(r.stats().preparedAhead, 0u) << "the plan took the working set's room";

    // Once the screen goes, its states give way to the next one made ahead.
    screens.show({3});
    r.finishPreparing();
    EXPECT_EQ(r.stats().preparedAhead, 1u);
    EXPECT_LE(r.stats().cacheBytes, r.stats().budget);
}

TEST(DamageTest, MergedRectanglesCoverEveryInputPixel) {
    const std::vector<rt::PixelRect> in{{0, 0, 10, 10},    {5, 5, 10, 10},  {100, 100, 4, 4},
                                        {300, 0, 20, 20},  {0, 300, 8, 8},  {500, 500, 2, 2},
                                        {700, 10, 30, 30}, {10, 700, 5, 5}, {650, 650, 9, 9}};
    for (std::size_t cap : {1u, 3u, 8u}) {
        const auto out = rt::mergeRects(in, cap);
        EXPECT_LE(out.size(), cap);
        for (const rt::PixelRect& r : in) {
            std::int64_t covered = 0;
            for (int y = r.y; y < r.bottom(); ++y)
                for (int x = r.x; x < r.right(); ++x)
                    for (const rt::PixelRect& o : out)
                        if (o.intersects({x, y, 1, 1})) {
                            ++covered;
                            break;
                        }
            EXPECT_EQ(covered, r.area()) << "cap " << cap;
        }
    }
}

}  // namespace

namespace {

// Soft-edged content with every channel varying, in premultiplied ARGB32.
cairo_surface_t* testPattern(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.2, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0.4, 1, 0.5);
    cairo_set_source(cr, g);
    // A ring: empty blocks outside it and in its hole, for the compositor to pass over.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.5, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2.0, h / 2.0, w / 5.0, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

rt::PixelView viewOf(cairo_surface_t* s) {
    return {cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
            cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s)};
}

cairo_surface_t* greyCanvas() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, 120);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.3, 0.5, 0.3);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

TEST(RotatedBlitTest, MatchesTheGeneralCompositorAndPaintsOverlappingClipsOnce) {
    cairo_surface_t* src = testPattern(64, 48);
    struct Case {
        double degrees, scale, alpha;
    };
    for (const Case c : {Case{30, 1.3, 1}, Case{-75, 0.6, 0.4}, Case{180, 1, 0.8}}) {
        const rt::Matrix m = rt::Matrix::fromTransform(80, 60, c.scale, c.scale, c.degrees) *
                             rt::Matrix{1, 0, 0, 1, -32, -24};
        cairo_surface_t* want = greyCanvas();
        cairo_t* cr = cairo_create(want);
        cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_set_matrix(cr, &cm);
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint_with_alpha(cr, c.alpha);
        cairo_destroy(cr);
        cairo_surface_flush(want);

        cairo_surface_t* got = greyCanvas();
        // Two overlapping rectangles and a third apart, covering the whole canvas.
        const std::vector<rt::PixelRect> clip{
            {0, 0, 100, 120}, {60, 0, 100, 80}, {100, 80, 60, 40}};
        rt::blitRotated(viewOf(src), m, c.alpha, viewOf(got), clip);
        // Passing over the source's empty blocks changes no pixel.
        cairo_surface_t* skipping = greyCanvas();
        const rt::Occupancy blocks = rt::occupancyOf(viewOf(src));
        EXPECT_FALSE(blocks.any(3, 2, 4, 3));  // the ring's hole
        EXPECT_TRUE(blocks.any(0, 0, 7, 5));
        rt::blitRotated(viewOf(src), m, c.alpha, viewOf(skipping), clip, &blocks);
        EXPECT_EQ(std::memcmp(viewOf(got).data, viewOf(skipping).data, 120 * viewOf(got).stride), 0)
            << c.degrees << " degrees";
        cairo_surface_destroy(skipping);
        const rt::PixelView a = viewOf(want), b = viewOf(got);
        int worst = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w * 4; ++x)
                worst =
                    std::max(worst, std::abs(a.data[y * a.stride + x] - b.data[y * b.stride + x]));
        EXPECT_LE(worst, 4) << c.degrees << " degrees";
        cairo_surface_destroy(want);
        cairo_surface_destroy(got);
    }
    cairo_surface_destroy(src);
}

}  // namespace
