#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace promo {

// What the client takes from the service's answers. Everything is checked for presence
// and type here; readers throw std::invalid_argument on a wrong shape, and entries with
// unusable ids or texts are left out.
struct BannerEntry {
    std::string game_id, campaign_id;  // decimal text of the parsed ids
    int gameId = 0, campaignId = 0;
    std::string icon, market_url, name;
};

struct BannerSet {
    int total = 0;
    std::vector<BannerEntry> games;  // every usable entry; the carousel cycles through all
    std::size_t withThumbs = 0;      // the first ones, those among the first `total` entries
};

struct MoreAppsEntry {
    int campaign_id = 0, id_game = 0;
    std::string title, icon_url, icon_last_update, market_url;
    int priority = 0, featured = 0;
    bool icon_loaded = false;
};

struct MoreAppsList {
    int total = 0;
    std::vector<MoreAppsEntry> games;  // at most `total` entries
    // campaign_id + "_" + id_game of every usable entry of the array, whatever `total` says.
    std::vector<std::string> keys;
};

namespace answers {

// Names and titles are laid out in small boxes: longer ones are cut (rt::boundOutsideText).
inline constexpr std::size_t kMaxNameCharacters = 120;

// The parsed text, or nullopt when it is no JSON at all or nests too deep (logged as `what`).
std::optional<nlohmann::json> parse(const std::string& text,
                                    std::string_view what = "[orbivanta] answer");
// An int, or a text of decimal digits within int range.
std::optional<int> asInt(const nlohmann::json& v);

BannerSet bannerSet(const nlohmann::json& j);
// An answer's text as an error message carries it: at most 300 bytes, one line.
std::string quoted(const std::string& body);
MoreAppsList moreApps(const nlohmann::json& j);
// A version text such as "1700000012", also when sent as a number.
std::optional<std::string> versionText(const nlohmann::json& v);

}  // namespace answers
}  // namespace promo
