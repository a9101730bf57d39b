#pragma once
#include <optional>
#include <string>

namespace rt {
class StoragePaths;
}

namespace promo {

// The client's persistent key-value store "OrbiVanta_data".
class Data {
  public:
    static constexpr const char* STORE = "OrbiVanta_data";

    static void configure(const rt::StoragePaths* paths) { paths_ = paths; }
    // Sets the entry and flushes; a failed flush is ignored.
    static void save(const std::string& key, const std::string& value);
    static std::optional<std::string> load(const std::string& key);
    static void clear();

  private:
    static inline const rt::StoragePaths* paths_ = nullptr;
};

}  // namespace promo
