// Decoding of hostile PNG bytes with the dimension caps.
#include "image_target.h"
#include "runtime/media/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::decodeImage<rt::PngCodec>(data, size);
}
