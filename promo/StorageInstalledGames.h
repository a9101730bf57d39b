#pragma once
#include <string>
#include <vector>

namespace rt {
class StoragePaths;
}

namespace promo {

// The registry of the maker's games on this device: every game writes its own key into
// places the others can read (two of them shared), and reads back what they wrote.
class StorageInstalledGames {
  public:
    static constexpr const char* DIRECTORY = "orbivantainstalledList";
    static constexpr const char* FILE_NAME = "installedGames.str";
    static constexpr const char* PROBE = "support.tss";
    static constexpr int DIR_APP = 0, DIR_DOC = 1, DIR_USER = 2;

    StorageInstalledGames(const rt::StoragePaths& paths, const std::string& key);

    std::string istalledGames() const;
    const std::vector<std::string>& keys() const { return _istalledGames; }
    bool externalWrite() const { return _externalWrite; }

  private:
    void probe();
    void load();
    void take(const std::string& text);
    void save();

    const rt::StoragePaths& paths_;
    bool _externalWrite = false;
    std::vector<std::string> _istalledGames;
};

}  // namespace promo
