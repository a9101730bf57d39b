/*
 * Exercises ImageCodec and Image with pictures built in memory: round trips, colour kinds, damaged
 * input and decoding limits. Small generators produce the pixels, the encoders or handwritten
 * bytes turn them into files, and decode either yields an image or an empty result, which is how
 * refusals are recognised. Random input comes from fixed seeds, so a failure repeats on the next
 * run. Tests of refusals are paired with nearly identical input that must decode, to show that the
 * intended rule made the difference.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "runtime/media/Image.h"
#include "runtime/media/ImageCodec.h"
#include "tools/promo-service/HostilePictures.h"

using rt::Image;
using rt::ImageCodec;
using rt::ImageFormat;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Varied colour with every kind of alpha, including fully transparent and barely visible.
Image pattern(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Alpha cycles along the diagonals while the colour sums wrap at 256. At x=10, y=3 red
            // is 373 - 256 = 117 and alpha is alphas[13 % 5], which is 128.
            const std::uint8_t alphas[] = {255, 0, 1, 128, 200};
            image.setRgba(x, y, static_cast<std::uint8_t>(x * 37 + y),
                          static_cast<std::uint8_t>(y * 53), static_cast<std::uint8_t>(x ^ y),
                          alphas[(x + y) % 5]);
        }
    return image;
}

// A smooth opaque picture, the kind JPEG is for.
Image gradient(int width, int height) {
    // Colours rise evenly and stop just short of 255: at width 40 the last column has red 39 * 255
    // / 40 = 248. Without sharp edges the loss from JPEG stays small enough to bound tightly.
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setRgba(x, y, static_cast<std::uint8_t>(x * 255 / width),
                          static_cast<std::uint8_t>(y * 255 / height), 128, 255);
    return image;
}

// 2x2, four-colour palette: red, green / blue, transparent (index 3 via the graphic control block).
// clang-format off
const Bytes tinyGif = {
    'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x91, 0, 0,  // screen 2x2, 4-entry global palette
    0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,  // red, green, blue, white
    0x21, 0xF9, 4, 0x01, 0, 0, 3, 0,  // transparent index 3
    0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0,  // frame at 0,0 size 2x2
    2, 3, 0x44, 0x34, 0x05, 0,  // LZW: clear 0 1 2 3 end
    0x3B};
// clang-format on

// Writes PNG kinds our encoder never produces, through libpng's own simple writer.
Bytes pngOf(png_uint_32 format, int width, int height, const void* pixels,
            const void* colormap = nullptr, int colors = 0) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    // Only the colormap formats use this count and the colormap pointer, so the defaults suit the
    // rest.
    image.colormap_entries = colors;
    png_alloc_size_t size = 0;
    // Called without a buffer, libpng only reports the size needed; the second call does the
    // writing. The zero before pixels keeps 16-bit input at 16 bits, and the zero after it means
    // tightly packed rows.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap));
    // The second call stores the number of bytes it wrote in size, so the buffer is trimmed to
    // match.
    out.resize(size);
    return out;
}

using Rgba = std::array<std::uint8_t, 4>;

TEST(ImageCodecTest, PngRoundTripIsExact) {
    const Image original = pattern(23, 17);
    const Bytes png = ImageCodec::encodePng(original);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(ImageCodec::sniff(png), ImageFormat::Png);
    const auto decoded = ImageCodec::decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, original);
}

TEST(ImageCodecTest, PngOfOtherKindsComesOutAsRgba) {
    const std::uint8_t gray[] = {0, 255};
    const std::uint16_t gray16[] = {0, 65535};
    const std::uint8_t rgb[] = {255, 0, 0, 0, 0, 255};
    // The indices are reversed, so the left pixel takes palette entry 1 and the right one entry 0;
    // a decoder that ignored them would swap the two.
    const std::uint8_t indices[] = {1, 0};
    const std::uint8_t palette[] = {0, 255, 0, 128, 10, 20, 30, 0};  // RGBA entries
    struct Case {
        const char* name;
        Bytes png;
        Rgba left, right;
    };
    // Palette entry 1 is 10, 20, 30 with alpha 0, and is expected back as four zeros: colour
    // beneath full transparency isn't kept.
    const Case cases[] = {
        {"gray", pngOf(PNG_FORMAT_GRAY, 2, 1, gray), {0, 0, 0, 255}, {255, 255, 255, 255}},
        {"gray16", pngOf(PNG_FORMAT_LINEAR_Y, 2, 1, gray16), {0, 0, 0, 255}, {255, 255, 255, 255}},
        {"rgb", pngOf(PNG_FORMAT_RGB, 2, 1, rgb), {255, 0, 0, 255}, {0, 0, 255, 255}},
        {"palette",
         pngOf(PNG_FORMAT_RGBA_COLORMAP, 2, 1, indices, palette, 2),
         {0, 0, 0, 0},
         {0, 255, 0, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = ImageCodec::decode(c.png);
        ASSERT_TRUE(image);
        // Fatal on a mismatch, so the pixel reads below stay within the image.
        ASSERT_EQ(image->width(), 2);
        EXPECT_EQ(image->rgba(0, 0), c.left);
        EXPECT_EQ(image->rgba(1, 0), c.right);
    }
}

TEST(ImageCodecTest, JpegRoundTripStaysClose) {
    const Image original = gradient(40, 30);
    const Bytes jpeg = ImageCodec::encodeJpeg(original, 92);
    EXPECT_EQ(ImageCodec::sniff(jpeg), ImageFormat::Jpeg);
    const auto decoded = ImageCodec::decode(jpeg);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width(), 40);
    ASSERT_EQ(decoded->height(), 30);
    int worst = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const Rgba a = original.rgba(x, y), b = decoded->rgba(x, y);
            // Keeps the largest difference in a colour channel over the whole picture. Alpha is
            // left out and checked separately, since JPEG has none and must come back opaque.
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
            EXPECT_EQ(b[3], 255);
        }
    EXPECT_LE(worst, 10);
}

TEST(ImageCodecTest, JpegLaysTransparencyOnWhite) {
    Image image(16, 16);  // fully transparent
    const auto decoded = ImageCodec::decode(ImageCodec::encodeJpeg(image, 90));
    ASSERT_TRUE(decoded);
    // 250 rather than 255 leaves room for JPEG rounding. Transparent black laid on black, or with
    // its alpha simply dropped, would come out near 0.
    for (int c = 0; c < 3; ++c) EXPECT_GE(decoded->rgba(8, 8)[c], 250);
}

TEST(ImageCodecTest, GifFirstFrameWithTransparency) {
    EXPECT_EQ(ImageCodec::sniff(tinyGif), ImageFormat::Gif);
    const auto image = ImageCodec::decode(tinyGif);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 2);
    ASSERT_EQ(image->height(), 2);
    EXPECT_EQ(image->rgba(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(image->rgba(1, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(image->rgba(0, 1), (Rgba{0, 0, 255, 255}));
    // Index 3 is white in the palette but marked transparent, so the stored pixel must be zero as
    // a whole, with no white left under the zero alpha.
    EXPECT_EQ(image->pixel(1, 1), 0u);
}

// One good file per format, encoded afresh on each call, so that the damage and limit tests below
// cover the three decoders alike.
std::vector<std::pair<const char*, Bytes>> samples() {
    return {{"png", ImageCodec::encodePng(pattern(64, 64))},
            {"jpeg", ImageCodec::encodeJpeg(gradient(64, 64), 80)},
            {"gif", tinyGif}};
}

TEST(ImageCodecTest, TruncatedFilesDecodeToNothing) {
    for (const auto& [name, bytes] : samples()) {
        for (int eighths = 1; eighths <= 7; ++eighths) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(eighths) + "/8");
            // Multiplies before dividing to keep the cuts accurate. For the 50-byte GIF, 7/8 gives
            // 350 / 8 = 43 bytes, which ends right after the frame header and before the pixel
            // data.
            const Bytes cut(bytes.begin(), bytes.begin() + bytes.size() * eighths / 8);
            EXPECT_FALSE(ImageCodec::decode(cut));
        }
    }
}

TEST(ImageCodecTest, GarbageDecodesToNothing) {
    std::mt19937 random(7);
    // The empty entry gives plain noise and, at size 0, an empty file. The others put a real
    // signature in front, so the noise after it is presented as a PNG, JPEG or GIF.
    const Bytes magics[] = {{},
                            {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
                            {0xFF, 0xD8, 0xFF},
                            {'G', 'I', 'F', '8', '9', 'a'}};
    for (const Bytes& magic : magics) {
        for (std::size_t size : {0u, 1u, 16u, 1000u}) {
            Bytes bytes = magic;
            for (std::size_t i = 0; i < size; ++i)
                bytes.push_back(static_cast<std::uint8_t>(random()));
            EXPECT_FALSE(ImageCodec::decode(bytes)) << "magic of " << magic.size() << " + " << size;
        }
    }
}

// Corrupted copies of good files may decode or not, but must never crash or break the limits.
TEST(ImageCodecTest, CorruptedFilesNeverCrash) {
    std::mt19937 random(11);
    for (const auto& [name, bytes] : samples()) {
        SCOPED_TRACE(name);
        for (int round = 0; round < 300; ++round) {
            // Starts again from the good file, so damage doesn't pile up from round to round.
            Bytes bad = bytes;
            // One to four bytes are overwritten. A position can repeat or receive its old value,
            // so a round may leave the file intact, which is one reason why decoding is allowed to
            // succeed.
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i)
                bad[random() % bad.size()] = static_cast<std::uint8_t>(random());
            if (const auto image = ImageCodec::decode(bad)) {
                EXPECT_LE(image->width(), ImageCodec::maxDimension);
                EXPECT_LE(image->height(), ImageCodec::maxDimension);
            }
        }
    }
}

TEST(ImageCodecTest, RefusesImagesBeyondTheSizeLimit) {
    const int limit = ImageCodec::maxDimension;
    Bytes wideGif = tinyGif;
    // Bytes 6 and 7 hold the GIF screen width, low byte first: 8193, or 0x2001, would be stored as
    // 0x01, 0x20. The frame stays 2x2, so the announced screen alone has to cause the refusal.
    wideGif[6] = static_cast<std::uint8_t>((limit + 1) & 0xFF);
    wideGif[7] = static_cast<std::uint8_t>((limit + 1) >> 8);
    EXPECT_FALSE(ImageCodec::decode(wideGif));
    EXPECT_FALSE(ImageCodec::decode(ImageCodec::encodePng(Image(limit + 1, 1))));
    EXPECT_FALSE(ImageCodec::decode(ImageCodec::encodePng(Image(1, limit + 1))));
    EXPECT_FALSE(ImageCodec::decode(ImageCodec::encodeJpeg(Image(limit + 1, 8), 50)));

    // The limit itself is allowed; this catches a comparison that is off by one.
    const auto atLimit = ImageCodec::decode(ImageCodec::encodePng(Image(limit, 1)));
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit->width(), limit);
}

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Each further scan of a progressive file is a pass over every block: a file of too many
// scans, of one scan repeated or of refinements of bits never sent is refused early.
TEST(ImageCodecTest, ScanFloodsAndBogusProgressionsAreRefused) {
    using promo_service::scanFloodJpeg;
    // The rows for nine and 201 scans pass the same arguments except for the second, 8 against
    // 200, so the number of scans alone decides between them.
    struct Case {
        const char* name;
        std::string jpeg;
        bool decodes;
    } cases[] = {
        {"nine scans", scanFloodJpeg(64, 8, true, false, true), true},
        {"one scan twice", scanFloodJpeg(64, 2), false},
        {"201 scans", scanFloodJpeg(64, 200, true, false, true), false},
        {"201 scans, no end marker", scanFloodJpeg(64, 200, false, false, true), false},
        {"a refinement of nothing", scanFloodJpeg(64, 1, true, true), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = ImageCodec::decode(bytesOf(c.jpeg));
        ASSERT_EQ(image.has_value(), c.decodes);
        if (image) {
            // Reads the last pixel of the 64x64 picture, which shows that decoding reached the far
            // corner.
            EXPECT_EQ(image->rgba(63, 63), (Rgba{128, 128, 128, 255}));
        }
    }
    // The same 201-scan file decodes once the limit is 300, so the refusal above came from the
    // scan limit and not from a broken file.
    rt::DecodeLimits more;
    more.maxScans = 300;
    EXPECT_TRUE(ImageCodec::decode(bytesOf(scanFloodJpeg(64, 200, true, false, true)), more));
}

TEST(ImageCodecTest, LimitsBoundPixelsTimeAndStop) {
    const std::atomic<bool> stopped{true};
    rt::DecodeLimits late;
    // The deadline is the present moment, so it has been reached by the time a decode looks at the
    // clock.
    late.deadline = rt::DecodeLimits::Clock::now();
    rt::DecodeLimits halted;
    // The limits hold a pointer to the flag, which must therefore outlive the decodes that use
    // them. It is already set, so decoding is asked to stop from the start.
    halted.stop = &stopped;
    for (const auto& [name, bytes] : samples()) {
        SCOPED_TRACE(name);
        // Decoding with the default limits comes first, so the refusals below can't be blamed on
        // the sample.
        const auto image = ImageCodec::decode(bytes);
        ASSERT_TRUE(image);
        rt::DecodeLimits fewer;
        // One pixel fewer than the image has: 4095 for the 64x64 samples and 3 for the GIF. Adding
        // 1 then gives the exact count, which must pass. The product is computed in 64 bits.
        fewer.maxPixels = std::int64_t{image->width()} * image->height() - 1;
        EXPECT_FALSE(ImageCodec::decode(bytes, fewer));
        fewer.maxPixels += 1;
        EXPECT_TRUE(ImageCodec::decode(bytes, fewer));
        EXPECT_FALSE(ImageCodec::decode(bytes, late));
        EXPECT_FALSE(ImageCodec::decode(bytes, halted));
        EXPECT_TRUE(ImageCodec::decode(
            bytes, rt::DecodeLimits::outside(64, nullptr, std::chrono::hours(1))));
    }
}

TEST(ImageTest, SurfaceCopiesPixelsBothWays) {
    const Image original = pattern(5, 3);
    cairo_surface_t* surface = original.makeSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(cairo_image_surface_get_format(surface), CAIRO_FORMAT_ARGB32);
    EXPECT_EQ(cairo_image_surface_get_width(surface), 5);
    const auto back = Image::fromSurface(surface);
    // The test owns the surface and releases it before comparing, so the image read back must hold
    // its own copy of the pixels.
    cairo_surface_destroy(surface);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, original);
}

}  // namespace
