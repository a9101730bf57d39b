#include "runtime/media/ImageCodec.h"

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
    try {
        switch (sniff(bytes)) {
            case ImageFormat::Png:
                return PngCodec::decode(bytes, maxDimension);
            case ImageFormat::Jpeg:
                return JpegCodec::decode(bytes, maxDimension);
            case ImageFormat::Gif:
                return GifCodec::decode(bytes, maxDimension);
            case ImageFormat::Unknown:
                break;
        }
    } catch (const std::bad_alloc&) {
        // A picture within the size limit may still not fit in memory on a small device.
    }
    return std::nullopt;
}

std::vector<std::uint8_t> ImageCodec::encodePng(const Image& image) {
    return PngCodec::encode(image);
}

std::vector<std::uint8_t> ImageCodec::encodeJpeg(const Image& image, int quality) {
    return JpegCodec::encode(image, quality);
}

}  // namespace rt
