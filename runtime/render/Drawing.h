#pragma once
#include <memory>
#include <string>

#include "runtime/display/Geometry.h"

typedef struct _RsvgHandle RsvgHandle;
typedef struct _cairo cairo_t;

namespace rt {

// One SVG drawing; its viewBox gives the bounds around the registration point.
class Drawing {
  public:
    static std::shared_ptr<Drawing> load(const std::string& path, std::string id);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    const std::string& id() const { return id_; }
    const Rect& bounds() const { return bounds_; }
    // Paints in the drawing's own coordinates under the context's current transform.
    void paint(cairo_t* cr) const;

  private:
    Drawing(RsvgHandle* handle, Rect bounds, std::string id)
        : handle_(handle), bounds_(bounds), id_(std::move(id)) {}
    RsvgHandle* handle_;
    Rect bounds_;
    std::string id_;
};

}  // namespace rt
