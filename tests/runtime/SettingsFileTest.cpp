// A settings file that is wrong says which file and where.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "runtime/app/Settings.h"
#include "runtime/util/DebugLog.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

TEST(SettingsFile, BadFilesAreRefusedNamingTheFileAndThePosition) {
    const testsupport::TempDir tmp("settings");
    const fs::path& dir = tmp.path();
    // The returned writer keeps its own copy of the bytes, because the argument is a temporary
    // that is gone by the time `make` runs in the loop below.
    const auto text = [&](const std::string& bytes) {
        return [&dir, bytes](const fs::path& p) { std::ofstream(p) << bytes; };
    };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    } cases[] = {
        {"syntax.json", text("{\n  \"adUnit\": \"x\",\n  oops\n}"), "line 3, column 3"},
        {"list.json", text("[1, 2]"), "must be a JSON object"},
        {"empty.json", text(""), "line 1, column 1"},
        {"missing.json", [](const fs::path&) {}, "no such file"},
        {"folder.json", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
        {"fifo.json", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"huge.json",
         [](const fs::path& p) {
             // Two bytes of valid JSON, then grown to 1,048,577 bytes, one more than 1 MiB, so the
             // message has to be about the size.
             std::ofstream(p) << "{}";
             fs::resize_file(p, (1u << 20) + 1);
         },
         "at most"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / c.name;
        c.make(file);
        try {
            rt::Settings::load({}, file);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            // nlohmann::json starts its own messages with this tag; the message that reaches the
            // user must not carry it over.
            EXPECT_EQ(what.find("json.exception"), std::string::npos) << what;
        }
    }
    std::ofstream(dir / "good.json") << R"({"adUnit": "override", "flag": true})";
    const rt::Settings s = rt::Settings::load({}, dir / "good.json");
    EXPECT_EQ(s.get("adUnit"), "override");
    EXPECT_TRUE(s.getBool("flag"));
    fs::remove_all(dir);
}

// A merge patch recurses once per level: a file nested too deep is no settings file.
TEST(SettingsFile, ASettingsFileNestedTooDeepLeavesTheDefaults) {
    const testsupport::TempDir tmp("settings-deep");
    const fs::path defaults = tmp.path() / "defaults.json", file = tmp.path() / "over.json";
    std::ofstream(defaults) << R"({"adUnit": "default", "keep": "yes"})";
    const auto nested = [](std::size_t levels) {
        return std::string(levels, '[') + std::string(levels, ']');
    };
    // The patch sits inside the file's own object, which is a level too: 63 arrays make 64 levels
    // and pass, 64 make 65 and do not. The 70 braces are not valid JSON, since an object needs
    // keys, yet the log must still name the depth.
    const struct {
        const char* what;
        std::string patch;
        bool applied;
    } cases[] = {
        {"at the limit", nested(63), true},
        {"one level more", nested(64), false},
        {"400 000 levels of arrays", nested(400'000), false},
        {"deep objects", std::string(70, '{') + std::string(70, '}'), false},
        {"brackets in a text", "\"" + std::string(1000, '{') + "\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::DebugLog::clear();
        std::ofstream(file, std::ios::trunc) << R"({"adUnit": "override", "x": )" << c.patch << "}";
        const rt::Settings s = rt::Settings::load(defaults, file);
        // A file nested too deep is dropped as a whole and `load` does not throw: even its shallow
        // `adUnit` must not show.
        EXPECT_EQ(s.get("adUnit"), c.applied ? "override" : "default");
        EXPECT_EQ(s.get("keep"), "yes");
        bool said = false;
        for (const auto& l : rt::DebugLog::lines())
            said |= l.find(file.string()) != std::string::npos &&
                    l.find("nested deeper than 64 levels") != std::string::npos;
        // Compared for both outcomes, so an accepted file that logs the depth message fails too.
        EXPECT_EQ(said, !c.applied);
    }
}

}  // namespace
