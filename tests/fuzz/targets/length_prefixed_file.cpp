// Length-prefixed text files: decoded from memory and read back from disk.
#include "FuzzSupport.h"
#include "runtime/storage/LengthPrefixedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using rt::LengthPrefixedFile;
    const auto decoded = LengthPrefixedFile::decode({data, size});
    if (decoded) {
        FUZZ_CHECK(decoded->size() + 2 == size);
        const auto again = LengthPrefixedFile::encode(*decoded);
        FUZZ_CHECK(again.size() == size && std::equal(again.begin(), again.end(), data));
    }
    const auto file = fuzz::scratch() / "text.str";
    fuzz::writeFile(file, fuzz::text(data, size));
    FUZZ_CHECK(LengthPrefixedFile::read(file) == decoded);
    // What was read writes back to the same bytes.
    if (decoded) {
        FUZZ_CHECK(LengthPrefixedFile::write(file, *decoded));
        FUZZ_CHECK(LengthPrefixedFile::read(file) == decoded);
    }
    return 0;
}
