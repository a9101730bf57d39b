#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runtime/media/DecodeLimits.h"
#include "runtime/media/Image.h"

namespace rt {

enum class ImageFormat { Unknown, Png, Jpeg, Gif };

// Picture files in and out. Decoding tells the format from the bytes themselves and
// treats every input as hostile: anything malformed, cut short or too large is nullopt.
class ImageCodec {
  public:
    static constexpr int maxDimension = 8192;

    static ImageFormat sniff(std::span<const std::uint8_t> bytes);
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes);
    // With a tighter side limit (and its square in pixels).
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes, int maxDim);
    // Pictures from outside (icons, banners) also get a time budget and a stop flag.
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes,
                                       const DecodeLimits& limits);
    // A copy at most `maxSide` pixels on its longer side (area-averaged), or the image itself.
    static Image fitWithin(const Image& image, int maxSide);
    // Empty on failure.
    static std::vector<std::uint8_t> encodePng(const Image& image);
    static std::vector<std::uint8_t> encodeJpeg(const Image& image, int quality);
};

}  // namespace rt
