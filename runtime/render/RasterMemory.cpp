#include "runtime/render/RasterMemory.h"

#include <cairo.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace rt {
namespace {

constexpr std::size_t kLargePage = 2u << 20;
// Below this the faults cost little and a large page could hold empty pixels resident.
constexpr std::size_t kOwnMemoryFrom = 4 * kLargePage;

struct Mapping {
    void* base;
    std::size_t bytes;
};

const cairo_user_data_key_t kMappingKey{};

void unmap(void* data) {
    auto* m = static_cast<Mapping*>(data);
    munmap(m->base, m->bytes);
    delete m;
}

}  // namespace

cairo_surface_t* newRasterSurface(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    if (stride <= 0 || bytes < kOwnMemoryFrom)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Mapped with room to start on a large page; only the pages touched become resident, and
    // the part past the last whole large page stays in small ones, so nothing is held beyond
    // the pixels a small-page raster would hold.
    const std::size_t mapped = bytes + kLargePage;
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const auto start =
        (reinterpret_cast<std::uintptr_t>(base) + kLargePage - 1) & ~(kLargePage - 1);
    auto* pixels = reinterpret_cast<unsigned char*>(start);
    madvise(pixels, bytes, MADV_HUGEPAGE);  // a hint: small pages where refused
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    auto* mapping = new Mapping{base, mapped};
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kMappingKey, mapping, unmap) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        unmap(mapping);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return s;
}

}  // namespace rt
