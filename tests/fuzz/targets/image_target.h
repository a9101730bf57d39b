#pragma once
// One decoder under both size limits: the picture's own bytes and the format's sniffing.
#include <algorithm>

#include "FuzzSupport.h"
#include "runtime/media/ImageCodec.h"

namespace fuzz {

template <class Codec>
int decodeImage(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // The limits of pictures from outside: a thumbnail's and the icons' and banners' decode
    // limit. The general limit serves the game's own art, which is not hostile.
    for (int cap : {256, 2048}) {
        rt::DecodeLimits limits;
        limits.maxSide = cap;
        limits.maxPixels = std::int64_t{cap} * cap;
        const auto img = Codec::decode(bytes, limits);
        if (!img) continue;
        FUZZ_CHECK(img->width() > 0 && img->height() > 0);
        FUZZ_CHECK(img->width() <= cap && img->height() <= cap);
        const auto fitted = rt::ImageCodec::fitWithin(*img, 64);
        FUZZ_CHECK(std::max(fitted.width(), fitted.height()) <= 64);
    }
    // The general entry point agrees with the format's own decoder on what it sniffs.
    const bool sniffed = Codec::sniff(bytes);
    if (sniffed) {
        const auto a = rt::ImageCodec::decode(bytes, 256);
        const auto b =
            Codec::decode(bytes, rt::DecodeLimits::outside(256, nullptr, std::chrono::hours(1)));
        FUZZ_CHECK(a.has_value() == b.has_value());
    }
    return 0;
}

}  // namespace fuzz
