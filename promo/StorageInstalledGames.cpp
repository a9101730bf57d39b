/*
 * Keeps a list of keys that several programs share through files in up to three folders and a
 * key-value store. The constructor does all the work: it probes for shared access, merges what the
 * places hold, then adds its own key and writes the list back if the key was absent. The probe has
 * to come first, because load and save both consult its result to decide which folders to touch.
 */
#include "promo/StorageInstalledGames.h"

#include <algorithm>

#include "promo/utils/SharedFolder.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/storage/StoragePaths.h"
#include "runtime/util/DebugLog.h"

namespace promo {
namespace {

using Dir = rt::StoragePaths::Dir;
constexpr const char* kEntry = "list";

std::filesystem::path registryFile(const rt::StoragePaths& paths, Dir dir) {
    return paths.resolve(dir, std::filesystem::path(StorageInstalledGames::DIRECTORY) /
                                  StorageInstalledGames::FILE_NAME);
}

}  // namespace

StorageInstalledGames::StorageInstalledGames(const rt::StoragePaths& paths, const std::string& key)
    : paths_(paths) {
    probe();
    load();
    // A key found in one of the places read ends construction here, with nothing written.
    if (std::find(_istalledGames.begin(), _istalledGames.end(), key) != _istalledGames.end())
        return;
    _istalledGames.push_back(key);
    save();
}

void StorageInstalledGames::probe() {
    _externalWrite = sharedFolderWritable(paths_, DIRECTORY, PROBE);
}

void StorageInstalledGames::take(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Walks backwards and skips items under three characters or already listed. With an empty
    // list, "abc,de,fgh" yields fgh, then abc.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->size() >= 3 &&
            std::find(_istalledGames.begin(), _istalledGames.end(), *it) == _istalledGames.end())
            _istalledGames.push_back(*it);
}

void StorageInstalledGames::load() {
    _istalledGames.clear();
    for (Dir d : {Dir::App, Dir::Documents, Dir::Home}) {
        if (d != Dir::App && !_externalWrite) continue;
        // Each place has its own try, so one unreadable folder doesn't hide the keys in the
        // others.
        try {
            if (auto text = shared::readText(paths_.root(d), registryFile(paths_, d))) take(*text);
        } catch (const std::exception&) {
        }
    }
    // The store is read whatever the probe found, and last, so keys known only to it end up behind
    // those from the files.
    try {
        if (auto text = rt::KeyValueStore::open(paths_, DIRECTORY)->get(kEntry)) take(*text);
    } catch (const std::exception&) {
    }
}

void StorageInstalledGames::save() {
    // Joined once, so every place is offered the same text.
    const std::string text = istalledGames();
    for (Dir d : {Dir::App, Dir::Documents, Dir::Home}) {
        if (d != Dir::App && !_externalWrite) continue;
        try {
            const auto file = registryFile(paths_, d);
            // Too long a list is refused whole, and the old file stays.
            if (!shared::writeText(paths_.root(d), file, text))
                rt::trace("[orbivanta] registry not written: " + file.string());
        } catch (const std::exception& e) {
            rt::trace(std::string("[orbivanta] registry not written: ") + e.what());
        }
    }
    try {
        auto store = rt::KeyValueStore::open(paths_, DIRECTORY);
        store->set(kEntry, text);
        store->flush();
    } catch (const std::exception&) {
    }
}

// Keys are joined by bare commas, the separator take splits at, so a key must not contain one.
std::string StorageInstalledGames::istalledGames() const {
    std::string out;
    for (const auto& k : _istalledGames) {
        if (!out.empty()) out += ',';
        out += k;
    }
    return out;
}

}  // namespace promo
