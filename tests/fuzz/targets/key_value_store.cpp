// A store file as another copy of the app, a crash or a hostile app may have left it.
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "runtime/storage/AtomicFile.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/storage/StoragePaths.h"
#include "runtime/util/JsonDepth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rt::StoragePaths paths(fuzz::scratch() / "kv", rt::StoragePaths::Access::Exclusive);
    const auto file = paths.root(rt::StoragePaths::Dir::App) / "stores" / "fuzz.json";
    fuzz::writeFile(file, fuzz::text(data, size));

    // Nested too deep: refused, unchanged, never overwritten.
    if (rt::jsonNesting(fuzz::text(data, size)) > rt::kMaxJsonDepth) {
        auto store = rt::KeyValueStore::open(paths, "fuzz");
        FUZZ_CHECK(!store->get("a"));
        store->set("fuzz.added", "value");
        FUZZ_CHECK(!store->flush());
        FUZZ_CHECK(rt::AtomicFile::read(file) == std::string(fuzz::text(data, size)));
        return 0;
    }
    // What the file holds as a store sees it: its string entries.
    std::map<std::string, std::string> strings;
    const auto doc = nlohmann::json::parse(fuzz::text(data, size), nullptr, false);
    if (doc.is_object())
        for (const auto& [k, v] : doc.items())
            if (v.is_string()) strings[k] = v.get<std::string>();

    {
        auto store = rt::KeyValueStore::open(paths, "fuzz");
        for (const auto& [k, v] : strings) FUZZ_CHECK(store->get(k) == v);
        store->set("fuzz.added", "value");
        FUZZ_CHECK(store->flush());
    }
    // The rewritten file keeps every entry and adds the new one.
    auto again = rt::KeyValueStore::open(paths, "fuzz");
    for (const auto& [k, v] : strings)
        if (k != "fuzz.added") FUZZ_CHECK(again->get(k) == v);
    FUZZ_CHECK(again->get("fuzz.added") == "value");
    if (doc.is_object()) {
        const auto written = nlohmann::json::parse(std::ifstream(file), nullptr, false);
        FUZZ_CHECK(written.is_object());
        for (const auto& [k, v] : doc.items())
            if (k != "fuzz.added") FUZZ_CHECK(written.contains(k) && written[k] == v);
    }
    return 0;
}
