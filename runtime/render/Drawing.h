#pragma once
#include <atomic>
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
// Parsed, a drawing takes 10-20 times its file's size: it can let go of the parsed form and
// parse its file again when next painted.
class Drawing : public HitShape {
  public:
    static std::shared_ptr<Drawing> load(const std::string& path, std::string id);
    ~Drawing() override;
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    const std::string& id() const { return id_; }
    const Rect& bounds() const { return bounds_; }
    // The size of its file: what painting it costs beyond its pixels grows with it.
    std::size_t sourceBytes() const { return sourceBytes_; }
    // Paints in the drawing's own coordinates under the context's current transform.
    // Safe from any thread; one paint at a time per drawing.
    void paint(cairo_t* cr) const;
    // Paints as paint() does, from a parse of its own made for the call: this way several
    // threads paint one drawing at once (the bands of a large raster).
    void paintFromOwnParse(cairo_t* cr) const;
    bool hits(Point p) const override;
    // Makes the hit mask now if it has none, so that the first test does not paint: a
    // press on a screen's first frame would wait for it. Leaves the parsed form as it
    // found it. Safe from any thread.
    void makeMask() const;
    bool masked() const { return masked_.load(std::memory_order_acquire); }
    // Lets go of the parsed form; true if it had one. Safe from any thread.
    bool release() const;
    // Parses it again now if it was let go, so that its next paint does not.
    void parse() const;
    bool parsed() const;
    // What the hit mask holds once made (nothing before the first test).
    std::size_t maskBytes() const { return masked() ? (mask_.capacity() + 7) / 8 : 0; }

  private:
    Drawing(RsvgHandle* handle, Rect bounds, std::string id, std::string path,
            std::size_t sourceBytes)
        : handle_(handle),
          bounds_(bounds),
          id_(std::move(id)),
          path_(std::move(path)),
          sourceBytes_(sourceBytes) {}
    // Null, with the reason in error, when the file does not parse.
    static RsvgHandle* parseFile(const std::string& path, std::string& error);
    void parseLocked() const;
    void paintLocked(cairo_t* cr) const;
    mutable RsvgHandle* handle_;  // guarded by paintMutex_; null once let go
    mutable std::mutex paintMutex_;
    Rect bounds_;
    std::string id_;
    std::string path_;
    std::size_t sourceBytes_;
    // Which pixels are opaque enough to hit, one bit each (every drawing a player touches
    // keeps its mask for the run), `maskScale_` pixels per unit; built when first hit or
    // ahead (makeMask), under maskMutex_, and read without it once masked_ is set.
    mutable std::vector<bool> mask_;
    mutable int maskW_ = 0, maskH_ = 0;
    mutable double maskScale_ = 0;
    mutable std::mutex maskMutex_;
    mutable std::atomic<bool> masked_{false};
};

}  // namespace rt
