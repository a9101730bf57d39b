/*
 * Converts a more-games entry between the service's form, the object in use and the cached JSON,
 * and handles its key and version text. Reading back from the cache goes through the same moreApps
 * checks as a live answer, so toJson has to keep the field names that reader looks for.
 */
#include "promo/GameInfo.h"

#include <charconv>

#include "promo/Answers.h"

namespace promo {
namespace {
int digitAt(const std::string& s, std::size_t i) {
    return i < s.size() && s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0;
}

// Digits only, up to the largest int: the range the answer readers take ids in.
std::optional<int> nonNegative(const std::string& s) {
    int v = 0;
    if (s.empty()) return std::nullopt;
    // This check comes first because from_chars would accept a minus sign; the check after it
    // catches overflow, such as "2147483648".
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (err != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}
}  // namespace

GameInfo GameInfo::fromEntry(const MoreAppsEntry& e) {
    GameInfo g;
    g.campaign_id = e.campaign_id;
    g.id_game = e.id_game;
    g.title = e.title;
    g.icon_url = e.icon_url;
    g.icon_last_update = e.icon_last_update;
    g.market_url = e.market_url;
    g.priority = e.priority;
    g.featured = e.featured;
    g.icon_loaded = e.icon_loaded;
    return g;
}

std::optional<GameInfo> GameInfo::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    nlohmann::json entry = j;
    // The cache may come from another game of the maker: read it as the service's entry.
    MoreAppsList list;
    try {
        // The entry is wrapped as an answer with a single game. If its ids or texts are unusable,
        // moreApps skips it and the list comes back empty.
        list = answers::moreApps({{"total", 1}, {"games", nlohmann::json::array({entry})}});
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (list.games.empty()) return std::nullopt;
    return fromEntry(list.games.front());
}

nlohmann::json GameInfo::toJson() const {
    // The picture is not part of the entry. The try count and timer are written but not read back,
    // so a reloaded entry starts with both at 0.
    return {{"icon_bmp", nullptr},
            {"icon_loaded", icon_loaded},
            {"icon_load_try", icon_load_try},
            {"icon_load_timer", icon_load_timer},
            {"campaign_id", campaign_id},
            {"id_game", id_game},
            {"title", title},
            {"icon_url", icon_url},
            {"icon_last_update", icon_last_update},
            {"market_url", market_url},
            {"featured", featured},
            {"priority", priority}};
}

std::optional<std::pair<int, int>> GameInfo::parseKey(const std::string& key) {
    const auto sep = key.find('_');
    if (sep == std::string::npos) return std::nullopt;
    // The first underscore splits the key, so "7_3_1" fails on its second half. "007_3" gives 7
    // and 3, which keyOf writes as "7_3".
    const auto a = nonNegative(key.substr(0, sep)), b = nonNegative(key.substr(sep + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

bool GameInfo::isNewVersion(const std::string& newValue, const std::string& oldValue) {
    for (std::size_t i = 0; i < newValue.size(); ++i) {
        const int n = digitAt(newValue, i), o = digitAt(oldValue, i);
        // The first differing digit from the left decides: "1700000012" is newer than "1700000009"
        // because 1 beats 0 in the ninth place. Equal texts are not new.
        if (n != o) return n > o;
    }
    return false;
}

}  // namespace promo
