/*
 * Passes web and store addresses on to launch and refuses the rest, asking first when a check is
 * set. With a check, open hands itself to leaveApp as an action; once the question lets it
 * through, open runs again with passed_ raised, and that second pass records and launches the
 * link.
 */
#include "runtime/app/LinkOpener.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>

#include "runtime/util/DebugLog.h"

namespace rt {

namespace {
// Schemes compare without case, as URLs have them.
bool startsWithScheme(const std::string& url, const char* scheme) {
    const std::size_t n = std::strlen(scheme);
    return url.size() >= n && std::equal(scheme, scheme + n, url.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

bool hasScheme(const std::string& url, std::initializer_list<const char*> schemes) {
    // The scheme alone names nothing to open.
    return std::any_of(schemes.begin(), schemes.end(), [&](const char* s) {
        return startsWithScheme(url, s) && url.size() > std::strlen(s);
    });
}
}  // namespace

bool LinkOpener::isWeb(const std::string& url) {
    return hasScheme(url, {"http://", "https://"});
}

bool LinkOpener::allowed(const std::string& url) {
    const bool known = hasScheme(
        url, {"http://", "https://", "market://", "itms-apps://", "samsungapps://", "amzn://"});
    // Taking bytes as unsigned keeps UTF-8 bytes such as 0xC3 from turning negative and counting
    // as control characters.
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    return known && clean;
}

bool LinkOpener::open(const std::string& url) {
    if (!allowed(url)) {
        trace("link refused: not a web or store address");
        return false;
    }
    if (check_.ask && !passed_) {
        leaveApp([this, url] { open(url); });
        // True here means the question was put, not that the link was launched.
        return true;
    }
    opened_.push_back(url);
    return launch(url);
}

void LinkOpener::leaveApp(std::function<void()> action) {
    if (!check_.ask || passed_) {
        action();
        return;
    }
    // The callback holds a plain pointer to this opener, which must therefore outlive a pending
    // question.
    check_.ask([this, action = std::move(action)] {
        // Links the action opens go straight out, also when it throws.
        struct Passing {
            bool& flag;
            ~Passing() { flag = false; }
        } passing{passed_};
        passed_ = true;
        action();
    });
}

}  // namespace rt
