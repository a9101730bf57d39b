#pragma once
// Pictures a hostile service serves, made in code so that no megabytes are committed.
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
// progression); without `endMarker` the file stops after the last scan.
inline std::string scanFloodJpeg(int side, int repeats, bool endMarker = true,
                                 bool refine = false) {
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
    const std::string acScan =
        jpegSegment(0xDA, {c(1), c(1), c(0x00), c(1), c(63), c(refine ? 0x10 : 0x00)}) + ac.done();
    for (int i = 0; i < repeats; ++i) out += acScan;
    if (endMarker) out += "\xFF\xD9";
    return out;
}

}  // namespace promo_service
