#pragma once

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

// A cleared ARGB32 surface for a raster. A large one gets memory of its own, in 2 MB pages
// where the system allows them: a screen-sized raster's first touch otherwise costs
// thousands of page faults, most of the time it takes to paint. Its pixels go with the
// surface.
cairo_surface_t* newRasterSurface(int width, int height);

}  // namespace rt
