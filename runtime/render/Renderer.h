#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "runtime/display/Geometry.h"
#include "runtime/display/GlowFilter.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class DisplayObject;
class Graphic;
class TextField;
class Container;
class Drawing;
class Stage;

// Paints the display tree into an ARGB32 surface. Drawings and texts are rasterised
// once per on-screen scale and rotation and then only copied; a frame in which nothing
// changed is not painted at all.
class Renderer {
  public:
    Renderer(int pixelWidth, int pixelHeight);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void resize(int pixelWidth, int pixelHeight);
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // Scene units to pixels (exact fit: each axis on its own).
    void setViewScale(double sx, double sy);

    // Paints the stage if anything changed since the last call; true when it painted.
    bool render(const Stage& stage);
    // Paints one subtree's children (not the node's own transform) under `toPixels` onto a
    // cleared surface: pictures of part of the scene, whatever the screen shows.
    void renderNode(const DisplayObject& node, const Matrix& toPixels);
    void forceRepaint() { lastRevision_ = 0; }
    cairo_surface_t* surface() const { return surface_; }
    const std::uint8_t* pixels() const;
    int stride() const;
    bool savePng(const std::filesystem::path& file) const;

    struct Stats {
        std::size_t cacheEntries = 0, cacheBytes = 0, rasterised = 0, framesPainted = 0;
    };
    Stats stats() const;

  private:
    struct Raster {
        cairo_surface_t* surface = nullptr;
        double ox = 0, oy = 0;  // device offset of the raster's top left, relative to the origin
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
        std::uint64_t revision = 0;
    };
    // What a cached raster holds; a glow's raster also depends on its colour.
    enum class RasterKind : std::uint8_t { Drawing, Text, Glow };
    struct Key {
        const void* owner = nullptr;
        long a = 0, b = 0, c = 0, d = 0;  // linear part of the device matrix, quantised
        RasterKind kind = RasterKind::Drawing;
        std::uint32_t variant = 0;
        auto operator<=>(const Key&) const = default;
    };

    void paintNode(cairo_t* cr, const DisplayObject& node, const Matrix& parent, double alpha,
                   bool filters);
    void paintGraphic(cairo_t* cr, const Graphic& g, const Matrix& m, double alpha);
    Raster& rasterise(const Key& key, const Drawing& d, const Matrix& m);
    void paintScaling(cairo_t* cr, const Drawing& d, const Matrix& m, double alpha);
    void paintText(cairo_t* cr, const TextField& t, const Matrix& m, double alpha);
    void paintGlow(cairo_t* cr, const Container& c, const Matrix& m, double alpha,
                   const GlowFilter& f);
    void blit(cairo_t* cr, const Raster& r, const Matrix& m, double alpha);
    Raster* find(const Key& key, std::uint64_t revision);
    Raster& store(const Key& key, Raster r);
    void evict();
    static Key keyOf(const void* owner, const Matrix& m, RasterKind kind,
                     std::uint32_t variant = 0);

    int width_, height_;
    double viewX_ = 1, viewY_ = 1;
    cairo_surface_t* surface_ = nullptr;
    std::uint64_t lastRevision_ = 0;
    std::uint64_t frame_ = 0;
    std::map<Key, Raster> cache_;
    // The scale each drawing node was last painted at, to tell animated scales apart.
    struct Seen {
        Key key{};
        std::uint64_t frame = 0;
    };
    std::map<const void*, Seen> seen_;
    std::size_t cacheBytes_ = 0;
    std::size_t rasterised_ = 0, framesPainted_ = 0;
};

}  // namespace rt
