#pragma once
#include <filesystem>
#include <optional>

namespace rt {

// A folder held open by descriptor. Files are opened, renamed and removed relative to it,
// so a folder on its path swapped for a link afterwards sends nothing elsewhere.
class Folder {
  public:
    // `root` as the system resolves it (a link there was made by the user), then each
    // component of `below` with O_NOFOLLOW | O_DIRECTORY: a link or anything but a folder
    // there is refused and logged. Missing components are made when `create`, else nullopt.
    static std::optional<Folder> open(const std::filesystem::path& root,
                                      const std::filesystem::path& below, bool create);
    // Takes over an open folder descriptor; `path` names it in log lines.
    static Folder adopt(int fd, std::filesystem::path path) { return Folder(fd, std::move(path)); }

    Folder(Folder&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
        other.fd_ = -1;
    }
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    Folder(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace rt
