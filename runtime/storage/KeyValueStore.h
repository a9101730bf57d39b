#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "runtime/storage/StoragePaths.h"

namespace rt {

// A named, persistent map of strings kept in the app folder as stores/<name>.json.
// Changes live in memory until flush() writes the whole store atomically, and only when
// something changed. A file that is not a store's JSON counts as an empty store; entries
// of other types are kept as they are. A file that cannot be read at all (not a regular
// file, not permitted, over the cap, nested beyond kMaxJsonDepth) is logged and never
// overwritten.
class KeyValueStore {
  public:
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // The same store file always gives the same instance while any holder keeps it.
    // Throws std::invalid_argument for a name that is empty or could leave the folder.
    static std::shared_ptr<KeyValueStore> open(const StoragePaths& paths, const std::string& name);

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }

    std::optional<std::string> get(const std::string& key);
    // Throws std::invalid_argument unless key and value are valid UTF-8.
    void set(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    void clear();
    // False when nothing could be written: a failed write, a file that could not be read,
    // or a data folder that another process holds.
    bool flush();

  private:
    struct Token {};

  public:
    KeyValueStore(Token, std::string name, std::filesystem::path file, StoragePaths::Access access);

  private:
    static void checkName(const std::string& name);
    void loadOnce();

    std::string name_;
    std::filesystem::path file_;
    std::mutex mutex_;
    StoragePaths::Access access_;
    std::map<std::string, std::string> values_;
    nlohmann::json others_ = nlohmann::json::object();  // entries that are not strings
    bool loaded_ = false;
    bool dirty_ = false;
    bool unreadable_ = false;
    bool refusalLogged_ = false;
};

}  // namespace rt
