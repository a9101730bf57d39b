// The rotated compositor on its own, one thread: the decoration entry's star drawn from its
// largest raster over a full 2x frame, at moments of its growth (scale, turn, fade).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <filesystem>

#include "runtime/render/Drawing.h"
#include "runtime/render/RotatedBlit.h"

namespace {

constexpr int kWidth = 2560, kHeight = 1536;
constexpr double kLevel = 9.91484;  // the star's largest raster at 2x

struct Canvas {
    Canvas() {
        const auto star = rt::Drawing::load(
            (std::filesystem::path(NEST_SOURCE_DIR) / "assets/art/wipe_star.svg").string(),
            "wipe_star");
        const rt::Rect b = star->bounds();
        side = static_cast<int>(std::ceil(b.w * kLevel)) + 2;
        src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
        cairo_t* cr = cairo_create(src);
        cairo_translate(cr, side / 2.0, side / 2.0);
        cairo_scale(cr, kLevel, kLevel);
        star->paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(src);
        dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cr = cairo_create(dst);
        cairo_set_source_rgb(cr, 1, 0.95, 0.85);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(dst);
        source = view(src);
        occupancy = rt::occupancyOf(source);
    }
    ~Canvas() {
        cairo_surface_destroy(src);
        cairo_surface_destroy(dst);
    }
    static rt::PixelView view(cairo_surface_t* s) {
        return {cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
                cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s)};
    }
    cairo_surface_t *src = nullptr, *dst = nullptr;
    int side = 0;
    rt::PixelView source;
    rt::Occupancy occupancy;
};

// Device scale (2x stage), degrees and opacity of the star on three of its frames.
void starFrame(benchmark::State& state, double scale, double degrees, double alpha) {
    static Canvas c;
    const rt::Matrix m =
        rt::Matrix::fromTransform(1280, 768, scale / kLevel, scale / kLevel, degrees) *
        rt::Matrix{1, 0, 0, 1, -c.side / 2.0, -c.side / 2.0};
    const std::vector<rt::PixelRect> clip{{0, 0, kWidth, kHeight}};
    for (auto _ : state) rt::blitRotated(c.source, m, alpha, c.view(c.dst), clip, &c.occupancy);
}

}  // namespace

BENCHMARK_CAPTURE(starFrame, growing, 6.3, 38, 0.72)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(starFrame, large, 9.5, 66, 0.35)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(starFrame, fading, 11.7, 86, 0.05)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
