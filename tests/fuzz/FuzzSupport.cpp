/*
 * Records the files and folders below a root in memory and puts them back on demand, rewriting
 * what differs. take() comes first: it stores each file's bytes with a stamp of inode, size and
 * modification time, and picks the way of restoring from the file system type. restore() compares
 * fresh stamps with the stored ones, and put() brings back an entry that is missing or changed.
 */
#include "FuzzSupport.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <fstream>
#include <iterator>
#include <set>

namespace fuzz {

// Makes missing parent folders and replaces old content; a stream that failed to open or write
// ends the process.
void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("scratch file not written", __FILE__, __LINE__);
}

// The caller sets e.dir to the kind it expects. Returns false, with e unchanged, when the path is
// missing, is of the other kind, or is a symbolic link or other special file; lstat does not
// follow links.
bool FolderSnapshot::stamp(const std::filesystem::path& file, Entry& e) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return false;
    const bool dir = S_ISDIR(st.st_mode);
    if (dir != e.dir || (!dir && !S_ISREG(st.st_mode))) return false;
    e.inode = st.st_ino;
    e.size = static_cast<std::uintmax_t>(st.st_size);
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    e.changedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return true;
}

void FolderSnapshot::take(const std::filesystem::path& root) {
    root_ = root;
    entries_.clear();
    std::error_code ec;
    // With no folder there, the snapshot has no entries, yet empty() is already false because
    // root_ is set.
    if (!std::filesystem::is_directory(root_, ec)) return;
    struct statfs fs {};
    countedDirs_ = ::statfs(root_.c_str(), &fs) == 0 && fs.f_type == TMPFS_MAGIC;
    rootEntry_.dir = true;
    if (!stamp(root_, rootEntry_))
        fail("snapshot of a folder that is not plain", __FILE__, __LINE__);
    for (const auto& it : std::filesystem::recursive_directory_iterator(root_)) {
        Entry e;
        e.dir = it.is_directory();
        if (!e.dir) {
            std::ifstream in(it.path(), std::ios::binary);
            e.bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        if (!stamp(it.path(), e)) fail("snapshot of a file that is not plain", __FILE__, __LINE__);
        entries_[it.path().lexically_relative(root_).string()] = std::move(e);
    }
}

void FolderSnapshot::put(const std::filesystem::path& file, Entry& e) {
    if (e.dir)
        std::filesystem::create_directories(file);
    else
        writeFile(file, e.bytes);
    Entry now;
    now.dir = e.dir;
    if (!stamp(file, now)) fail("snapshot not put back", __FILE__, __LINE__);
    // A folder keeps the size it had when taken: it is made empty, its entries follow.
    if (!e.dir) {
        e.inode = now.inode;
        e.size = now.size;
        e.changedNs = now.changedNs;
    }
}

void FolderSnapshot::restore() {
    if (countedDirs_)
        restoreCounted();
    else
        restoreByWalking();
}

void FolderSnapshot::restoreByWalking() {
    std::set<std::string> kept;
    std::filesystem::create_directories(root_);
    for (auto it = std::filesystem::recursive_directory_iterator(root_);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const auto file = it->path();
        const std::string rel = file.lexically_relative(root_).string();
        const auto found = entries_.find(rel);
        Entry now;
        if (found != entries_.end()) now.dir = found->second.dir;
        if (found == entries_.end() || !stamp(file, now)) {
            // The folder is about to be deleted, so the iterator must not try to enter it.
            it.disable_recursion_pending();
            std::filesystem::remove_all(file);
            continue;
        }
        kept.insert(rel);
        Entry& was = found->second;
        if (!was.dir && changed(now, was)) put(file, was);
    }
    // Missing entries come back in key order, which puts "a" before "a/b", so a folder is made
    // before its contents.
    for (auto& [rel, e] : entries_)
        if (!kept.count(rel)) put(root_ / rel, e);
}

// On tmpfs a folder's size counts its entries, so only a folder whose size moved or whose
// own entries went missing can hold something added; walking every folder cost a third of
// each input.
void FolderSnapshot::restoreCounted() {
    std::vector<std::filesystem::path> toList;
    const auto check = [&](const std::filesystem::path& dir, const Entry& was) {
        Entry now;
        now.dir = true;
        if (stamp(dir, now) && now.size != was.size) toList.push_back(dir);
    };
    std::filesystem::create_directories(root_);
    check(root_, rootEntry_);
    // Parents sort before what they hold, so a folder is back before its files are.
    for (auto& [rel, was] : entries_) {
        const auto file = root_ / rel;
        Entry now;
        now.dir = was.dir;
        if (!stamp(file, now)) {
            std::error_code ec;
            // Clears whatever of another kind stands at this path; a path that is simply missing
            // is no error.
            std::filesystem::remove_all(file, ec);
            put(file, was);
            // The parent's size can't be relied on here: three entries less one deleted plus one
            // added still count three. Listing the parent finds the added one.
            toList.push_back(file.parent_path());
        } else if (was.dir) {
            if (now.size != was.size) toList.push_back(file);
        } else if (changed(now, was)) {
            put(file, was);
        }
    }
    // Runs once all the entries are back, so anything without a record is an addition. A folder
    // listed twice just finds nothing more to remove.
    for (const auto& dir : toList)
        for (const auto& it : std::filesystem::directory_iterator(dir)) {
            const auto rel = it.path().lexically_relative(root_).string();
            if (!entries_.count(rel)) std::filesystem::remove_all(it.path());
        }
}

}  // namespace fuzz
