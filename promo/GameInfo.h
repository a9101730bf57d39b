#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace rt {
class Image;
}

namespace promo {

struct MoreAppsEntry;

// One game of the more-games list, as shown in a row and kept in the cache.
class GameInfo {
  public:
    std::shared_ptr<const rt::Image> icon_bmp;
    bool icon_loaded = false;
    int icon_load_try = 0;
    int icon_load_timer = 0;
    int campaign_id = 0;
    int id_game = 0;
    std::string title;
    std::string icon_url;
    std::string icon_last_update;
    std::string market_url;
    int featured = 0;
    int priority = 0;

    static GameInfo fromEntry(const MoreAppsEntry& e);
    // Nullopt unless the object carries usable ids and texts.
    static std::optional<GameInfo> fromJson(const nlohmann::json& j);
    nlohmann::json toJson() const;

    std::string key() const { return keyOf(campaign_id, id_game); }
    static std::string keyOf(int campaignId, int gameId) {
        return std::to_string(campaignId) + "_" + std::to_string(gameId);
    }
    // The two ids of a key written as digits "_" digits; nullopt for anything else.
    static std::optional<std::pair<int, int>> parseKey(const std::string& key);

    // Digit by digit over the new value; a missing or non-digit character counts as 0.
    static bool isNewVersion(const std::string& newValue, const std::string& oldValue);
};

}  // namespace promo
