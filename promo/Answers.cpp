/*
 * Turns the service's JSON answers into plain structs. Text goes through parse first, and the
 * resulting value then goes to bannerSet or moreApps. Both get the array and `total` from gamesOf,
 * which throws on a wrong overall shape, while a single unusable entry is merely skipped. They
 * differ in what `total` limits: the thumbnails in one, the games kept in the other.
 */
#include "promo/Answers.h"

#include <charconv>
#include <stdexcept>

#include "runtime/text/OutsideText.h"
#include "runtime/util/JsonDepth.h"

namespace promo::answers {
namespace {

using nlohmann::json;

// A missing key yields a shared null value, which fails every type check below, so absent and
// wrongly typed fields take the same path.
const json& field(const json& obj, const char* key) {
    static const json none;
    auto it = obj.find(key);
    return it == obj.end() ? none : *it;
}

std::optional<std::string> text(const json& obj, const char* key) {
    const json& v = field(obj, key);
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

// The entries that `total` allows, never more than the array holds.
const json& gamesOf(const json& j, int& total) {
    if (!j.is_object()) throw std::invalid_argument("not an object");
    const json& games = field(j, "games");
    if (!games.is_array()) throw std::invalid_argument("no games array");
    const auto t = asInt(field(j, "total"));
    if (!t) throw std::invalid_argument("no total");
    total = *t;
    return games;
}

std::size_t usable(int total, const json& games) {
    // The sign is tested before the cast: -1 as a size_t would be huge and let the whole array
    // through.
    return total <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(total), games.size());
}

}  // namespace

std::optional<json> parse(const std::string& t, std::string_view what) {
    // Depth is judged on the raw text, so a text nested too deep never reaches the parser.
    if (rt::jsonTooDeep(t, what)) return std::nullopt;
    json j = json::parse(t, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::optional<int> asInt(const json& v) {
    if (v.is_number_integer()) {
        const auto wide = v.get<long long>();
        if (wide < INT32_MIN || wide > INT32_MAX) return std::nullopt;
        return static_cast<int>(wide);
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        int out = 0;
        const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole text must be the number: "12" gives 12, while "12a", " 12" and "2147483648"
        // give nullopt. A leading minus is accepted, so callers that need ids from 0 up check that
        // themselves.
        if (s.empty() || err != std::errc() || end != s.data() + s.size()) return std::nullopt;
        return out;
    }
    return std::nullopt;
}

std::optional<std::string> versionText(const json& v) {
    if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
    // Parsed non-negative numbers are stored as unsigned and are handled above; this serves a
    // value built in code from a signed int.
    if (v.is_number_integer() && v.get<long long>() >= 0) return std::to_string(v.get<long long>());
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() > 64) return std::nullopt;
    // The unsigned type keeps UTF-8 bytes from 0x80 up from counting as negative and being refused
    // as control characters.
    for (unsigned char c : s)
        if (c < 0x20) return std::nullopt;
    return s;
}

BannerSet bannerSet(const json& j) {
    BannerSet set;
    const json& games = gamesOf(j, set.total);
    const std::size_t thumbs = usable(set.total, games);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const json& e = games[i];
        if (!e.is_object()) continue;
        const auto gid = asInt(field(e, "game_id")), cid = asInt(field(e, "campaign_id"));
        auto icon = text(e, "icon"), market = text(e, "market_url"), name = text(e, "name");
        if (!gid || !cid || !icon || !market || !name) continue;
        set.games.push_back({std::to_string(*gid), std::to_string(*cid), *gid, *cid,
                             std::move(*icon), std::move(*market),
                             rt::boundOutsideText(*name, kMaxNameCharacters)});
        // i counts array positions, skipped entries included. With total 3 and five entries of
        // which the second is unusable, games ends with 4 and withThumbs with 2.
        if (i < thumbs) set.withThumbs = set.games.size();
    }
    return set;
}

std::string quoted(const std::string& body) {
    constexpr std::size_t kMax = 300;
    std::string s = body.substr(0, kMax);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    // The dots come on top of the 300 bytes kept.
    return body.size() > kMax ? s + "..." : s;
}

MoreAppsList moreApps(const json& j) {
    MoreAppsList list;
    const json& games = gamesOf(j, list.total);
    const std::size_t used = usable(list.total, games);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const json& e = games[i];
        if (!e.is_object()) continue;
        MoreAppsEntry m;
        const auto cid = asInt(field(e, "campaign_id")), gid = asInt(field(e, "id_game"));
        auto title = text(e, "title"), icon = text(e, "icon_url"), market = text(e, "market_url");
        auto update = versionText(field(e, "icon_last_update"));
        // Negative ids are refused because they become part of the key, and GameInfo::parseKey
        // reads only digits.
        if (!cid || !gid || *cid < 0 || *gid < 0 || !title || !icon || !market || !update) continue;
        m.campaign_id = *cid, m.id_game = *gid;
        m.title = rt::boundOutsideText(*title, kMaxNameCharacters), m.icon_url = std::move(*icon);
        m.market_url = std::move(*market), m.icon_last_update = std::move(*update);
        m.priority = asInt(field(e, "priority")).value_or(0);
        m.featured = asInt(field(e, "featured")).value_or(0);
        // Only a JSON true counts; 1 or "true" leaves the flag false.
        m.icon_loaded = field(e, "icon_loaded") == json(true);
        list.keys.push_back(std::to_string(m.campaign_id) + "_" + std::to_string(m.id_game));
        // The key is listed even when the entry is not: total 2 with five usable entries gives 2
        // games and 5 keys.
        if (i < used) list.games.push_back(std::move(m));
    }
    return list;
}

}  // namespace promo::answers
