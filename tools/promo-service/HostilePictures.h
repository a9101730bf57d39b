#pragma once
// Pictures a hostile service serves, made in code so that no megabytes are committed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace promo_service {

// JPEG entropy bits, with the 0x00 stuffed after every 0xFF byte.
class JpegBits {
  public:
    void put(std::uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = static_cast<std::uint8_t>((byte_ << 1) | ((bits >> i) & 1));
            if (++used_ == 8) flush();
        }
    }
    // Pads the last byte with ones, as the format asks.
    std::string done() {
        while (used_ != 0) put(1, 1);
        return std::move(out_);
    }

  private:
    void flush() {
        out_ += static_cast<char>(byte_);
        if (byte_ == 0xFF) out_ += '\0';
        byte_ = 0, used_ = 0;
    }
    std::string out_;
    std::uint8_t byte_ = 0;
    int used_ = 0;
};

inline std::string jpegSegment(std::uint8_t marker, const std::string& body) {
    const std::size_t n = body.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(n >> 8),
                       static_cast<char>(n & 0xFF)} +
           body;
}

// A grey progressive JPEG of side x side (a multiple of 8) whose one AC scan comes
// `repeats` times: each copy is 15 bytes and makes the decoder pass over every block
// again. `refine` makes the AC scan a refinement of bits no scan sent (a bogus
// progression); without `endMarker` the file stops after the last scan; `bands` gives
// each copy a band of coefficients of its own (1-63, 1-62, ... 2-63, ...).
inline std::string scanFloodJpeg(int side, int repeats, bool endMarker = true, bool refine = false,
                                 bool bands = false) {
    const auto c = [](int v) { return static_cast<char>(v); };
    std::string out = "\xFF\xD8";
    out += jpegSegment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
    out += jpegSegment(0xC2, {c(8), c(side >> 8), c(side & 0xFF), c(side >> 8), c(side & 0xFF),
                              c(1), c(1), c(0x11), c(0)});
    // DC: one code '0' for a difference of 0. AC: '0' for a run of 2^14 + 14 bits of
    // blocks with nothing more to send, '10' for a run of 2 + 1 bit.
    out += jpegSegment(0xC4, std::string{c(0x00), c(1)} + std::string(15, '\0') + c(0x00));
    out += jpegSegment(
        0xC4, std::string{c(0x10), c(1), c(1)} + std::string(14, '\0') + c(0xE0) + c(0x10));
    const long blocks = static_cast<long>(side / 8) * (side / 8);

    out += jpegSegment(0xDA, {c(1), c(1), c(0x00), c(0), c(0), c(0)});
    JpegBits dc;
    for (long i = 0; i < blocks; ++i) dc.put(0, 1);
    out += dc.done();

    JpegBits ac;
    // Long runs as far as they go, always leaving 0 or at least 2 blocks, which runs of
    // 2 and 3 then take (sides of at least 16 have at least 4 blocks).
    for (long left = blocks; left > 0;) {
        if (left >= (1 << 14)) {
            long run = left < 32767 ? left : 32767;
            if (left - run == 1) --run;
            ac.put(0, 1), ac.put(static_cast<std::uint32_t>(run - (1 << 14)), 14);
            left -= run;
        } else {
            const long run = left == 2 || left == 4 ? 2 : 3;
            ac.put(2, 2), ac.put(static_cast<std::uint32_t>(run - 2), 1);
            left -= run;
        }
    }
    const std::string entropy = ac.done();
    for (int i = 0, first = 1, last = 63; i < repeats; ++i) {
        out += jpegSegment(0xDA, {c(1), c(1), c(0x00), c(first), c(last), c(refine ? 0x10 : 0)});
        out += entropy;
        if (bands && --last < first) ++first, last = 63;
    }
    if (endMarker) out += "\xFF\xD9";
    return out;
}

// CRC-32 of PNG chunks and Adler-32 of zlib streams, for pictures made without a library.
inline std::uint32_t crc32Of(const std::string& bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

inline std::string bigEndian32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

inline std::string pngChunk(const std::string& type, const std::string& data) {
    return bigEndian32(static_cast<std::uint32_t>(data.size())) + type + data +
           bigEndian32(crc32Of(type + data));
}

// An opaque PNG of side x side pixels of noise, stored uncompressed: a real picture that is
// large on the wire (side 680 is 1.4 MB).
inline std::string noisePng(int side, std::uint32_t seed = 1) {
    std::string raw;
    raw.reserve(static_cast<std::size_t>(side) * (side * 3 + 1));
    for (int y = 0; y < side; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < side * 3; ++x) {
            seed = seed * 1664525u + 1013904223u;
            raw += static_cast<char>(seed >> 24);
        }
    }
    std::string z = "\x78\x01";
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z += static_cast<char>(at + n == raw.size() ? 1 : 0);
        z += {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(~n & 0xFF),
              static_cast<char>((~n >> 8) & 0xFF)};
        z.append(raw, at, n);
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) a = (a + ch) % 65521, b = (b + a) % 65521;
    z += bigEndian32((b << 16) | a);
    const std::string ihdr = bigEndian32(side) + bigEndian32(side) + std::string{8, 2, 0, 0, 0};
    return "\x89PNG\r\n\x1A\n" + pngChunk("IHDR", ihdr) + pngChunk("IDAT", z) +
           pngChunk("IEND", "");
}

}  // namespace promo_service
