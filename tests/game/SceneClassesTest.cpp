#include <gtest/gtest.h>

#include <fstream>

#include "localization/ShownTexts.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Symbol.h"
#include "runtime/display/TextField.h"
#include "runtime/library/Library.h"
#include "tests/game/GameHarness.h"

namespace fs = std::filesystem;

namespace {

// Every class that code is bound to is drawn in the scene data: a script for a class the
// scene does not have never runs.
TEST(SceneClasses, EveryClassWithCodeHasItsSymbol) {
    GameHarness g;
    const rt::Library& lib = g.app().platform().library;
    const auto bound = lib.boundClassNames();
    ASSERT_FALSE(bound.empty());
    for (const std::string& name : bound) EXPECT_TRUE(lib.symbol(name)) << name;
}

// A copy of a shipped symbol with one text field resized or renamed.
rt::Symbol withField(const rt::Library& lib, const std::string& symbol, const std::string& field,
                     const std::string& newName, double w, double h, int size) {
    rt::Symbol s = *lib.symbol(symbol);
    for (rt::Placement& p : s.placements)
        if (p.kind == rt::Placement::Kind::Text && p.name == field) {
            p.name = newName;
            p.text.width = w;
            p.text.height = h;
            p.text.format.size = size;
        }
    return s;
}

const loc::ShownText& find(const std::vector<loc::ShownText>& texts, const std::string& key) {
    for (const auto& t : texts)
        if (t.key == key) return t;
    throw std::runtime_error("no shown text " + key);
}

// The boxes the fitting tests and sheets use are the fields the game really shows: read
// from the symbols, so a resized field in the scene data changes them too.
TEST(SceneClasses, ShownTextBoxesAreTheSymbolsFields) {
    GameHarness g;
    g.toTitle();
    const rt::Library& shipped = g.app().platform().library;
    const auto texts = loc::shownTexts(shipped);
    for (const auto& [path, key] :
         {std::pair{"play_btn", "IDS_TR_PLAY"}, std::pair{"more_btn", "IDS_TR_MORE_GAMES"}}) {
        auto field = g.root().need<rt::Clip>(path)->need<rt::TextField>("txt");
        const loc::ShownText& t = find(texts, key);
        EXPECT_EQ(t.width, field->width()) << key;
        EXPECT_EQ(t.height, field->height()) << key;
    }
    for (const loc::ShownText& t : texts) {
        if (t.in != loc::ShownIn::Code) {
            EXPECT_GT(t.width * t.height * t.size, 0) << t.key;
        }
    }

    rt::Library lib(testsupport::sourceAssets());
    lib.loadSymbols();
    lib.addSymbol(withField(lib, "LoadingMc", "wait_txt", "wait_txt", 123, 45, 17));
    const auto resized = loc::shownTexts(lib);
    const loc::ShownText& wait = find(resized, "IDS_TR_PLEASE_WAIT");
    EXPECT_EQ(wait.width, 123);
    EXPECT_EQ(wait.height, 45);
    EXPECT_EQ(wait.size, 17);

    lib.addSymbol(withField(lib, "EL_75126_3102_13", "txt", "label", 280, 70, 46));
    EXPECT_THROW(loc::shownTexts(lib), std::runtime_error);
}

// A root of its own: the scene data, art and sounds of the source tree, and translation
// documents whose Play text differs.
fs::path assetRootWithOwnPlayText(const std::string& text) {
    const fs::path root =
        fs::temp_directory_path() / ("nestorine-assets-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "documents");
    for (const char* d : {"symbols", "art", "sounds"})
        fs::create_directory_symlink(testsupport::sourceAssets() / d, root / d);
    if (fs::exists(testsupport::sourceAssets() / "settings.json"))
        fs::create_symlink(testsupport::sourceAssets() / "settings.json", root / "settings.json");
    const std::string key = "IDS_TR_PLAY=";
    for (const auto& e : fs::directory_iterator(testsupport::sourceDocuments())) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ofstream out(root / "documents" / e.path().filename(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            const bool cr = !line.empty() && line.back() == '\r';
            if (line.starts_with(key)) line = key + text + (cr ? "\r" : "");
            out << line << '\n';
        }
    }
    return root;
}

TEST(AssetRoot, TranslationDocumentsComeFromTheGivenRoot) {
    const fs::path root = assetRootWithOwnPlayText("Go");
    {
        GameHarness g(game::defaultComponents(), "assetroot", {}, root);
        g.toTitle();
        g.run("expect root.play_btn.txt text GO");
    }
    fs::remove_all(root);
}

}  // namespace
