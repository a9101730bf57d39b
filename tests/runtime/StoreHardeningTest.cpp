// Stores meet odd files: special files, files they may not read, entries of other types,
// links planted where a write goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/storage/AtomicFile.h"
#include "runtime/storage/DataFolderLock.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/storage/StoragePaths.h"
#include "runtime/util/DebugLog.h"
#include "runtime/util/JsonDepth.h"

namespace fs = std::filesystem;
using rt::AtomicFile;
using rt::KeyValueStore;
using rt::StoragePaths;

namespace {

// Gives each test a data folder of its own, named after the process and the test, so that runs
// side by side do not meet, and an empty debug log to search.
class StoreHardening : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = fs::temp_directory_path() /
                  ("nest-harden-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dataDir);
        // The stores folder is made ahead of any store, so a test can put a file where a store
        // will look before opening it.
        fs::create_directories(storeFile("x").parent_path());
        rt::DebugLog::clear();
    }
    void TearDown() override {
        std::error_code ec;
        // The permission case may leave a file without rights. The error code is ignored because
        // many tests have no store "s", and the throwing form would then fail the teardown.
        fs::permissions(storeFile("s"), fs::perms::owner_all, ec);
        fs::remove_all(dataDir);
    }
    fs::path storeFile(const std::string& name) const {
        return dataDir / "app" / "stores" / (name + ".json");
    }
    // Writes past the store, so a test decides the exact bytes on disk; an earlier file at the
    // path is replaced.
    static void writeRaw(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Searches everything logged since the last clear, which is why tests that loop over cases
    // clear the log for each one.
    bool logged(const std::string& part) const {
        for (const auto& l : rt::DebugLog::lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    StoragePaths paths() const { return StoragePaths(dataDir); }
    fs::path dataDir;
};

// What lies at the store's path, and how to tell afterwards that it was left alone.
struct OddFile {
    const char* what;
    std::function<void(const fs::path&)> make;
    // May change the file to look at it, as the permission case does, so it runs once, after the
    // store is gone.
    std::function<bool(const fs::path&)> untouched;
};

// Opening a fifo for reading normally waits for a writer, and /dev/zero has no end, so a store
// that read either like a plain file would hang here. A store that could not read its file still
// opens and takes values, but its flush must report failure instead of replacing what it could not
// read.
TEST_F(StoreHardening, AStoreThatCannotBeReadIsNeitherWaitedOnNorOverwritten) {
    // Used for its size alone, one byte over the cap.
    const std::string big(static_cast<std::size_t>(KeyValueStore::kMaxFileBytes) + 1, ' ');
    std::vector<OddFile> cases = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         [](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); },
         [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)); }},
        {"over the size cap",
         [&](const fs::path& p) {
             writeRaw(p, R"({"a":"kept"})");
             fs::resize_file(p, big.size());
         },
         [&](const fs::path& p) { return fs::file_size(p) == big.size(); }},
    };
    // Root reads whatever the mode says, so the permission case only holds for a user.
    if (::geteuid() != 0)
        cases.push_back({"no read permission",
                         [](const fs::path& p) {
                             std::ofstream(p) << R"({"a":"kept"})";
                             fs::permissions(p, fs::perms::none);
                         },
                         [](const fs::path& p) {
                             // The rights come back first; otherwise the comparison below would
                             // see an unreadable file instead of its kept contents.
                             fs::permissions(p, fs::perms::owner_all);
                             return slurp(p) == R"({"a":"kept"})";
                         }});
    for (const OddFile& c : cases) {
        SCOPED_TRACE(c.what);
        rt::DebugLog::clear();
        const fs::path file = storeFile("s");
        fs::remove_all(file);
        c.make(file);
        {
            // The store lives in a block of its own, so that whatever its destructor does to the
            // file has happened before `untouched` looks.
            auto store = KeyValueStore::open(paths(), "s");
            EXPECT_EQ(store->get("a"), std::nullopt);
            store->set("a", "new");
            EXPECT_FALSE(store->flush());
        }
        EXPECT_TRUE(c.untouched(file));
        EXPECT_TRUE(logged("'s'")) << "the log names the store";
        fs::remove_all(file);
    }
}

// Copying or writing a document recurses once per level, so nesting is bounded on read.
TEST_F(StoreHardening, AStoreNestedTooDeepIsRefusedAndKept) {
    const auto nested = [](std::size_t levels) {
        return std::string(levels, '[') + std::string(levels, ']');
    };
    // Built from the inside out: objects(2) gives {"a":{"a":1}}.
    const auto objects = [](int levels) {
        std::string o = "1";
        while (levels-- > 0) o = "{\"a\":" + o + "}";
        return o;
    };
    // The value sits inside the store's own object, so kMaxJsonDepth - 1 arrays reach the limit
    // exactly and one more passes it. The text case begins with an escaped quote: a depth count
    // that took it for the end of the text would see 100,000 open brackets and refuse a harmless
    // file.
    const struct {
        const char* what;
        std::string other;  // the value under a key the store does not know
        bool readable;
    } cases[] = {
        {"at the limit", nested(rt::kMaxJsonDepth - 1), true},
        {"one level more", nested(rt::kMaxJsonDepth), false},
        {"two million levels", nested(2'000'000), false},
        {"brackets in a text", "\"\\\"" + std::string(100'000, '[') + "\"", true},
        {"objects", objects(100), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::DebugLog::clear();
        const std::string bytes = R"({"a":"kept","deep":)" + c.other + "}";
        writeRaw(storeFile("s"), bytes);
        {
            auto store = KeyValueStore::open(paths(), "s");
            EXPECT_EQ(store->get("a"),
                      c.readable ? std::optional<std::string>("kept") : std::nullopt);
            store->set("b", "new");
            // A readable store saves and a refused one reports failure, so the flush result has to
            // match `readable` in both directions.
            EXPECT_EQ(store->flush(), c.readable);
        }
        if (c.readable) {
            const auto doc = nlohmann::json::parse(slurp(storeFile("s")));
            // The nested value was never touched through the store, yet rewriting the file for "b"
            // must bring it back whole.
            EXPECT_EQ(doc["deep"], nlohmann::json::parse(c.other));
        } else {
            // Compared byte for byte, as even a rewrite with the same meaning would show that the
            // refused file was touched.
            EXPECT_EQ(slurp(storeFile("s")), bytes);
            EXPECT_TRUE(logged("'s'"));
            EXPECT_TRUE(logged("nested deeper than 64 levels"));
        }
    }
}

TEST_F(StoreHardening, EntriesOfOtherTypesSurviveAFlush) {
    writeRaw(storeFile("mixed"), R"({"n":1,"obj":{"d":[1,2]},"s":"x","t":true})");
    {
        auto store = KeyValueStore::open(paths(), "mixed");
        EXPECT_EQ(store->get("s"), "x");
        // A number reads as absent through the text interface but must still be in the file after
        // the flush.
        EXPECT_EQ(store->get("n"), std::nullopt);
        store->set("new", "y");
        // Replaces a boolean: setting a key wins over an entry of another type, while `n` and
        // `obj`, which were not set, come through unchanged.
        store->set("t", "now a text");
        ASSERT_TRUE(store->flush());
    }
    const auto doc = nlohmann::json::parse(slurp(storeFile("mixed")));
    EXPECT_EQ(doc, nlohmann::json::parse(
                       R"({"n":1,"obj":{"d":[1,2]},"s":"x","t":"now a text","new":"y"})"));
}

TEST_F(StoreHardening, SettingAnUnchangedValueDoesNotRewriteTheFile) {
    {
        auto store = KeyValueStore::open(paths(), "big");
        store->set("a", "1");
        store->set("b", "2");
        ASSERT_TRUE(store->flush());
    }
    // Taken once the first store is closed, so nothing that store still did can be mistaken for a
    // write by the second.
    struct stat before {};
    ASSERT_EQ(::stat(storeFile("big").c_str(), &before), 0);
    {
        auto store = KeyValueStore::open(paths(), "big");
        // Neither call changes the contents: "a" already holds "1" and "absent" was never there.
        // The flush still returns true, which here means that nothing is left unsaved, not that a
        // file was written.
        store->set("a", "1");
        store->remove("absent");
        EXPECT_TRUE(store->flush());
    }
    struct stat after {};
    ASSERT_EQ(::stat(storeFile("big").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino) << "an atomic write would have replaced the file";
}

TEST_F(StoreHardening, ALinkPlantedAtATemporaryNameIsNeverFollowed) {
    const fs::path victim = dataDir / "victim.txt";
    writeRaw(victim, "precious");
    const fs::path target = storeFile("save");
    // Each name is one a writer could pick for its temporary file. If it opened one and followed
    // the link, the new contents would land in victim.txt.
    for (const char* suffix : {".tmp", ".tmp.0", ".tmp.000000"})
        fs::create_symlink(victim, fs::path(target.string() + suffix));
    auto store = KeyValueStore::open(paths(), "save");
    store->set("room", "new");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(slurp(victim), "precious");
    EXPECT_EQ(store->get("room"), "new");
    // The saved store must be a file of its own, not one of the links renamed into place.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
}

TEST_F(StoreHardening, WholeFileReadsTellMissingFromUnreadable) {
    const fs::path dir = dataDir / "reads";
    fs::create_directories(dir);
    writeRaw(dir / "ok", "hello");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("/dev/zero", dir / "zero");
    writeRaw(dir / "long", std::string(11, 'x'));
    using S = AtomicFile::ReadStatus;
    // The reads below allow 10 bytes: "hello" fits, the 11 bytes of `long` are one too many.
    // `zero` is a link whose far end is a device, so it counts as not regular.
    const struct {
        const char* name;
        S status;
    } cases[] = {{"ok", S::Ok},           {"absent", S::Missing},
                 {"fifo", S::NotRegular}, {"folder", S::NotRegular},
                 {"zero", S::NotRegular}, {"long", S::TooLarge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AtomicFile::ReadResult r = AtomicFile::readRegular(dir / c.name, 10);
        EXPECT_EQ(r.status, c.status);
        // A missing file is an ordinary outcome, so nothing is asked of its error text; the other
        // failures must explain themselves.
        if (c.status == S::Ok) {
            EXPECT_EQ(r.bytes, "hello");
        } else if (c.status != S::Missing) {
            EXPECT_FALSE(r.error.empty());
        }
    }
}

}  // namespace

namespace {

TEST_F(StoreHardening, OneProcessHoldsTheFolderAndAReadOnlyCopySavesNothing) {
    auto held = rt::DataFolderLock::tryAcquire(dataDir);
    ASSERT_NE(held, nullptr);
    // Refused even within the same process, so a second holder cannot slip in while `held` lives.
    EXPECT_EQ(rt::DataFolderLock::tryAcquire(dataDir), nullptr);
    {
        auto seedStore = KeyValueStore::open(paths(), "s");
        seedStore->set("a", "kept");
        ASSERT_TRUE(seedStore->flush());
    }
    {
        auto store =
            KeyValueStore::open(StoragePaths(dataDir, StoragePaths::Access::ReadOnly), "s");
        // A read-only store reads and accepts changes in memory; it is the flush that refuses
        // them, and the log says why.
        EXPECT_EQ(store->get("a"), "kept");
        store->set("a", "changed");
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(logged("another copy"));
    }
    // The doubled braces matter: nlohmann::json takes a list of pairs that start with a text as an
    // object, here {"a":"kept"}.
    EXPECT_EQ(nlohmann::json::parse(slurp(storeFile("s"))), nlohmann::json({{"a", "kept"}}));
    // Letting go of the handle is what frees the folder, so the next attempt must succeed.
    held.reset();
    EXPECT_NE(rt::DataFolderLock::tryAcquire(dataDir), nullptr);
}

TEST_F(StoreHardening, ClearingTheDataFolderLeavesWhatTheAppDidNotMake) {
    const StoragePaths p = paths();
    writeRaw(p.resolve(StoragePaths::Dir::Documents, "picture.jpg"), "jpg");
    writeRaw(dataDir / "someone-elses.txt", "theirs");
    // Takes away the app's own folders, `app` and `documents`, with their contents, but not the
    // data folder itself, where a stranger's file may lie.
    p.clearAll();
    EXPECT_FALSE(fs::exists(dataDir / "app"));
    EXPECT_FALSE(fs::exists(dataDir / "documents"));
    EXPECT_EQ(slurp(dataDir / "someone-elses.txt"), "theirs");
}

}  // namespace
