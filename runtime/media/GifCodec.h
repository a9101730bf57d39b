#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "runtime/media/DecodeLimits.h"
#include "runtime/media/Image.h"

namespace rt {

// Decodes the first frame of a GIF onto a transparent canvas of the logical screen size.
class GifCodec {
  public:
    static bool sniff(std::span<const std::uint8_t> bytes);
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes,
                                       const DecodeLimits& limits);
};

}  // namespace rt
