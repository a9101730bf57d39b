/*
 * Builds the request text for the service: each route function returns one string of a route and
 * its parameters, and clickFields returns name and value pairs for a form. Text arguments go
 * through percentEncode, comma lists through encodeList, and integers are written as plain
 * decimals. Nothing is shared or kept between calls, so the functions can be called in any order.
 */
#include "promo/Routes.h"

namespace promo::routes {
namespace {
const char* flag(bool b) {
    return b ? "true" : "false";
}
}  // namespace

// The high four bits pick the first digit and the low four the second, so "/" (0x2F) gives "%2F".
// The unsigned type keeps both indexes within 0 to 15; a negative char would index before the
// table.
void appendEscaped(std::string& out, unsigned char c) {
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
}

// Works byte by byte, so a UTF-8 letter of two bytes becomes two escapes and a space becomes
// "%20". A comma is escaped too, which is why lists need encodeList.
std::string percentEncode(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (keep)
            out += static_cast<char>(c);
        else
            appendEscaped(out, c);
    }
    return out;
}

std::string encodeList(std::string_view list) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        // For the last item comma is npos, and the oversized count makes substr run to the end.
        // Empty items survive: "a b,,c" becomes "a%20b,,c".
        out += percentEncode(list.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        out += ',';
        start = comma + 1;
    }
    return out;
}

std::string getAuth(const std::string& key, bool install, const std::string& udid, bool instantiate,
                    const std::string& installedGames) {
    // The leading std::string is needed because two literals can't be joined with "+". Key "k1",
    // true, udid "u", false and games "a,b" give
    // "getAuth/index&key=k1&install=true&udid=u&instantiate=false&installed_games=a,b".
    return std::string("getAuth") + "/index&key=" + percentEncode(key) +
           "&install=" + flag(install) + "&udid=" + percentEncode(udid) +
           "&instantiate=" + flag(instantiate) + "&installed_games=" + encodeList(installedGames);
}

std::string viewMoreapps(const std::string& key, const std::string& installedGames) {
    return "campaign/viewMoreapps&key=" + percentEncode(key) +
           "&installed_games=" + encodeList(installedGames);
}

std::string view(const std::string& key, const std::string& installedGames) {
    return "campaign/view&key=" + percentEncode(key) +
           "&installed_games=" + encodeList(installedGames);
}

std::string moreappsClick(int campaignId, int gameId, int masterId, const std::string& udid) {
    return std::string("sendData/moreappsClick") + "&id_campaign=" + std::to_string(campaignId) +
           "&game_id=" + std::to_string(gameId) + "&master_id=" + std::to_string(masterId) +
           "&device_id=" + percentEncode(udid);
}

std::string moreappsImpression(const std::string& pairs, int masterId, const std::string& udid) {
    return std::string("sendData/moreappsImpression") + "&id_campaigns=" + encodeList(pairs) +
           "&master_id=" + std::to_string(masterId) + "&device_id=" + percentEncode(udid);
}

std::string impression(int campaignId, int masterId, const std::string& udid, int gameId) {
    return std::string("sendData/impression") + "&id_campaign=" + std::to_string(campaignId) +
           "&master_id=" + std::to_string(masterId) + "&device_id=" + percentEncode(udid) +
           "&game_id=" + std::to_string(gameId);
}

std::string impressionV1(const std::string& pairs, int masterId, const std::string& udid) {
    return std::string("sendData/impression") + "/&id_campaigns=" + encodeList(pairs) +
           "&master_id" + std::to_string(masterId) + "&device_id" + percentEncode(udid);
}

std::vector<std::pair<std::string, std::string>> clickFields(const std::string& gameId,
                                                             const std::string& udid,
                                                             int creativeId, int masterId) {
    // Values are passed on unencoded, unlike those in the route strings.
    return {{"id_game", gameId},
            {"device_id", udid},
            {"creative_id", std::to_string(creativeId)},
            {"master_id", std::to_string(masterId)}};
}

}  // namespace promo::routes
