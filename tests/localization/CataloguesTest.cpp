/*
 * Checks which language the game catalogue and the promo catalogue start in, using the real
 * translation documents and temporary storage folders. A stored code is tried first, then the
 * device language, then a default, and the outcome is written back to the store. Both catalogues
 * use the same store, so the language one of them saves steers the next one built on that folder.
 * The promo catalogue also has a shared instance, which has to be released before its folder goes
 * away.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "localization/LocORBIVANTA.h"
#include "localization/TranslateClass.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/storage/StoragePaths.h"
#include "tests/support/SourceAssets.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using loc::LocORBIVANTA;
using loc::TranslateClass;

// Reads the same store name and key that storeCode writes, so a test can see what a catalogue left
// behind.
std::optional<std::string> storedCode(const rt::StoragePaths& paths) {
    return rt::KeyValueStore::open(paths, "localization")->get("loc");
}

// The flush comes before the catalogue under test is built, so the code counts as left by an
// earlier start.
void storeCode(const rt::StoragePaths& paths, const std::string& code) {
    auto store = rt::KeyValueStore::open(paths, "localization");
    store->set("loc", code);
    store->flush();
}

// The placeholder lets a catalogue without a current language fail the comparison with a readable
// text instead of dereferencing null.
std::string iconOf(const loc::LocalizationEngine& engine) {
    return engine.current() ? engine.current()->iconLabel : "(none)";
}

class Catalogues : public ::testing::Test {
  protected:
    // The shared promo instance goes first because its context refers to the folder removed next.
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        LocORBIVANTA::release();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Catalogues built through this helper share the fixture's one folder, so the second sees the
    // code the first stored. The table tests make a folder for each row instead.
    loc::LocContext on(const std::string& device) {
        return {paths, nullptr, device, testsupport::sourceDocuments()};
    }
    void pick(loc::Localization& game, const std::string& iconLabel) {
        for (const auto& l : game.languages())
            if (l->iconLabel == iconLabel) return game.pick(l);
        // FAIL returns from this helper only; the calling test goes on to its next expectation.
        FAIL() << "no language " << iconLabel;
    }

    // paths is built from dir, so dir has to be declared first.
    fs::path dir = testsupport::freshTempDir("loc-catalogues");
    rt::StoragePaths paths{dir};
};

// One start: what the store and the device say beforehand, then the language chosen and the code
// the store must hold afterwards.
struct StartCase {
    const char* stored;  // "" for none
    const char* device;
    const char* iconLabel;
    const char* storedAfter;
};

// Two languages share the code EN: device "en" gives en_uk, while an unsupported one such as "zz"
// falls back to en_us. The region is ignored after either separator, as in "en-US" and "pt_BR". A
// stored "mx" is matched despite its case and rewritten as "MX".
TEST_F(Catalogues, GameCatalogueStartLanguageFromStoredCodeOrDevice) {
    const StartCase cases[] = {
        {"", "en", "en_uk", "EN"},   {"", "en-US", "en_uk", "EN"}, {"", "ar", "ar", "AR"},
        {"AR", "de", "ar", "AR"},    {"", "cs", "en_us", "EN"},    {"", "pt", "pt", "PT"},
        {"", "pt_BR", "pt", "PT"},   {"", "", "en_us", "EN"},      {"", "zz", "en_us", "EN"},
        {"mx", "fr", "es_mx", "MX"}, {"DE", "sv", "de", "DE"},
    };
    int i = 0;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stored '" << c.stored << "' device '" << c.device << "'");
        // A folder for each row keeps the code stored by one row from deciding the next.
        rt::StoragePaths own(dir / std::to_string(i++));
        // An empty string means no entry at all, so the store is left untouched rather than given
        // an empty code.
        if (*c.stored) storeCode(own, c.stored);
        TranslateClass game({own, nullptr, c.device, testsupport::sourceDocuments()});
        EXPECT_EQ(iconOf(game), c.iconLabel);
        EXPECT_EQ(storedCode(own), c.storedAfter);
    }
}

// This catalogue has Czech, so device "cs" gives cs here where the game catalogue falls back to
// en_us. With "EN" stored the device no longer matters, and the code alone gives en_uk.
TEST_F(Catalogues, PromoCatalogueStartLanguageFromStoredCodeOrDevice) {
    const StartCase cases[] = {
        {"", "en", "en_uk", "EN"}, {"", "ar", "ar", "AR"}, {"AR", "", "ar", "AR"},
        {"", "cs", "cs", "CS"},    {"", "pt", "pt", "PT"}, {"EN", "cs", "en_uk", "EN"},
        {"", "", "en_us", "EN"},
    };
    int i = 0;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stored '" << c.stored << "' device '" << c.device << "'");
        rt::StoragePaths own(dir / std::to_string(i++));
        if (*c.stored) storeCode(own, c.stored);
        LocORBIVANTA promo({own, nullptr, c.device, testsupport::sourceDocuments()});
        EXPECT_EQ(iconOf(promo), c.iconLabel);
        EXPECT_EQ(storedCode(own), c.storedAfter);
    }
}

TEST_F(Catalogues, PromoCatalogueMadeAfterTheGameFollowsTheGamesStoredCode) {
    struct Case {
        const char* device;
        const char* game;
        const char* stored;
        const char* promo;
    };
    // Czech exists only in the promo catalogue, yet the game's stored "EN" decides.
    const Case cases[] = {
        {"cs", "en_us", "EN", "en_uk"}, {"pt", "pt", "PT", "pt"}, {"ar", "ar", "AR", "ar"}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        rt::StoragePaths own(dir / std::to_string(i++));
        // The game has to start first, as its start writes the code the promo catalogue reads. For
        // "cs" it falls back to en_us and stores "EN", from which the promo catalogue picks en_uk.
        TranslateClass game({own, nullptr, c.device, testsupport::sourceDocuments()});
        EXPECT_EQ(iconOf(game), c.game);
        EXPECT_EQ(storedCode(own), c.stored);
        auto promo = LocORBIVANTA::INS({own, nullptr, c.device, testsupport::sourceDocuments()});
        EXPECT_EQ(iconOf(*promo), c.promo);
        // INS hands back an existing instance whatever context it is given, so without the release
        // the next row would test this row's catalogue.
        LocORBIVANTA::release();
    }
    rt::StoragePaths czech(dir / "czech");
    TranslateClass game({czech, nullptr, "cs", testsupport::sourceDocuments()});
    auto promo = LocORBIVANTA::INS({czech, nullptr, "cs", testsupport::sourceDocuments()});
    // The English text shows that the stored code also decides the texts, not just the label.
    EXPECT_EQ(promo->getTxt(LocORBIVANTA::IDS_TR_MORE_GAMES), "more games");
    LocORBIVANTA::release();  // its context refers to this test's folder
}

// The first start stores "DE", so the later "fr" devices have no say in either catalogue.
TEST_F(Catalogues, StoredCodeWinsOverALaterDeviceLanguage) {
    TranslateClass first(on("de"));
    ASSERT_EQ(iconOf(first), "de");
    TranslateClass again(on("fr"));
    EXPECT_EQ(iconOf(again), "de");
    LocORBIVANTA promo(on("fr"));
    EXPECT_EQ(iconOf(promo), "de");
    EXPECT_EQ(storedCode(paths), "DE");
}

TEST_F(Catalogues, PickedLanguageIsRestoredByTheNextStartOfEitherCatalogue) {
    struct Case {
        const char* picked;
        const char* stored;
        const char* restored;
    };
    // A picked language comes back as itself, also where two share a code (a store of the
    // code alone still gives the later-registered one: see the start-language table).
    const Case cases[] = {{"es_mx", "MX", "es_mx"},
                          {"en_us", "EN", "en_us"},
                          {"en_uk", "EN", "en_uk"},
                          {"es_ar", "AR", "es_ar"},
                          {"ar", "AR", "ar"}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        rt::StoragePaths own(dir / std::to_string(i++));
        TranslateClass game({own, nullptr, "de", testsupport::sourceDocuments()});
        // The promo client already runs; it picks again when its overlay is shown.
        LocORBIVANTA promo({own, nullptr, "de", testsupport::sourceDocuments()});
        int changes = 0;
        // Set after construction, so the choice made while starting is not counted.
        promo.changeLangEvent = [&] { ++changes; };
        pick(game, c.picked);
        EXPECT_EQ(iconOf(game), c.picked);
        EXPECT_EQ(storedCode(own), c.stored);

        // The device now says "fr", which no row expects, so a restart that ignored the stored
        // pick would show up.
        TranslateClass restarted({own, nullptr, "fr", testsupport::sourceDocuments()});
        EXPECT_EQ(iconOf(restarted), c.restored);
        // The running promo catalogue takes up the game's pick when it loads again. The pick and
        // this reload together must raise exactly one change event.
        promo.loadCookiesOrUseOSlangOrSetDefault();
        EXPECT_EQ(iconOf(promo), c.restored);
        EXPECT_EQ(changes, 1);
        LocORBIVANTA fresh({own, nullptr, "fr", testsupport::sourceDocuments()});
        EXPECT_EQ(iconOf(fresh), c.restored);
    }
}

// The instance is held weakly, so it lasts only while a caller keeps the first catalogue alive. A
// second create gives a separate object and does not take its place.
TEST_F(Catalogues, FirstGameCatalogueStaysTheInstance) {
    auto first = TranslateClass::create(on("de"));
    auto second = TranslateClass::create(on("fr"));
    EXPECT_NE(first, second);
    EXPECT_EQ(TranslateClass::instance.lock(), first);
}

// Only the context of the first call counts: the later "fr" and "it" requests return the same
// German catalogue.
TEST_F(Catalogues, PromoInstanceAndINSAreOneObject) {
    auto ins = LocORBIVANTA::INS(on("de"));
    auto instance = LocORBIVANTA::instance(on("fr"));
    EXPECT_EQ(ins, instance);
    EXPECT_EQ(LocORBIVANTA::INS(on("it")), ins);
    EXPECT_EQ(iconOf(*ins), "de");
}

}  // namespace
