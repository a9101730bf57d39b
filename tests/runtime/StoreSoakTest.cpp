// Two copies of the app on one data folder, killed at random moments over and over: no
// store is ever seen empty or torn, and no key whose flush was reported is lost.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "runtime/storage/AtomicFile.h"
#include "runtime/storage/DataFolderLock.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/storage/StoragePaths.h"
#include "tests/support/KilledChild.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDirVar = "NEST_SOAK_DIR";
constexpr const char* kRunVar = "NEST_SOAK_RUN";
using testsupport::KilledChild;

// The writer side, started by the soak below as a fresh copy of this program: it holds
// the folder if it can (as the app does) and reports every key once its flush returned.
TEST(StoreSoakWriter, Run) {
    const char* dir = std::getenv(kDirVar);
    if (!dir || !KilledChild::inChild()) GTEST_SKIP() << "only run as the soak's child";
    const std::string run = std::getenv(kRunVar);
    auto lock = rt::DataFolderLock::tryAcquire(dir);
    const rt::StoragePaths paths(
        dir, lock ? rt::StoragePaths::Access::Exclusive : rt::StoragePaths::Access::ReadOnly);
    auto store = rt::KeyValueStore::open(paths, "soak");
    KilledChild::report("+");  // started: the kill may come any time now
    for (int n = 0;; ++n) {
        const std::string key = "r" + run + "k" + std::to_string(n);
        store->set(key, std::string(64, 'v'));
        if (store->flush())
            KilledChild::report(key);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::unique_ptr<KilledChild> start(const fs::path& dir, int run) {
    return std::make_unique<KilledChild>(
        "StoreSoakWriter.Run", std::map<std::string, std::string>{{kDirVar, dir.string()},
                                                                  {kRunVar, std::to_string(run)}});
}

// Kills the copy and collects the keys it reported.
void stop(KilledChild& c, std::set<std::string>& reported) {
    const std::string all = c.kill();
    for (std::size_t pos = 0, end; (end = all.find('\n', pos)) != std::string::npos; pos = end + 1)
        reported.insert(all.substr(pos, end - pos));
}

TEST(StoreSoak, TwoCopiesKilledTwoHundredTimesNeverTearOrLoseAStore) {
    const fs::path dir = fs::temp_directory_path() / ("nest-soak-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path file = dir / "app" / "stores" / "soak.json";
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> pause(0, 25000), which(0, 1);
    std::set<std::string> reported;
    int reads = 0, torn = 0, lost = 0, runs = 0;
    auto check = [&](bool all) {
        const rt::AtomicFile::ReadResult r = rt::AtomicFile::readRegular(file);
        if (r.status == rt::AtomicFile::ReadStatus::Missing && reported.empty()) return;
        ++reads;
        const auto doc = nlohmann::json::parse(r.bytes, nullptr, false);
        if (r.status != rt::AtomicFile::ReadStatus::Ok || !doc.is_object() || doc.empty()) {
            ++torn;
            return;
        }
        if (all)
            for (const std::string& key : reported) lost += !doc.contains(key);
    };
    std::unique_ptr<KilledChild> copies[2] = {start(dir, runs++), start(dir, runs++)};
    const int kKills = 200;
    for (int kill = 0; kill < kKills; ++kill) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(pause(rng));
        while (std::chrono::steady_clock::now() < until) check(false);
        auto& victim = copies[which(rng)];
        stop(*victim, reported);
        check(true);
        victim = start(dir, runs++);
    }
    for (auto& c : copies) stop(*c, reported);
    check(true);
    fs::remove_all(dir);
    std::cout << "kills " << kKills << ", reads " << reads << ", keys " << reported.size()
              << ", empty or torn " << torn << ", lost " << lost << "\n";
    EXPECT_GT(reported.size(), 100u) << "the copies must have saved something";
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lost, 0);
}

}  // namespace
