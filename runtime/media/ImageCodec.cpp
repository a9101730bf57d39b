/*
 * Routes picture bytes to the PNG, JPEG or GIF codec whose sniff accepts them, and images back out
 * to the PNG or JPEG encoder. The decode overloads all end in the one taking DecodeLimits, which
 * caps the side and turns a failed allocation into nullopt. Scaling down is a separate step on an
 * image already decoded.
 */
#include "runtime/media/ImageCodec.h"

#include <algorithm>
#include <new>

#include "runtime/media/GifCodec.h"
#include "runtime/media/JpegCodec.h"
#include "runtime/media/PngCodec.h"

namespace rt {

ImageFormat ImageCodec::sniff(std::span<const std::uint8_t> bytes) {
    if (PngCodec::sniff(bytes)) return ImageFormat::Png;
    if (JpegCodec::sniff(bytes)) return ImageFormat::Jpeg;
    if (GifCodec::sniff(bytes)) return ImageFormat::Gif;
    return ImageFormat::Unknown;
}

std::optional<Image> ImageCodec::decode(std::span<const std::uint8_t> bytes) {
    return decode(bytes, DecodeLimits{});
}

std::optional<Image> ImageCodec::decode(std::span<const std::uint8_t> bytes, int maxDim) {
    maxDim = std::clamp(maxDim, 1, maxDimension);
    DecodeLimits limits;
    limits.maxSide = maxDim;
    // The default pixel cap still holds for large sides: 1000 allows 1,000,000 pixels, but 5000 is
    // held to 16,777,216 instead of 25,000,000.
    limits.maxPixels = std::min(limits.maxPixels, std::int64_t{maxDim} * maxDim);
    return decode(bytes, limits);
}

std::optional<Image> ImageCodec::decode(std::span<const std::uint8_t> bytes,
                                        const DecodeLimits& given) {
    DecodeLimits limits = given;
    // Callers can tighten the side limit but not lift it above maxDimension; the pixel cap,
    // deadline and stop flag pass through as given.
    limits.maxSide = std::clamp(limits.maxSide, 1, maxDimension);
    try {
        switch (sniff(bytes)) {
            case ImageFormat::Png:
                return PngCodec::decode(bytes, limits);
            case ImageFormat::Jpeg:
                return JpegCodec::decode(bytes, limits);
            case ImageFormat::Gif:
                return GifCodec::decode(bytes, limits);
            case ImageFormat::Unknown:
                break;
        }
    } catch (const std::bad_alloc&) {
        // A picture within the size limit may still not fit in memory on a small device.
    }
    return std::nullopt;
}

Image ImageCodec::fitWithin(const Image& src, int maxSide) {
    const int longer = std::max(src.width(), src.height());
    if (src.empty() || maxSide <= 0 || longer <= maxSide) return src;
    const double f = static_cast<double>(longer) / maxSide;
    // A thin picture could round down to nothing: 1000 by 2 into 100 gives f = 10 and a height of
    // 0.2, raised to 1.
    const int w = std::max(1, static_cast<int>(src.width() / f));
    const int h = std::max(1, static_cast<int>(src.height() / f));
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        const int y0 = y * src.height() / h, y1 = std::max(y0 + 1, (y + 1) * src.height() / h);
        for (int x = 0; x < w; ++x) {
            // Neighbouring blocks share their edges, so no source pixel is skipped or counted
            // twice: 5 columns into 2 become 0-1 and 2-4.
            const int x0 = x * src.width() / w, x1 = std::max(x0 + 1, (x + 1) * src.width() / w);
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t p = src.pixel(sx, sy);
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
                }
            const std::uint64_t n = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
            std::uint32_t p = 0;
            // Averaging premultiplied channels keeps transparent pixels from tinting the result,
            // and a colour that never exceeds its alpha in the source does not exceed it here.
            for (int c = 0; c < 4; ++c) p |= static_cast<std::uint32_t>(sum[c] / n) << (8 * c);
            out.setPixel(x, y, p);
        }
    }
    return out;
}

std::vector<std::uint8_t> ImageCodec::encodePng(const Image& image) {
    return PngCodec::encode(image);
}

std::vector<std::uint8_t> ImageCodec::encodeJpeg(const Image& image, int quality) {
    return JpegCodec::encode(image, quality);
}

}  // namespace rt
