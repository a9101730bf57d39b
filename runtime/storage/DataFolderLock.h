#pragma once
#include <filesystem>
#include <memory>

namespace rt {

// An advisory lock that keeps a data folder to one running process. The system drops it
// when the process ends, however it ends, so a crash never leaves the folder locked.
class DataFolderLock {
  public:
    // Null when another process (or another lock in this one) holds the folder.
    static std::unique_ptr<DataFolderLock> tryAcquire(const std::filesystem::path& dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = ".lock";

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace rt
