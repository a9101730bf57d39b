/*
 * Proves a folder writable by creating it and writing an empty probe file; a standard exception on
 * the way counts as not writable.
 */
#include "promo/utils/SharedFolder.h"

#include <unistd.h>

#include "runtime/storage/AtomicFile.h"

namespace promo {

bool sharedFolderWritable(const rt::StoragePaths& paths, const std::string& directory,
                          const char* probe) {
    try {
        const auto file = paths.resolve(rt::StoragePaths::Dir::Documents,
                                        std::filesystem::path(directory) / probe);
        std::filesystem::create_directories(file.parent_path());
        std::error_code ec;
        // The probe shows that an earlier write worked, and access checks that the folder still
        // permits writing. With the error_code form a failed lookup leads to the write below
        // instead of throwing.
        if (std::filesystem::is_regular_file(file, ec) &&
            ::access(file.parent_path().c_str(), W_OK) == 0)
            return true;
        return rt::AtomicFile::write(file, std::string_view());
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace promo
