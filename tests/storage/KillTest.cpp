// The game's saving parts started on one data folder and killed with SIGKILL at random
// moments while they save stores, the overlay's list, entries and icons, the installed-games
// registry and the privacy policy's cache, over and over: after every kill each file holds
// its old content or the whole of its new, none is lost, the next start works, and the
// whole game starts on the folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "tests/storage/FolderSnapshot.h"
#include "tests/storage/SaveWorld.h"
#include "tests/storage/WholeGame.h"
#include "tests/support/KilledChild.h"

namespace {

namespace fs = std::filesystem;
using testsupport::KilledChild;

constexpr const char* kDirVar = "NEST_KILL_DIR";
constexpr const char* kRunVar = "NEST_KILL_RUN";

std::string hashOf(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// The child: starts the saving parts again and again on the folder, each start followed
// by four rounds of saves, and tells the parent of every whole-file write before it begins
// and when it ends.
TEST(KillWriter, Run) {
    const char* dir = std::getenv(kDirVar);
    if (!dir || !KilledChild::inChild()) GTEST_SKIP() << "only run as the kill test's child";
    rt::AtomicFile::setWriteWatch(
        {[](const fs::path& f, std::span<const std::uint8_t> b) {
             KilledChild::report("B " +
                                 hashOf({reinterpret_cast<const char*>(b.data()), b.size()}) + " " +
                                 f.string());
         },
         [](const fs::path& f, bool done) {
             KilledChild::report(std::string("E ") + (done ? "1 " : "0 ") + f.string());
         }});
    KilledChild::report("S");  // running: the kill may come any time now, even mid-start
    int gen = std::atoi(std::getenv(kRunVar)) * 1000;
    for (;;) {
        savetest::SaveWorld w(dir);
        KilledChild::report("R");  // started on what the last kill left
        for (int round = 0; round < 4; ++round) w.saveAll(++gen);
    }
}

// What the parent knows of each file: the content it holds for sure, and the content of a
// write that had begun when the child died.
struct FileState {
    std::optional<std::string> whole;
    std::optional<std::string> writing;
};

struct Tally {
    long kills = 0, midWrite = 0, filesChecked = 0, torn = 0, lost = 0, unknown = 0, temps = 0,
         writes = 0, failedStarts = 0, starts = 0, crashes = 0, gameStarts = 0, gameFailures = 0,
         mostTempsOfAFile = 0;
};

class Folder {
  public:
    explicit Folder(fs::path dir) : dir_(std::move(dir)) {}

    void take(const std::string& lines) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            tally.starts += line == "R";
            if (line.size() < 4) continue;
            if (line[0] == 'B') {
                const auto space = line.find(' ', 2);
                files_[line.substr(space + 1)].writing = line.substr(2, space - 2);
            } else if (line[0] == 'E') {
                FileState& f = files_[line.substr(4)];
                if (line[2] == '1') f.whole = f.writing, ++tally.writes;
                f.writing.reset();
            }
        }
    }

    // Every file whole, old or new; what it holds is now its old content.
    void check() {
        for (const auto& [path, f] : files_)
            if (f.writing) {
                ++tally.midWrite;
                break;
            }
        for (const auto& [rel, bytes] : savetest::snapshot(dir_)) {
            if (savetest::isTemp(rel)) continue;
            ++tally.filesChecked;
            const std::string path = (dir_ / rel).string();
            auto it = files_.find(path);
            if (it == files_.end()) {
                ++tally.unknown;
                ADD_FAILURE() << "a file nobody wrote: " << path;
                continue;
            }
            FileState& f = it->second;
            const std::string h = hashOf(bytes);
            if (h == f.whole || h == f.writing) {
                f.whole = h;
            } else {
                ++tally.torn;
                ADD_FAILURE() << "torn: " << path;
            }
            f.writing.reset();
        }
        for (auto& [path, f] : files_) {
            f.writing.reset();
            if (f.whole && !fs::exists(path)) {
                ++tally.lost;
                ADD_FAILURE() << "lost: " << path;
                f.whole.reset();
            }
        }
        // Writes the kills cut short leave temporaries; the next write of the file removes
        // them, so no file ever has more than the one of the last kill.
        tally.temps = 0;
        std::map<std::string, long> tempsOf;
        for (const auto& [rel, bytes] : savetest::snapshot(dir_))
            if (savetest::isTemp(rel)) {
                ++tally.temps;
                const long n = ++tempsOf[rel.substr(0, rel.find(".tmp."))];
                tally.mostTempsOfAFile = std::max(tally.mostTempsOfAFile, n);
            }
    }

    // Whatever another writer (the whole game) left is now the old content.
    void adoptAll() {
        for (const auto& [rel, bytes] : savetest::snapshot(dir_))
            if (!savetest::isTemp(rel)) files_[(dir_ / rel).string()].whole = hashOf(bytes);
    }

    Tally tally;

  private:
    fs::path dir_;
    std::map<std::string, FileState> files_;
};

long envOr(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atol(v) : fallback;
}

// NEST_KILLS sets the number of kills (tools/setup.sh kill runs a thousand).
TEST(KillTest, SavesKilledAtRandomMomentsLeaveEveryFileOldOrNewAndTheGameStarts) {
    const long kills = envOr("NEST_KILLS", 20);
    const long gameEvery = 10;
    const fs::path dir = promo_test::freshDir("kill");
    Folder folder(dir);
    Tally& t = folder.tally;
    std::mt19937 rng(static_cast<unsigned>(envOr("NEST_KILL_SEED", 20261223)));
    std::uniform_int_distribution<int> pause(0,
                                             static_cast<int>(envOr("NEST_KILL_PAUSE_US", 200000)));
    std::bernoulli_distribution coin(0.5);
    for (long run = 0; t.kills < kills; ++run) {
        KilledChild child("KillWriter.Run",
                          {{kDirVar, dir.string()}, {kRunVar, std::to_string(run)}});
        if (!child.started()) {
            ++t.failedStarts;
            ADD_FAILURE() << "the saving parts did not start on the folder";
            folder.take(child.kill());
            folder.check();
            if (t.failedStarts > 3) break;
            continue;
        }
        // Half the kills come at any moment from the process's start on, the other half
        // once it has started on the folder, so a slow machine's starts do not eat them all.
        if (coin(rng)) child.waitFor("R");
        std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
        folder.take(child.kill());
        ++t.kills;
        if (!child.diedOfTheKill()) {
            ++t.crashes;
            ADD_FAILURE() << "the saving parts ended before the kill";
        }
        folder.check();
        if (t.kills % gameEvery == 0 || t.kills == kills) {
            ++t.gameStarts;
            t.gameFailures += !savetest::gameStarts(dir / "data");
            folder.adoptAll();
        }
    }
    std::cout << "kills " << t.kills << " (" << t.midWrite
              << " while a file was written), files checked " << t.filesChecked << ", writes done "
              << t.writes << ", torn " << t.torn << ", lost " << t.lost << ", unknown " << t.unknown
              << ", starts " << t.starts << ", failed starts " << t.failedStarts << ", crashes "
              << t.crashes << ", game starts " << t.gameStarts << " (failed " << t.gameFailures
              << "), temporaries left " << t.temps << " (at most " << t.mostTempsOfAFile
              << " of one file at any time)\n";
    EXPECT_EQ(t.kills, kills);
    EXPECT_LE(t.mostTempsOfAFile, 1) << "temporaries of killed writes pile up";
    EXPECT_GT(t.writes, kills) << "the kills must have come while files were written";
    EXPECT_GT(t.midWrite, 0) << "some kills must have cut a write short";
    EXPECT_EQ(t.torn + t.lost + t.unknown + t.failedStarts + t.crashes + t.gameFailures, 0);
    fs::remove_all(dir);
}

}  // namespace
