/*
 * Checks that stored data outlives reopening, failed writes and writers that died, and that names
 * and paths stay inside the data folder. A store keeps changes in memory until flush() writes
 * them, and opening a name that is already held gives the same instance, so a test has to drop its
 * handle before a new open reads the file. Failures are produced by a fault rule that is shared by
 * the whole process and cleared after each test. Bytes are also written and read directly, to
 * check the files without going through the store.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/storage/AtomicFile.h"
#include "runtime/storage/FileCalls.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/storage/LengthPrefixedFile.h"
#include "runtime/storage/StoragePaths.h"
#include "runtime/util/DebugLog.h"

namespace fs = std::filesystem;
using rt::AtomicFile;
using rt::KeyValueStore;
using rt::LengthPrefixedFile;
using rt::StoragePaths;

namespace {

class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name give each test a folder of its own.
        dataDir = fs::temp_directory_path() /
                  ("nest-storage-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dataDir);
        // Tests count the log's lines, so entries of earlier tests must be gone.
        rt::DebugLog::clear();
    }
    void TearDown() override {
        // A rule left in place would make the file calls of later tests fail.
        rt::FileCalls::setFaultRule(nullptr);
        fs::remove_all(dataDir);
    }

    // Spells out the store's file layout by hand, so a test can place or inspect bytes where the
    // store will look.
    fs::path storeFile(const std::string& name) {
        return dataDir / "app" / "stores" / (name + ".json");
    }
    static void writeRaw(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be read gives a marker text, so a comparison fails with something
    // readable.
    static std::string readRaw(const fs::path& path) {
        return AtomicFile::read(path).value_or("<missing>");
    }
    // The folder of target must exist, since directory_iterator throws otherwise.
    static int tempsOf(const fs::path& target) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(target.parent_path()))
            n += AtomicFile::isTempOf(target, e.path());
        return n;
    }

    // Writes one value through a store that is dropped afterwards, so the next open reads the file.
    void seed(const std::string& name, const std::string& key, const std::string& value) {
        auto store = KeyValueStore::open(paths(), name);
        store->set(key, value);
        // A failed ASSERT here leaves only this helper; the calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(store->flush());
    }

    StoragePaths paths() const { return StoragePaths(dataDir); }

    fs::path dataDir;
};

TEST_F(StorageTest, StoreSurvivesReopenAfterFlush) {
    {
        auto store = KeyValueStore::open(paths(), "progress");
        store->set("level", "3");
        store->set("name", "Żaneta 😀");
        store->set("gone", "x");
        store->remove("gone");
        EXPECT_EQ(store->get("level"), "3");
        ASSERT_TRUE(store->flush());
        // Set after the flush and dropped at the closing brace: letting go of a store does not
        // write it.
        store->set("unflushed", "lost");
    }
    auto store = KeyValueStore::open(paths(), "progress");
    EXPECT_EQ(store->get("level"), "3");
    EXPECT_EQ(store->get("name"), "Żaneta 😀");
    EXPECT_EQ(store->get("gone"), std::nullopt);
    EXPECT_EQ(store->get("unflushed"), std::nullopt);
}

TEST_F(StorageTest, SameNameGivesSameInstanceWhileHeld) {
    auto a = KeyValueStore::open(paths(), "shared");
    // A second StoragePaths object for the same folder: sharing goes by the folder and the name,
    // not by the object passed in.
    auto b = KeyValueStore::open(StoragePaths(dataDir), "shared");
    EXPECT_EQ(a, b);
    a->set("k", "v");
    EXPECT_EQ(b->get("k"), "v");
    EXPECT_NE(a, KeyValueStore::open(paths(), "other"));
}

TEST_F(StorageTest, UnreadableStoreFileReadsEmptyAndLogsOnce) {
    // Text that is no JSON, an object cut off after a colon, an array where an object is needed,
    // and an empty file.
    for (const std::string& bytes :
         std::vector<std::string>{"not json at all", R"({"a":"b","c":)", R"(["a"])", ""}) {
        SCOPED_TRACE(bytes);
        rt::DebugLog::clear();
        writeRaw(storeFile("broken"), bytes);
        auto store = KeyValueStore::open(paths(), "broken");
        EXPECT_EQ(store->get("a"), std::nullopt);
        EXPECT_EQ(store->get("c"), std::nullopt);
        // One line although two keys were asked for: the failed read is reported once, not at each
        // get.
        EXPECT_EQ(rt::DebugLog::lines().size(), 1u);

        // The damaged file does not block the store; the next flush replaces it.
        store->set("a", "fresh");
        ASSERT_TRUE(store->flush());
        // Without this the open below would return the instance still in memory and prove nothing
        // about the file.
        store.reset();
        EXPECT_EQ(KeyValueStore::open(paths(), "broken")->get("a"), "fresh");
    }
}

TEST_F(StorageTest, StaleTempFileFromInterruptedWriteIsIgnoredAndTidiedByTheFolderHolder) {
    seed("save", "room", "old");
    // Pid 1 always runs: its temporary may be a write in progress.
    const fs::path stale = storeFile("save").string() + ".tmp.1.0.abc";
    writeRaw(stale, R"({"room":"half-writ)");

    auto store = KeyValueStore::open(paths(), "save");
    EXPECT_EQ(store->get("room"), "old");
    store->set("room", "new");
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(fs::exists(stale)) << "a shared folder's temporaries may be another writer's";
    // The handle has to go before the next open. In the assignment alone, open would run while the
    // old instance is still held.
    store.reset();
    // Exclusive access means that no other writer uses the folder, so the temporary can go even
    // though process 1 is running.
    store = KeyValueStore::open(StoragePaths(dataDir, StoragePaths::Access::Exclusive), "save");
    EXPECT_EQ(store->get("room"), "new");
    EXPECT_EQ(tempsOf(storeFile("save")), 0);
}

// A writer killed mid-write leaves its temporary; the next write of the file, in any
// folder, removes it once that writer is gone, so crashes do not fill the disk.
TEST_F(StorageTest, TemporariesOfWritersThatAreGoneGoWithTheNextWrite) {
    seed("save", "room", "old");
    // Makes a process id that is known to be finished. _Exit ends the child without running the
    // exit handlers it inherited from the test program, and the wait matters because an ended
    // child keeps its process entry until it is collected.
    const pid_t gone = ::fork();
    if (gone == 0) std::_Exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string target = storeFile("save").string();
    // The three names differ from a removable temporary in one point at most: dead belongs to the
    // written file and a finished process, live to a running process, and other to a different
    // file.
    const fs::path dead = target + ".tmp." + std::to_string(gone) + ".3.ff";
    const fs::path live = target + ".tmp.1.3.ff";
    const fs::path other = storeFile("other").string() + ".tmp." + std::to_string(gone) + ".0.1";
    for (const auto& p : {dead, live, other}) writeRaw(p, "{\"room\":\"ha");
    ASSERT_TRUE(AtomicFile::write(storeFile("save"), std::string(R"({"room":"new"})")));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live)) << "its writer may still be at work";
    EXPECT_TRUE(fs::exists(other)) << "only the written file's temporaries";
}

TEST_F(StorageTest, FailedWriteAtAnyStepKeepsOldContent) {
    seed("save", "room", "old");
    const std::string before = readRaw(storeFile("save"));
    using Call = rt::FileCalls::Call;
    for (auto step : {Call::Open, Call::Write, Call::Sync, Call::Rename}) {
        SCOPED_TRACE(rt::FileCalls::name(step));
        // The rule returns the error number for the chosen step and 0 for the others, which lets
        // them go ahead, so each turn breaks the write at a different point.
        rt::FileCalls::setFaultRule([step](Call c, long) { return c == step ? EIO : 0; });
        auto store = KeyValueStore::open(paths(), "save");
        store->set("room", "new");
        EXPECT_FALSE(store->flush());
        // The new content becomes visible only with the rename, the last of these steps, so a
        // failure at any of them leaves the old bytes whole and no temporary behind.
        EXPECT_EQ(readRaw(storeFile("save")), before);
        EXPECT_EQ(tempsOf(storeFile("save")), 0);

        // The change is still pending, so a later flush can succeed.
        rt::FileCalls::setFaultRule(nullptr);
        EXPECT_TRUE(store->flush());
        EXPECT_NE(readRaw(storeFile("save")), before);
        // Puts the first value back, because the next turn compares the file with before again.
        store->set("room", "old");
        ASSERT_TRUE(store->flush());
    }
}

TEST_F(StorageTest, StoreNamesThatCouldLeaveTheFolderAreRefused) {
    // The last name holds a zero byte and is given with its length, as a plain literal would end
    // after the a.
    for (const std::string& name : std::vector<std::string>{"a/b", "a\\b", "..", "up..", "/abs", "",
                                                            std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(KeyValueStore::open(paths(), name), std::invalid_argument);
    }
    // A single dot is allowed; it is two in a row that are refused, as in up.. above.
    EXPECT_NO_THROW(KeyValueStore::open(paths(), "settings.v2"));
}

TEST_F(StorageTest, BytesThatAreNotUtf8AreRefused) {
    auto store = KeyValueStore::open(paths(), "text");
    // 0xff occurs nowhere in UTF-8, and 0xc3 in the next check opens a two-byte sequence that
    // never gets its second byte. Keys and values are both checked.
    EXPECT_THROW(store->set("k", "\xff\xfe"), std::invalid_argument);
    EXPECT_THROW(store->set("\xc3", "v"), std::invalid_argument);
    EXPECT_TRUE(store->flush());
}

TEST_F(StorageTest, PathsLiveUnderTheDataDirAndCannotEscape) {
    const StoragePaths p = paths();
    EXPECT_EQ(p.root(StoragePaths::Dir::App), dataDir / "app");
    EXPECT_EQ(p.root(StoragePaths::Dir::Documents), dataDir / "documents");
    EXPECT_EQ(p.root(StoragePaths::Dir::Home), dataDir / "home");
    EXPECT_TRUE(fs::is_directory(dataDir / "home"));
    EXPECT_EQ(p.resolve(StoragePaths::Dir::Documents, "pics/./room.jpg"),
              dataDir / "documents" / "pics" / "room.jpg");
    // Going up is accepted as long as the path stays inside: a/../b comes to b. In the list below,
    // a/../../x climbs one level too far.
    EXPECT_EQ(p.resolve(StoragePaths::Dir::App, "a/../b"), dataDir / "app" / "b");

    for (const char* bad : {"/etc/passwd", "..", "../home/x", "a/../../x", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(p.resolve(StoragePaths::Dir::App, bad), std::invalid_argument);
    }
}

TEST_F(StorageTest, LengthPrefixedRoundTripIsBigEndian) {
    const fs::path file = paths().resolve(StoragePaths::Dir::Documents, "note.bin");
    // The length counts bytes, not characters: the second text has 5 characters in 7 bytes. 300 is
    // 0x012C, so its header is 01 2C and both header bytes are put to use; the last text is the
    // longest one allowed.
    for (const std::string& text : {std::string(), std::string("Grüße"), std::string(300, 'x'),
                                    std::string(LengthPrefixedFile::maxBytes, 'z')}) {
        SCOPED_TRACE(text.size());
        ASSERT_TRUE(LengthPrefixedFile::write(file, text));
        const std::string raw = readRaw(file);
        ASSERT_EQ(raw.size(), text.size() + 2);
        EXPECT_EQ(static_cast<unsigned char>(raw[0]), text.size() >> 8);
        EXPECT_EQ(static_cast<unsigned char>(raw[1]), text.size() & 0xFF);
        EXPECT_EQ(LengthPrefixedFile::read(file), text);
    }
}

TEST_F(StorageTest, LengthPrefixedTooLongThrowsAndKeepsFile) {
    const fs::path file = paths().resolve(StoragePaths::Dir::Documents, "note.bin");
    ASSERT_TRUE(LengthPrefixedFile::write(file, "keep"));
    // The length has to be checked before the file is replaced, or the old note would be lost.
    EXPECT_THROW(
        LengthPrefixedFile::write(file, std::string(LengthPrefixedFile::maxBytes + 1, 'z')),
        std::length_error);
    EXPECT_EQ(LengthPrefixedFile::read(file), "keep");
}

TEST_F(StorageTest, LengthPrefixedMismatchOrMissingReadsNothing) {
    const fs::path file = paths().resolve(StoragePaths::Dir::Documents, "note.bin");
    EXPECT_EQ(LengthPrefixedFile::read(file), std::nullopt);
    // The headers announce 5 bytes where 3 follow, 2 where 3 follow, and 768 where 3 follow; the
    // third would read as 3 with the bytes swapped, so it also pins the byte order. The last two
    // are too short to hold a header. Sizes are passed explicitly because of the zero bytes.
    for (const std::string& raw : {std::string("\x00\x05"
                                               "abc",
                                               5),
                                   std::string("\x00\x02"
                                               "abc",
                                               5),
                                   std::string("\x03\x00"
                                               "abc",
                                               5),
                                   std::string("\x00", 1), std::string()}) {
        SCOPED_TRACE(raw.size());
        writeRaw(file, raw);
        EXPECT_EQ(LengthPrefixedFile::read(file), std::nullopt);
    }
}

}  // namespace
