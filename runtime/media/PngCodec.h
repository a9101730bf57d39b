/*
 * Declares static functions that recognise, decode and encode PNG data held in memory; decode
 * gives nullopt for bytes it rejects or cannot read.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runtime/media/DecodeLimits.h"
#include "runtime/media/Image.h"

namespace rt {

class PngCodec {
  public:
    static bool sniff(std::span<const std::uint8_t> bytes);
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes,
                                       const DecodeLimits& limits);
    // Empty on failure.
    static std::vector<std::uint8_t> encode(const Image& image);
};

}  // namespace rt
