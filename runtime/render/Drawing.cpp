#include "runtime/render/Drawing.h"

#include <librsvg/rsvg.h>

#include <stdexcept>

namespace rt {

std::shared_ptr<Drawing> Drawing::load(const std::string& path, std::string id) {
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(path.c_str(), &err);
    if (!h) {
        std::string msg = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        throw std::runtime_error("cannot load drawing " + path + ": " + msg);
    }
    gboolean hasW, hasH, hasVb;
    RsvgLength w, hgt;
    RsvgRectangle vb;
    rsvg_handle_get_intrinsic_dimensions(h, &hasW, &w, &hasH, &hgt, &hasVb, &vb);
    Rect bounds;
    if (hasVb) {
        bounds = {vb.x, vb.y, vb.width, vb.height};
    } else {
        bounds = {0, 0, hasW ? w.length : 0, hasH ? hgt.length : 0};
    }
    return std::shared_ptr<Drawing>(new Drawing(h, bounds, std::move(id)));
}

Drawing::~Drawing() {
    g_object_unref(handle_);
}

void Drawing::paint(cairo_t* cr) const {
    RsvgRectangle viewport{bounds_.x, bounds_.y, bounds_.w, bounds_.h};
    rsvg_handle_render_document(handle_, cr, &viewport, nullptr);
}

}  // namespace rt
