/*
 * Keeps maps of strings in memory, each read from its JSON file on first use and written back by
 * flush(). open() finds or builds the one instance for a file through a process-wide registry. The
 * calls that read or change entries take the store's mutex and then run loadOnce(). Strings and
 * other JSON values are held apart, and flush() joins them again when the dirty flag shows a
 * change.
 */
#include "runtime/storage/KeyValueStore.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

#include "runtime/storage/AtomicFile.h"
#include "runtime/util/DebugLog.h"
#include "runtime/util/JsonDepth.h"

namespace rt {
namespace {

// Weak pointers let a store die with its last holder; the registry's mutex guards only this map,
// not the stores' contents.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, std::weak_ptr<KeyValueStore>> stores;
};

Registry& registry() {
    static Registry r;
    return r;
}

// The file is written as JSON, which cannot hold bytes that are not UTF-8; refusing them
// here keeps flush() from failing later, far from the caller that caused it.
void checkUtf8(const std::string& text) {
    // With its default settings dump() throws type_error on invalid UTF-8, such as a lone 0xFF
    // byte.
    try {
        (void)nlohmann::json(text).dump();
    } catch (const nlohmann::json::type_error&) {
        throw std::invalid_argument("store keys and values must be UTF-8");
    }
}

}  // namespace

void KeyValueStore::checkName(const std::string& name) {
    // The explicit length 3 brings the NUL into the set, where a plain C string would end before
    // it. Two dots are refused anywhere, so "a..b" fails as well.
    if (name.empty() || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
        name.find("..") != std::string::npos)
        throw std::invalid_argument("bad store name");
}

std::shared_ptr<KeyValueStore> KeyValueStore::open(const StoragePaths& paths,
                                                   const std::string& name) {
    checkName(name);
    const std::filesystem::path folder = paths.root(StoragePaths::Dir::App) / "stores";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = std::filesystem::absolute(folder / (name + ".json"));

    Registry& r = registry();
    // Held from lookup to insertion, so two threads opening one name cannot each build a store for
    // the same file.
    std::lock_guard lock(r.mutex);
    std::erase_if(r.stores, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<KeyValueStore>& slot = r.stores[file.string()];
    if (auto existing = slot.lock()) return existing;
    // The constructor is public for make_shared, but the private Token keeps outside code from
    // naming the argument it needs.
    auto store = std::make_shared<KeyValueStore>(Token{}, name, file, paths.access());
    slot = store;
    return store;
}

KeyValueStore::KeyValueStore(Token, std::string name, std::filesystem::path file,
                             StoragePaths::Access access)
    : name_(std::move(name)), file_(std::move(file)), access_(access) {}

void KeyValueStore::loadOnce() {
    if (loaded_) return;
    // Set before the read, so a load that fails is not tried again for this instance.
    loaded_ = true;
    // Only under the folder's lock: otherwise a temporary found here might belong to another
    // process still writing it.
    if (access_ == StoragePaths::Access::Exclusive) AtomicFile::removeStaleTemps(file_);
    AtomicFile::ReadResult read = AtomicFile::readRegular(file_, kMaxFileBytes);
    if (read.status == AtomicFile::ReadStatus::Missing) return;
    if (read.status != AtomicFile::ReadStatus::Ok) {
        unreadable_ = true;
        trace("KeyValueStore: '" + name_ + "' cannot be read (" + read.error + ": " +
              file_.string() + "); it is kept as it is and changes are not saved");
        return;
    }
    // Kept as it is: a document this deep would overflow the stack when written back.
    if (jsonTooDeep(read.bytes, "KeyValueStore: '" + name_ + "' (" + file_.string() + ")")) {
        unreadable_ = true;
        return;
    }
    // The false makes a syntax error return a discarded value instead of throwing; that value
    // fails is_object() just as an array or a number does.
    nlohmann::json doc = nlohmann::json::parse(read.bytes, nullptr, false);
    if (!doc.is_object()) {
        trace("KeyValueStore: '" + name_ + "' is unreadable, starting empty");
        return;
    }
    // For {"a":"1","b":2}, "a" goes to values_ and "b" to others_, from where flush() writes it
    // back unchanged.
    for (auto& [key, value] : doc.items()) {
        if (value.is_string())
            values_.emplace(key, value.get<std::string>());
        else
            others_[key] = std::move(value);
    }
}

std::optional<std::string> KeyValueStore::get(const std::string& key) {
    std::lock_guard lock(mutex_);
    loadOnce();
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void KeyValueStore::set(const std::string& key, const std::string& value) {
    checkUtf8(key);
    checkUtf8(value);
    std::lock_guard lock(mutex_);
    loadOnce();
    // A key lives in only one of the two maps, so setting "b" to "2" over a stored number 2 drops
    // the number and counts as a change.
    if (others_.erase(key) > 0) dirty_ = true;
    auto [it, added] = values_.try_emplace(key, value);
    // Storing the value already there leaves the store clean, which spares a file write.
    if (!added && it->second == value) return;
    it->second = value;
    dirty_ = true;
}

void KeyValueStore::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    loadOnce();
    // The sum makes both erases run, where || could skip the second.
    if (values_.erase(key) + others_.erase(key) > 0) dirty_ = true;
}

void KeyValueStore::clear() {
    std::lock_guard lock(mutex_);
    loadOnce();
    if (!values_.empty() || !others_.empty()) dirty_ = true;
    values_.clear();
    others_ = nlohmann::json::object();
}

bool KeyValueStore::flush() {
    std::lock_guard lock(mutex_);
    loadOnce();
    // Comes before the refusals, so a store without changes reports success even when it could not
    // be saved.
    if (!dirty_) return true;
    const char* refusal = unreadable_ ? "its file could not be read"
                          : access_ == StoragePaths::Access::ReadOnly
                              ? "another copy of the app holds the data folder"
                              : nullptr;
    if (refusal) {
        if (!refusalLogged_) trace("KeyValueStore: '" + name_ + "' not saved: " + refusal);
        // Logged once per instance; dirty_ stays set, so later flushes keep returning false.
        refusalLogged_ = true;
        return false;
    }
    nlohmann::json doc = others_;
    for (const auto& [key, value] : values_) doc[key] = value;
    // A failed write also leaves dirty_ set, and the next flush tries again.
    if (!AtomicFile::write(file_, doc.dump())) return false;
    dirty_ = false;
    return true;
}

}  // namespace rt
