/*
 * Covers what the client keeps or learns on the device: the shared list of installed games, the
 * store kind, and the bridge with its package notices. The registry tests plant files or a store
 * entry in a fresh folder, build a StorageInstalledGames with its own key, and compare the merged
 * list with what is then on disk. Market and the bridge service are shared instances, so their
 * tests also check when a new one is made.
 */
#include <gtest/gtest.h>

#include "PromoWorld.h"
#include "promo/Market.h"
#include "promo/StorageInstalledGames.h"
#include "promo/extension/events/PackageManagerEvent.h"
#include "runtime/storage/AtomicFile.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/storage/LengthPrefixedFile.h"

using namespace promo_test;
using promo::StorageInstalledGames;
using Dir = rt::StoragePaths::Dir;
using Bridge = promo::extension::Orbivanta;

namespace {
// The same relative path is used under App, Documents and Home. Together with the key-value store
// these are the four places of the list.
std::filesystem::path place(const rt::StoragePaths& p, Dir d) {
    return p.resolve(d, std::filesystem::path("orbivantainstalledList") / "installedGames.str");
}
void put(const rt::StoragePaths& p, Dir d, const std::string& text) {
    std::filesystem::create_directories(place(p, d).parent_path());
    // A failed ASSERT here returns from put alone, not from the calling test, and it needs a
    // function that returns void.
    ASSERT_TRUE(rt::LengthPrefixedFile::write(place(p, d), text));
}
std::string storeEntry(const rt::StoragePaths& p) {
    // A missing entry reads as an empty string, so a comparison fails with a readable value.
    return rt::KeyValueStore::open(p, "orbivantainstalledList")->get("list").value_or("");
}
}  // namespace

TEST(Registry, MergesTheOtherGamesKeysAndWritesAllFourPlaces) {
    rt::StoragePaths paths(freshDir("reg"));
    put(paths, Dir::App, "keyP,keyQ");
    // keyQ is in both files and must come out once, and "xy" must not come out at all. The own
    // key, keyS, is added at the end.
    put(paths, Dir::Documents, "keyQ,keyR,xy");
    StorageInstalledGames reg(paths, "keyS");
    EXPECT_EQ(reg.istalledGames(), "keyQ,keyP,keyR,keyS");
    for (Dir d : {Dir::App, Dir::Documents, Dir::Home})
        EXPECT_EQ(rt::LengthPrefixedFile::read(place(paths, d)), "keyQ,keyP,keyR,keyS");
    EXPECT_EQ(storeEntry(paths), "keyQ,keyP,keyR,keyS");
}

TEST(Registry, OwnKeyAlreadyKnownWritesNothing) {
    rt::StoragePaths paths(freshDir("reg2"));
    auto store = rt::KeyValueStore::open(paths, "orbivantainstalledList");
    store->set("list", "keyS");
    // Puts the entry on disk before the registry opens the same store.
    store->flush();
    StorageInstalledGames reg(paths, "keyS");
    EXPECT_EQ(reg.istalledGames(), "keyS");
    // The key was already in the store, so the list is unchanged and the other three places are
    // not filled in.
    for (Dir d : {Dir::App, Dir::Documents, Dir::Home})
        EXPECT_FALSE(std::filesystem::exists(place(paths, d)));
}

TEST(Registry, DamagedFilesGiveNothingAndOthersStillCount) {
    rt::StoragePaths paths(freshDir("reg3"));
    std::filesystem::create_directories(place(paths, Dir::App).parent_path());
    // A count longer than the file.
    ASSERT_TRUE(rt::AtomicFile::write(place(paths, Dir::App), std::string_view("\xff\xffkeyA", 6)));
    put(paths, Dir::Home, "keyB");
    StorageInstalledGames reg(paths, "keyS");
    EXPECT_EQ(reg.istalledGames(), "keyB,keyS");
}

TEST(Market, StoreKindFromTheDeviceAndTheContentFile) {
    // The file name is matched without regard to case, amazon wins when samsung is there too, and
    // an Apple manufacturer outweighs the file name. With no hint the result is playstore.
    const struct {
        const char *manufacturer, *file, *want;
    } cases[] = {{"Linux", "Nestorine.bin", "playstore"},
                 {"Android", "Nestorine-Amazon.swf", "amazon"},
                 {"Android", "samsung_amazon.swf", "amazon"},
                 {"Android", "SAMSUNG.swf", "samsung"},
                 {"Apple iOS 17", "Nestorine-amazon.swf", "appstore"}};
    for (const auto& c : cases) {
        rt::DeviceInfo d;
        d.manufacturer = c.manufacturer;
        d.mainContentFile = c.file;
        EXPECT_EQ(promo::Market::kindFor(d), c.want) << c.manufacturer << " " << c.file;
    }
    // Drops an instance left by earlier code, so the next getInstance builds one from this d.
    promo::Market::reset();
    rt::DeviceInfo d;
    auto& m = promo::Market::getInstance(d);
    // Changed after the instance was built: the later call must return the same object with its
    // first answer, not appstore.
    d.manufacturer = "iOS";
    EXPECT_EQ(&promo::Market::getInstance(d), &m);
    EXPECT_EQ(m.getCurrentMarket(), "playstore");
    // Keeps this instance from reaching tests that run later in the same process.
    promo::Market::reset();
}

TEST(Bridge, OneInstanceOneContextUntilDisposed) {
    PromoWorld w;
    auto a = Bridge::service();
    auto b = Bridge::service();
    EXPECT_EQ(a, b);
    // Two calls to service share one native context.
    EXPECT_EQ(w.bridgesMade, 1);
    EXPECT_THROW(Bridge{}, std::runtime_error);  // outside code cannot make a second one
    EXPECT_EQ(a->version(), "1.0.119");
    EXPECT_EQ(a->nativeVersion(), "0");
    EXPECT_EQ(a->implementation(), "unknown");
    EXPECT_EQ(a->uniqueId(), "dev-0001");
    // After dispose the next service call builds a new object and a second context.
    a->dispose();
    auto c = Bridge::service();
    EXPECT_NE(c, a);
    EXPECT_EQ(w.bridgesMade, 2);
}

TEST(Bridge, NoticesBecomeEventsAndBadOnesAreDropped) {
    PromoWorld w;
    auto s = Bridge::service();
    std::vector<std::string> got;
    s->addEventListener(promo::extension::events::PackageManagerEvent::PACKAGE_REMOVED,
                        rt::listener(&got, "a", [&](rt::Event& e) {
                            auto& p =
                                static_cast<promo::extension::events::PackageManagerEvent&>(e);
                            // An event without a name would add "?", so a bad notice that got
                            // through would show in the final comparison.
                            got.push_back(p.packageName.value_or("?"));
                        }));
    s->addEventListener(promo::extension::events::PackageManagerEvent::PACKAGE_REMOVED,
                        rt::listener(&got, "b", [](rt::Event&) {}));
    // Each registration is passed on to the bridge, even a second one for the same event type.
    EXPECT_EQ(std::count(w.bridge->calls.begin(), w.bridge->calls.end(), "addEventListener"), 2);
    w.bridge->notify("packagemanager:packageremoved", R"({"packageName":"com.maker.x"})");
    // A body that does not parse is dropped without an exception reaching the bridge, and so is
    // the unknown code after it, which leaves the one good name in got.
    EXPECT_NO_THROW(w.bridge->notify("packagemanager:packageremoved", "not json"));
    w.bridge->notify("something:else", "{}");
    EXPECT_EQ(got, (std::vector<std::string>{"com.maker.x"}));
    // clone has to carry the package name over, not just the event type.
    auto copy = promo::extension::events::PackageManagerEvent("t", "p").clone();
    EXPECT_EQ(copy->packageName, "p");
}
