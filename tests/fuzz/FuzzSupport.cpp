#include "FuzzSupport.h"

#include <fstream>

namespace fuzz {

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("scratch file not written", __FILE__, __LINE__);
}

}  // namespace fuzz
