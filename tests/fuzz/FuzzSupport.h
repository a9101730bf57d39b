#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Shared by the fuzz targets. Each target defines LLVMFuzzerTestOneInput; libFuzzer drives
// it under the fuzz preset, the replay driver runs its corpus everywhere else.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// A broken promise of the code under test: reported as a crash, so the input is kept.
[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        if (n == 0 || i + n > s.size()) return false;
        std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = cp << 6 | (b & 0x3F);
        }
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

// Several files from one input: the parts between lines that hold only "%%".
inline std::vector<std::string> parts(std::string_view input, std::size_t count) {
    std::vector<std::string> out;
    constexpr std::string_view kSep = "\n%%\n";
    while (out.size() + 1 < count) {
        const auto at = input.find(kSep);
        if (at == std::string_view::npos) break;
        out.emplace_back(input.substr(0, at));
        input.remove_prefix(at + kSep.size());
    }
    out.emplace_back(input);
    out.resize(count);
    return out;
}

// A scratch folder for targets that read files, on memory-backed storage where there is
// one; one per process, so parallel fuzzing jobs do not share it.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path base = "/dev/shm";
        std::error_code ec;
        if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
        auto d = base / ("nest-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d, ec);
        std::filesystem::create_directories(d);
        return d;
    }();
    // Registered once the path is built, so it runs before the path is destroyed (handlers
    // run in reverse order); registered inside the initializer it found the path gone and
    // left every process's folder behind.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code e;
                                          std::filesystem::remove_all(dir, e);
                                      }) == 0;
    (void)removedAtExit;
    return dir;
}

void writeFile(const std::filesystem::path& file, std::string_view bytes);

// A folder as it once was, put back with as little work as the changes since need: a file
// is written again only when it was replaced or changed, and whatever was added goes.
class FolderSnapshot {
  public:
    void take(const std::filesystem::path& root);
    void restore();
    bool empty() const { return root_.empty(); }

  private:
    struct Entry {
        bool dir = false;
        std::string bytes;
        // Identity and last change: a rename over the file or a write into it alters them.
        std::uintmax_t inode = 0, size = 0;
        std::int64_t changedNs = 0;
    };
    static bool stamp(const std::filesystem::path& file, Entry& e);
    static bool changed(const Entry& now, const Entry& was) {
        return now.inode != was.inode || now.size != was.size || now.changedNs != was.changedNs;
    }
    void put(const std::filesystem::path& file, Entry& e);
    void restoreByWalking();
    void restoreCounted();

    std::filesystem::path root_;
    Entry rootEntry_;
    bool countedDirs_ = false;              // tmpfs: a folder's size counts what it holds
    std::map<std::string, Entry> entries_;  // by path below the root; parents sort first
};

}  // namespace fuzz

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::fail(#cond, __FILE__, __LINE__))
