#pragma once
#include <filesystem>

namespace rt {

// The three folders the app may write to, all under one data folder so that a test or
// an installation can move them together.
class StoragePaths {
  public:
    enum class Dir { App, Documents, Home };

    explicit StoragePaths(std::filesystem::path dataDir);

    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The folder itself, created if it does not exist yet.
    std::filesystem::path root(Dir dir) const;
    // A path inside the folder; throws std::invalid_argument for an absolute path or
    // one that would leave the folder.
    std::filesystem::path resolve(Dir dir, const std::filesystem::path& relative) const;

  private:
    std::filesystem::path dataDir_;
};

}  // namespace rt
