#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "runtime/storage/StoragePaths.h"

namespace rt {

// A named, persistent map of strings kept in the app folder as stores/<name>.json.
// Changes live in memory until flush() writes the whole store atomically. A file that
// cannot be read as a store counts as an empty store.
class KeyValueStore {
  public:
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
    bool flush();

  private:
    struct Token {};

  public:
    KeyValueStore(Token, std::string name, std::filesystem::path file);

  private:
    static void checkName(const std::string& name);
    void loadOnce();

    std::string name_;
    std::filesystem::path file_;
    std::mutex mutex_;
    std::map<std::string, std::string> values_;
    bool loaded_ = false;
    bool dirty_ = false;
};

}  // namespace rt
