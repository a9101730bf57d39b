// A start and a round of saves with each of its file calls failed in turn, as a full disk
// (ENOSPC) and a failing one (EIO): every file holds what it held before or the whole of
// what was saved, a failed save keeps the old content and says so, and the game saves
// again afterwards.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "promo/OrbiVanta.h"
#include "runtime/storage/FileCalls.h"
#include "runtime/util/DebugLog.h"
#include "tests/storage/FolderSnapshot.h"
#include "tests/storage/SaveWorld.h"
#include "tests/storage/WholeGame.h"

namespace {

namespace fs = std::filesystem;
using rt::FileCalls;
using savetest::SaveWorld;

// The whole-file writes of a run, in order: the file, the bytes, whether it was saved.
struct Write {
    fs::path file;
    std::string bytes;
    bool done = false;
};

struct WriteLog {
    std::vector<Write> writes;
    WriteLog() {
        rt::AtomicFile::setWriteWatch(
            {[this](const fs::path& f, std::span<const std::uint8_t> b) {
                 writes.push_back({f, std::string(b.begin(), b.end())});
             },
             [this](const fs::path&, bool done) { writes.back().done = done; }});
    }
    ~WriteLog() { rt::AtomicFile::setWriteWatch({}); }
};

struct Faults {
    ~Faults() { FileCalls::setFaultRule(nullptr); }
};

// What each file must hold after the run: its content before, replaced by every write
// that was saved.
savetest::Snapshot expected(const savetest::Snapshot& before, const std::vector<Write>& writes,
                            const fs::path& dir) {
    savetest::Snapshot out = before;
    for (const Write& w : writes)
        if (w.done) out[fs::relative(w.file, dir).string()] = w.bytes;
    return out;
}

bool logged(int error, const fs::path& dir) {
    for (const std::string& line : rt::DebugLog::lines())
        if (line.find(std::strerror(error)) != std::string::npos &&
            line.find(dir.string()) != std::string::npos)
            return true;
    return false;
}

TEST(FileFaults, EveryFileCallOfAStartAndItsSavesFailedInTurnLeavesNoPartialFile) {
    const fs::path base = savetest::scratchDir("faults-old");
    {
        SaveWorld w(base);
        w.saveAll(1);
    }
    const savetest::Snapshot old = savetest::snapshot(base);

    // A clean run gives the number of calls, and the files of the new generation.
    const fs::path work = savetest::scratchDir("faults-run");
    long total = 0;
    {
        savetest::copyFolder(base, work);
        Faults f;
        FileCalls::setFaultRule([](FileCalls::Call, long) { return 0; });
        SaveWorld w(work);
        w.saveAll(2);
        total = FileCalls::calls();
    }
    const savetest::Snapshot fresh = savetest::snapshot(work);
    ASSERT_GT(total, 60) << "the round must save every kind of file";
    for (const char* kind : {"stores/progress.json", "list_", "info.jsn", "ico.ibm",
                             "installedGames", "privacy.ptx"}) {
        bool changed = false;
        for (const auto& [file, bytes] : fresh)
            changed |=
                file.find(kind) != std::string::npos && old.count(file) && old.at(file) != bytes;
        EXPECT_TRUE(changed) << kind << " is rewritten with other content";
    }

    long failedCalls = 0, runs = 0, partial = 0, notKept = 0, unlogged = 0, stopped = 0;
    for (long n = 1; n <= total; ++n) {
        for (int error : {ENOSPC, EIO}) {
            SCOPED_TRACE("call " + std::to_string(n) + ", " + std::strerror(error));
            savetest::copyFolder(base, work);
            rt::DebugLog::clear();
            ++runs;
            Faults f;
            WriteLog log;
            try {
                FileCalls::setFaultRule(FileCalls::failNth(n, error));
                SaveWorld w(work);
                w.saveAll(2);
                failedCalls += FileCalls::failed();
                FileCalls::setFaultRule(nullptr);
                const savetest::Snapshot want = expected(old, log.writes, work);
                const savetest::Snapshot now = savetest::snapshot(work);
                for (const auto& [file, bytes] : now) {
                    const bool whole = want.count(file) && want.at(file) == bytes;
                    partial += !whole;
                    EXPECT_TRUE(whole) << file;
                }
                for (const Write& wr : log.writes) {
                    const std::string file = fs::relative(wr.file, work).string();
                    if (wr.done) continue;
                    const bool kept = want.count(file)
                                          ? now.count(file) && now.at(file) == want.at(file)
                                          : !now.count(file);
                    notKept += !kept;
                    EXPECT_TRUE(kept) << file << " keeps its old content";
                }
                const bool said = logged(error, work);
                unlogged += !said;
                EXPECT_TRUE(said) << "a log line names the file and the error";

                // The game goes on: the next round saves everything.
                log.writes.clear();
                w.saveAll(3);
                EXPECT_TRUE(promo::OrbiVanta::moreGamesEnable);
                EXPECT_TRUE(w.panelShowsPolicy());
                for (const Write& wr : log.writes) EXPECT_TRUE(wr.done) << wr.file;
                EXPECT_FALSE(log.writes.empty());
            } catch (const std::exception& e) {
                ++stopped;
                ADD_FAILURE() << "the run stopped: " << e.what();
            }
        }
    }
    std::cout << "file calls per run " << total << ", runs " << runs << ", calls failed "
              << failedCalls << ", partial files " << partial << ", old content lost " << notKept
              << ", failures without a log line " << unlogged << ", runs stopped " << stopped
              << "\n";
    EXPECT_EQ(failedCalls, runs) << "each run failed exactly one call";
    fs::remove_all(base);
    fs::remove_all(work);
}

// A disk so full that not even the folder's lock file can be made: the game says so and
// plays without saving.
TEST(FileFaults, AGameStartedWhereNoFileCanBeMadePlaysWithoutSaving) {
    const fs::path dir = savetest::scratchDir("faults-full");
    Faults f;
    rt::DebugLog::clear();
    FileCalls::setFaultRule([](FileCalls::Call, long) { return ENOSPC; });
    EXPECT_TRUE(savetest::gameStarts(dir));
    EXPECT_GT(FileCalls::failed(), 0);
    EXPECT_TRUE(logged(ENOSPC, dir)) << "the lock line names the folder and the error";
    fs::remove_all(dir);
}

}  // namespace
