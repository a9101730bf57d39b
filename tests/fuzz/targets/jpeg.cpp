// Decoding of hostile JPEG bytes with the dimension caps.
#include "image_target.h"
#include "runtime/media/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::decodeImage<rt::JpegCodec>(data, size);
}
