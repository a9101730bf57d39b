#include "runtime/storage/KeyValueStore.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

#include "runtime/storage/AtomicFile.h"
#include "runtime/util/DebugLog.h"

namespace rt {
namespace {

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
    try {
        (void)nlohmann::json(text).dump();
    } catch (const nlohmann::json::type_error&) {
        throw std::invalid_argument("store keys and values must be UTF-8");
    }
}

std::optional<std::map<std::string, std::string>> parse(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) return std::nullopt;
        values.emplace(key, value.get<std::string>());
    }
    return values;
}

}  // namespace

void KeyValueStore::checkName(const std::string& name) {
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
    std::lock_guard lock(r.mutex);
    std::erase_if(r.stores, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<KeyValueStore>& slot = r.stores[file.string()];
    if (auto existing = slot.lock()) return existing;
    auto store = std::make_shared<KeyValueStore>(Token{}, name, file);
    slot = store;
    return store;
}

KeyValueStore::KeyValueStore(Token, std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)) {}

void KeyValueStore::loadOnce() {
    if (loaded_) return;
    loaded_ = true;
    const std::optional<std::string> text = AtomicFile::read(file_);
    if (!text) return;
    if (auto values = parse(*text)) {
        values_ = std::move(*values);
        return;
    }
    trace("KeyValueStore: '" + name_ + "' is unreadable, starting empty");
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
    values_[key] = value;
    dirty_ = true;
}

void KeyValueStore::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    loadOnce();
    if (values_.erase(key) > 0) dirty_ = true;
}

void KeyValueStore::clear() {
    std::lock_guard lock(mutex_);
    loadOnce();
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool KeyValueStore::flush() {
    std::lock_guard lock(mutex_);
    loadOnce();
    if (!dirty_) return true;
    const nlohmann::json doc(values_);
    if (!AtomicFile::write(file_, doc.dump())) return false;
    dirty_ = false;
    return true;
}

}  // namespace rt
