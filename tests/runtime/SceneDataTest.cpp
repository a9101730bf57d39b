// Scene data that is wrong in shape or in meaning is refused when it loads, with a message
// that says where.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/library/Library.h"
#include "runtime/render/Drawing.h"

namespace fs = std::filesystem;

namespace {

class SceneData : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep runs at the same time out of each other's folder;
        // clearing it first removes what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() /
              ("nest-scene-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "symbols");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a load reads it. Writing the same name again replaces the content.
    void write(const std::string& file, const std::string& json) {
        std::ofstream(dir / "symbols" / file) << json;
    }
    // The message loading gives, or "" when it loads.
    std::string loadError() {
        // A new library for each call, so symbols from an earlier load cannot affect the result.
        rt::Library lib(dir);
        try {
            lib.loadSymbols();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    fs::path dir;
};

TEST_F(SceneData, BadFieldsAreNamedWithTheirValues) {
    // Each text parses as JSON, so the refusal has to come from checking the fields. says is only
    // a part of the message: the symbol, the child counted from 1 with its name if it has one, the
    // field, and the value written as JSON. That is why 1e12, a floating number, is expected as
    // 1000000000000.0.
    const struct {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"TitlePanel":{"children":[{"rect":[0,0,1,1],"color":"#zz"}]}})",
         "symbol TitlePanel, child 1: field 'color' = \"#zz\""},
        {R"({"TitlePanel":{"children":[{"name":"t","text":{"size":"big"}}]}})",
         "child 1 't': field 'size' = \"big\": expected a whole number"},
        {R"({"P":{"children":[{"clip":"Q","x":"left"}]}})", "field 'x' = \"left\""},
        {R"({"P":{"children":[{"clip":"Q","frames":[5,2]}]}})", "field 'frames' = [5,2]"},
        {R"({"P":{"children":[{"clip":"Q","frames":1e12}]}})", "field 'frames' = 1000000000000.0"},
        {R"({"P":{"frames":-3}})", "symbol P: field 'frames' = -3"},
        {R"({"P":{"labels":{"go":"x"}}})", "field 'labels.go' = \"x\""},
        {R"({"P":{"children":[{"rect":[0,0,1]}]}})",
         "field 'rect' = [0,0,1]: expected a list of 4"},
        {R"({"P":{"children":[{"clip":"Q","keys":[{"x":3}]}]}})", "field 'f' is missing"},
        {R"({"P":{"children":[{"art":7}]}})", "field 'art' = 7: expected a text"},
        {R"({"P":{"children":{"clip":"Q"}}})", "symbol P: field 'children'"},
        {R"({"P":{"children":[{"clip":"Q","visible":"no"}]}})", "field 'visible' = \"no\""},
        {R"({"P":{"children":[{"text":{"align":"middle"}}]}})", "field 'align' = \"middle\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Every case reuses one file name, so the folder holds just the case under test.
        write("screens.json", c.json);
        // The load runs a second time only when the check fails, to print the message that did
        // come.
        EXPECT_NE(loadError().find(c.says), std::string::npos) << loadError();
    }
}

TEST_F(SceneData, SymbolsThatContainThemselvesOrNestTooDeepAreRefusedByName) {
    // Gives the body of a symbol whose single child is a clip of ref.
    const auto clipOf = [](const std::string& ref) {
        std::string out = R"({"children":[{"clip":")";
        out.append(ref).append(R"("}]})");
        return out;
    };
    // D0 holds D1 holds ... D65: one level past the limit.
    nlohmann::json deepJson;
    // The bound is inclusive: with a limit of 64 the last turn writes D64, which refers to D65.
    // D65 gets no entry of its own, so the chain is refused for its depth and not for a loop.
    for (int i = 0; i <= rt::Library::kMaxNesting; ++i) {
        std::string name = "D", next = "D";
        name += std::to_string(i), next += std::to_string(i + 1);
        deepJson[name] = nlohmann::json::parse(clipOf(next));
    }
    const std::string deep = deepJson.dump();
    const struct {
        std::string json;
        const char* says;
    } cases[] = {
        {R"({"Self":)" + clipOf("Self") + "}", "contain themselves: Self -> Self"},
        {R"({"A":)" + clipOf("B") + R"(,"B":)" + clipOf("C") + R"(,"C":)" + clipOf("A") + "}",
         "contain themselves: A -> B -> C -> A"},
        {deep, "nest deeper than 64: D0 -> D1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        write("screens.json", c.json);
        EXPECT_NE(loadError().find(c.says), std::string::npos) << loadError();
    }
    // The same symbol used twice, or a chain at the limit, is fine.
    write("screens.json", R"({"A":{"children":[{"clip":"B"},{"clip":"B"}]},"B":{}})");
    // A reaches B twice, but B never leads back to A. A check that took any second visit for a
    // loop would refuse this.
    EXPECT_EQ(loadError(), "");
}

TEST_F(SceneData, ACycleThroughTwoFilesIsFoundWhenTheSecondLoads) {
    // Neither file holds a loop by itself; it closes only when the symbols of both are known. The
    // expected chain starts at B, the symbol from b.json.
    write("a.json", R"({"A":{"children":[{"clip":"B"}]}})");
    write("b.json", R"({"B":{"children":[{"clip":"A"}]}})");
    EXPECT_NE(loadError().find("B -> A -> B"), std::string::npos) << loadError();
}

TEST_F(SceneData, AnAssetsFolderWithoutSceneDataIsAnError) {
    // SetUp has made the symbols folder but put nothing in it. The second check removes the whole
    // folder and expects the same message.
    EXPECT_NE(loadError().find("no scene data"), std::string::npos) << "empty symbols folder";
    fs::remove_all(dir);
    EXPECT_NE(loadError().find("no scene data"), std::string::npos) << "missing folder";
}

TEST_F(SceneData, ArtOnlyCodeMakesIsReadAheadAndMissingArtStillFailsWhereItIsAsked) {
    // Root uses shown itself and inner through Inner, while nothing in Root leads to Dialog or
    // Picker. No file is written for gone.
    write("a.json", R"({"Root":{"children":[{"art":"shown"},{"clip":"Inner"}]},
                        "Inner":{"children":[{"art":"inner"}]},
                        "Dialog":{"children":[{"art":"panel"},{"art":"shown"}]},
                        "Picker":{"children":[{"art":"flag"},{"art":"gone"}]}})");
    fs::create_directories(dir / "art");
    for (const char* id : {"shown", "inner", "panel", "flag"})
        std::ofstream(dir / "art" / (std::string(id) + ".svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='2' viewBox='0 0 4 2'/>";
    rt::Library lib(dir);
    lib.loadSymbols();
    // shown is left out although Dialog uses it, because Root needs it too. The names come sorted:
    // flag is before panel even though Dialog is written before Picker.
    const auto outside = lib.drawingsOutside("Root");
    EXPECT_EQ(outside, (std::vector<std::string>{"flag", "gone", "panel"}));
    // The list includes gone, so reading ahead must not throw for a missing file; the error is
    // kept for the call that asks for that drawing.
    lib.loadAhead(outside);
    // Whether the thread or the asker reads it, each is read once and kept.
    const auto flag = lib.drawing("flag");
    EXPECT_EQ(flag->bounds().w, 4);
    // Compares the handles and not the content, so a drawing built anew would fail here.
    EXPECT_EQ(lib.drawing("flag"), flag);
    EXPECT_EQ(lib.drawing("panel")->bounds().h, 2);
    EXPECT_THROW(lib.drawing("gone"), std::runtime_error);
}

}  // namespace
