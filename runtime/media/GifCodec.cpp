/*
 * Decodes a GIF held in memory through giflib, which pulls its bytes from a cursor over the
 * caller's span. The decoder opens the stream and walks its records: extensions may update the
 * transparent index, and the first image record is painted onto the canvas and ends the walk. A
 * failure on the way, running out of time included, gives nullopt rather than a partial picture.
 */
#include "runtime/media/GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace rt {
namespace {

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
    const DecodeLimits* limits;
};

int readFromSource(GifFileType* gif, GifByteType* out, int count) {
    auto* src = static_cast<Source*>(gif->UserData);
    // A short read is an error to the library: out of time ends the decode.
    if (src->limits->over()) return 0;
    // Capped at what is left, so pos never passes size and the subtraction cannot wrap.
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max(count, 0)), src->size - src->pos);
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
    return static_cast<int>(n);
}

struct GifHandle {
    GifFileType* gif = nullptr;
    ~GifHandle() {
        if (gif) DGifCloseFile(gif, nullptr);
    }
};

// The transparent index of the frame that follows, or -1.
int transparentIndex(GifFileType* gif, int current) {
    int code = 0;
    GifByteType* ext = nullptr;
    // -2 marks a read failure, kept apart from -1, which is a valid answer.
    if (DGifGetExtension(gif, &code, &ext) != GIF_OK) return -2;
    GraphicsControlBlock gcb;
    // ext[0] is the block's length and its data starts at ext + 1. Other extensions leave current
    // as it was, so a comment between the control block and the frame does not lose the index.
    if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 &&
        DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
        current = gcb.TransparentColor;
    // The remaining sub-blocks must be read off, until giflib sets ext to null, before the next
    // record can be read.
    while (ext) {
        if (DGifGetExtensionNext(gif, &ext) != GIF_OK) return -2;
    }
    return current;
}

// Rows of an interlaced frame arrive in four passes.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(height);
    if (!interlaced) {
        for (int y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    constexpr int start[] = {0, 4, 2, 1};
    constexpr int step[] = {8, 8, 4, 2};
    // For height 10 the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9.
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) order.push_back(y);
    return order;
}

bool readFrame(GifFileType* gif, Image& canvas, int transparent, const DecodeLimits& limits) {
    if (DGifGetImageDesc(gif) != GIF_OK) return false;
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    // The frame has its own size, apart from the screen's, so it is checked before the row buffer
    // is allocated.
    if (!map || !limits.fits(desc.Width, desc.Height)) return false;
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    for (int y : rowOrder(desc.Height, desc.Interlace)) {
        if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) return false;
        const int cy = desc.Top + y;
        // Skipped only after its line was read, since the rows come in sequence from one
        // compressed stream.
        if (cy < 0 || cy >= canvas.height()) continue;
        for (int x = 0; x < desc.Width; ++x) {
            const int cx = desc.Left + x, index = line[x];
            if (cx < 0 || cx >= canvas.width() || index == transparent || index >= map->ColorCount)
                continue;
            const GifColorType& c = map->Colors[index];
            canvas.setRgba(cx, cy, c.Red, c.Green, c.Blue, 0xFF);
        }
    }
    return true;
}

}  // namespace

bool GifCodec::sniff(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 6 && (std::memcmp(bytes.data(), "GIF87a", 6) == 0 ||
                                 std::memcmp(bytes.data(), "GIF89a", 6) == 0);
}

std::optional<Image> GifCodec::decode(std::span<const std::uint8_t> bytes,
                                      const DecodeLimits& limits) {
    if (!sniff(bytes)) return std::nullopt;
    // Declared before the handle, so it outlives the GIF that points to it.
    Source src{bytes.data(), bytes.size(), 0, &limits};
    GifHandle h;
    int error = 0;
    h.gif = DGifOpen(&src, readFromSource, &error);
    if (!h.gif) return std::nullopt;
    const int width = h.gif->SWidth, height = h.gif->SHeight;
    if (!limits.fits(width, height)) return std::nullopt;

    Image canvas(width, height);
    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(h.gif, &record) != GIF_OK) return std::nullopt;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (!readFrame(h.gif, canvas, transparent, limits)) return std::nullopt;
            return canvas;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            transparent = transparentIndex(h.gif, transparent);
            if (transparent == -2) return std::nullopt;
        } else {
            return std::nullopt;  // the file ended before any frame
        }
    }
}

}  // namespace rt
