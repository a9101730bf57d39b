// Decoding of hostile GIF bytes with the dimension caps.
#include "image_target.h"
#include "runtime/media/GifCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::decodeImage<rt::GifCodec>(data, size);
}
