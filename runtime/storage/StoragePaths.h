#pragma once
#include <filesystem>

namespace rt {

// The three folders the app may write to, all under one data folder so that a test or
// an installation can move them together.
class StoragePaths {
  public:
    enum class Dir { App, Documents, Home };
    // Shared: others may write here too. Exclusive: this process holds the folder's lock
    // and may tidy up after earlier runs. ReadOnly: another process holds it; nothing is
    // saved.
    enum class Access { Shared, Exclusive, ReadOnly };

    explicit StoragePaths(std::filesystem::path dataDir, Access access = Access::Shared);

    const std::filesystem::path& dataDir() const { return dataDir_; }
    Access access() const { return access_; }
    // Removes the three folders and what they hold, and nothing else of the data folder.
    void clearAll() const;
    // The folder itself, created if it does not exist yet.
    std::filesystem::path root(Dir dir) const;
    // A path inside the folder; throws std::invalid_argument for an absolute path or
    // one that would leave the folder.
    std::filesystem::path resolve(Dir dir, const std::filesystem::path& relative) const;

  private:
    std::filesystem::path dataDir_;
    Access access_;
};

}  // namespace rt
