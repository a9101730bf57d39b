/*
 * Loads an SVG through librsvg, paints it with cairo and answers whether a point touches its
 * visible pixels. The parsed handle, guarded by paintMutex_, can be dropped and is rebuilt from
 * the path when a paint needs it. Hit tests use a small mask made on first need under maskMutex_,
 * which is taken before paintMutex_ where both are held. Methods ending in Locked take no lock and
 * rely on the caller holding paintMutex_.
 */
#include "runtime/render/Drawing.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace rt {
namespace {
// The mask's longest side: fine enough for a finger, cheap to keep for every drawing.
constexpr double kMaskSide = 256;
// Pixels this faint count as empty, so soft shadows and antialiasing fringes do not catch.
constexpr std::uint8_t kOpaqueEnough = 24;
}  // namespace

// The caller owns the returned reference; null means failure, with error filled in.
RsvgHandle* Drawing::parseFile(const std::string& path, std::string& error) {
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(path.c_str(), &err);
    if (!h) error = err ? err->message : "unknown error";
    if (err) g_error_free(err);
    return h;
}

std::shared_ptr<Drawing> Drawing::load(const std::string& path, std::string id) {
    std::string error;
    RsvgHandle* h = parseFile(path, error);
    if (!h) throw std::runtime_error("cannot load drawing " + path + ": " + error);
    gboolean hasW, hasH, hasVb;
    RsvgLength w, hgt;
    RsvgRectangle vb;
    rsvg_handle_get_intrinsic_dimensions(h, &hasW, &w, &hasH, &hgt, &hasVb, &vb);
    Rect bounds;
    // The view box wins over width and height, as it gives an origin too; a missing size counts as
    // 0.
    if (hasVb) {
        bounds = {vb.x, vb.y, vb.width, vb.height};
    } else {
        bounds = {0, 0, hasW ? w.length : 0, hasH ? hgt.length : 0};
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A file size that cannot be read is passed on as 0 and does not fail the load.
    return std::shared_ptr<Drawing>(
        new Drawing(h, bounds, std::move(id), path, ec ? 0 : static_cast<std::size_t>(size)));
}

Drawing::~Drawing() {
    if (handle_) g_object_unref(handle_);
}

void Drawing::parseLocked() const {
    if (handle_) return;
    // The file parsed once; read again it parses again (the art ships with the app).
    std::string error;
    // On failure handle_ stays null: painting then draws nothing and the next call tries again.
    handle_ = parseFile(path_, error);
}

void Drawing::paint(cairo_t* cr) const {
    const std::lock_guard lock(paintMutex_);
    parseLocked();
    paintLocked(cr);
}

void Drawing::paintLocked(cairo_t* cr) const {
    if (!handle_) return;
    // A viewport equal to the bounds keeps the drawing's own coordinates, without scaling or
    // shift.
    RsvgRectangle viewport{bounds_.x, bounds_.y, bounds_.w, bounds_.h};
    rsvg_handle_render_document(handle_, cr, &viewport, nullptr);
}

// Takes no lock, as it leaves handle_ alone; the price is a full parse on each call.
void Drawing::paintFromOwnParse(cairo_t* cr) const {
    // A parsed form paints on one thread at a time; separate ones share nothing.
    std::string error;
    RsvgHandle* own = parseFile(path_, error);
    if (!own) return;
    RsvgRectangle viewport{bounds_.x, bounds_.y, bounds_.w, bounds_.h};
    rsvg_handle_render_document(own, cr, &viewport, nullptr);
    g_object_unref(own);
}

// True only when there was a parsed form to let go; the bounds and any finished mask stay usable.
bool Drawing::release() const {
    const std::lock_guard lock(paintMutex_);
    if (!handle_) return false;
    g_object_unref(handle_);
    handle_ = nullptr;
    return true;
}

void Drawing::parse() const {
    const std::lock_guard lock(paintMutex_);
    parseLocked();
}

bool Drawing::parsed() const {
    const std::lock_guard lock(paintMutex_);
    return handle_ != nullptr;
}

void Drawing::makeMask() const {
    const std::lock_guard maskLock(maskMutex_);
    // Another thread may have built the mask while this one waited. The mutex already orders the
    // data, so a relaxed load is enough.
    if (masked_.load(std::memory_order_relaxed)) return;
    // Shrinks but never enlarges: 1024 by 512 gives scale 0.25 and a 256 by 128 mask, while 100 by
    // 50 keeps its size. The 1.0 inside max prevents a division by zero for an empty drawing.
    const double scale = std::min(1.0, kMaskSide / std::max({bounds_.w, bounds_.h, 1.0}));
    const int w = std::max(1, static_cast<int>(std::ceil(bounds_.w * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(bounds_.h * scale)));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    // Puts the corner of the bounds at mask pixel 0,0, the same mapping that hits uses.
    cairo_translate(cr, -bounds_.x, -bounds_.y);
    {
        // A drawing kept unparsed (made ahead for off the stage) is let go again.
        const std::lock_guard lock(paintMutex_);
        const bool wasParsed = handle_ != nullptr;
        parseLocked();
        paintLocked(cr);
        if (!wasParsed && handle_) g_object_unref(handle_), handle_ = nullptr;
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    mask_.assign(static_cast<std::size_t>(w) * h, false);
    for (int y = 0; y < h; ++y) {
        // Rows lie stride bytes apart, which can be more than w.
        const unsigned char* row = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < w; ++x)
            if (row[x] >= kOpaqueEnough) mask_[static_cast<std::size_t>(y) * w + x] = true;
    }
    cairo_surface_destroy(s);
    maskScale_ = scale, maskW_ = w, maskH_ = h;
    // Stored last and with release, so a thread that sees the flag through an acquiring load also
    // sees the mask and its size.
    masked_.store(true, std::memory_order_release);
}

bool Drawing::hits(Point p) const {
    if (!bounds_.contains(p)) return false;
    if (!masked()) makeMask();
    // Clamping keeps a point at the far edge inside the mask. At scale 0.25, a point 500 units
    // from the left falls in column 125.
    const int x = std::clamp(static_cast<int>((p.x - bounds_.x) * maskScale_), 0, maskW_ - 1);
    const int y = std::clamp(static_cast<int>((p.y - bounds_.y) * maskScale_), 0, maskH_ - 1);
    return mask_[static_cast<std::size_t>(y) * maskW_ + x];
}

}  // namespace rt
