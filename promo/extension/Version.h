/*
 * Holds a compile-time version string equal to Orbivanta::VERSION; neither is derived from the
 * other.
 */
#pragma once

namespace promo::extension {

struct Version {
    static constexpr const char* VERSION = "1.0.119";
};

}  // namespace promo::extension
