/*
 * Finds a WAV file's length by walking its RIFF chunks: the format chunk gives bytes per second,
 * and the data chunk's size divided by that gives the time. The samples are not read, and a data
 * chunk ahead of the format gives no result.
 */
#include "runtime/media/WavInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace rt {
namespace {
std::uint32_t le32(const unsigned char* p) {
    // The top byte is widened first, since 128 or more shifted by 24 does not fit an int.
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
}  // namespace

std::optional<double> wavDurationMs(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) ||
        std::memcmp(riff + 8, "WAVE", 4))
        return std::nullopt;
    std::uint32_t byteRate = 0;
    unsigned char hdr[8];
    while (in.read(reinterpret_cast<char*>(hdr), 8)) {
        const std::uint32_t size = le32(hdr + 4);
        if (!std::memcmp(hdr, "fmt ", 4)) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            byteRate = le32(fmt + 8);
            // Chunks are padded to an even length.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (!std::memcmp(hdr, "data", 4)) {
            if (!byteRate) return std::nullopt;
            // 352800 bytes at 176400 per second give 2000 ms.
            return 1000.0 * size / byteRate;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

}  // namespace rt
