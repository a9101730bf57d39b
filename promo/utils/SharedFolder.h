#pragma once
#include <string>

#include "runtime/storage/StoragePaths.h"

namespace promo {

// Whether the documents folder, shared by the maker's games, takes files: a probe file in
// the given subfolder is written once. A probe an earlier start left proves it without a
// write, so a full or failing disk does not turn the caches there away.
bool sharedFolderWritable(const rt::StoragePaths& paths, const std::string& directory,
                          const char* probe);

}  // namespace promo
