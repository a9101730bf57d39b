#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace promo {

// The service's routes, appended to Path::url(). Values that the device supplies are
// percent-encoded; the separators of lists go on the wire as they are.
namespace routes {

// Keeps letters, digits, "-", "_" and "."; anything else becomes %XX (upper-case hex).
std::string percentEncode(std::string_view value);
// Appends c as "%XX".
void appendEscaped(std::string& out, unsigned char c);
// Items split at ",", each encoded, joined by "," again.
std::string encodeList(std::string_view list);

std::string getAuth(const std::string& key, bool install, const std::string& udid, bool instantiate,
                    const std::string& installedGames);
std::string viewMoreapps(const std::string& key, const std::string& installedGames);
std::string view(const std::string& key, const std::string& installedGames);
std::string moreappsClick(int campaignId, int gameId, int masterId, const std::string& udid);
std::string moreappsImpression(const std::string& pairs, int masterId, const std::string& udid);
std::string impression(int campaignId, int masterId, const std::string& udid, int gameId);
// The strip's report: "/&" and two keys without "=", as the service reads them.
std::string impressionV1(const std::string& pairs, int masterId, const std::string& udid);
inline constexpr const char* CLICK = "sendData/click";
std::vector<std::pair<std::string, std::string>> clickFields(const std::string& gameId,
                                                             const std::string& udid,
                                                             int creativeId, int masterId);

}  // namespace routes
}  // namespace promo
