#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/display/HitShape.h"

typedef struct _RsvgHandle RsvgHandle;
typedef struct _cairo cairo_t;

namespace rt {

// One SVG drawing; its viewBox gives the bounds around the registration point. As a hit
// shape it is its visible pixels, from a coarse alpha mask made on the first test.
class Drawing : public HitShape {
  public:
    static std::shared_ptr<Drawing> load(const std::string& path, std::string id);
    ~Drawing() override;
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    const std::string& id() const { return id_; }
    const Rect& bounds() const { return bounds_; }
    // Paints in the drawing's own coordinates under the context's current transform.
    // Safe from any thread; one paint at a time per drawing.
    void paint(cairo_t* cr) const;
    bool hits(Point p) const override;
    // What the hit mask holds once made (nothing before the first test).
    std::size_t maskBytes() const { return (mask_.capacity() + 7) / 8; }

  private:
    Drawing(RsvgHandle* handle, Rect bounds, std::string id)
        : handle_(handle), bounds_(bounds), id_(std::move(id)) {}
    RsvgHandle* handle_;
    mutable std::mutex paintMutex_;
    Rect bounds_;
    std::string id_;
    // Which pixels are opaque enough to hit, one bit each (every drawing a player touches
    // keeps its mask for the run), `maskScale_` pixels per unit; built when first hit.
    mutable std::vector<bool> mask_;
    mutable int maskW_ = 0, maskH_ = 0;
    mutable double maskScale_ = 0;
};

}  // namespace rt
