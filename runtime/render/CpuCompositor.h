#pragma once
#include <cstdint>
#include <filesystem>

#include "runtime/render/Compositor.h"
#include "runtime/render/PartPool.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

// Composites into an ARGB32 surface with Cairo; large damage in bands on several threads.
class CpuCompositor : public Compositor {
  public:
    // Large damage is painted in bands by the helpers and the frame's own thread.
    CpuCompositor(int pixelWidth, int pixelHeight, PartPool& helpers);
    ~CpuCompositor() override;
    CpuCompositor(const CpuCompositor&) = delete;
    CpuCompositor& operator=(const CpuCompositor&) = delete;

    void resize(int pixelWidth, int pixelHeight);
    void compose(const DrawOps& ops, const std::vector<PixelRect>& damage) override;
    // Clears the surface and paints every operation.
    void composeAll(const DrawOps& ops);
    // Paints one operation under the context's clip.
    static void paintOp(cairo_t* cr, const DrawOp& op);
    static void setTintSource(cairo_t* cr, const DrawOp& op);

    cairo_surface_t* surface() const { return surface_; }
    const std::uint8_t* pixels() const;
    int stride() const;
    bool savePng(const std::filesystem::path& file) const;

  private:
    static bool paintRotated(cairo_t* cr, const DrawOp& op);

    int width_, height_;
    cairo_surface_t* surface_ = nullptr;
    PartPool& painters_;
};

}  // namespace rt
