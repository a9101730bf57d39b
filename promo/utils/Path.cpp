#include "promo/utils/Path.h"

#include <cctype>
#include <string_view>

#include "promo/Routes.h"

namespace promo {

std::string Path::normalizedHost(const std::string& host) {
    if (host.empty() || host.find("://") != std::string::npos) return "";
    // Read as unsigned, so bytes above 0x7f do not turn negative and fall under the control
    // character test.
    for (unsigned char c : host)
        if (c <= 0x20 || c == 0x7f || c == '@' || c == '\\' || c == '?' || c == '#') return "";
    if (host.front() == '/' || host.front() == ':') return "";
    return host.back() == '/' ? host : host + "/";
}

bool Path::configure(const std::string& host, const std::string& iconHost) {
    host_ = normalizedHost(host);
    iconHost_ = iconHost.empty() ? host_ : normalizedHost(iconHost);
    // A refused icon host falls back to the main host, just as an empty one does.
    if (iconHost_.empty()) iconHost_ = host_;
    // An empty host is a valid choice of offline; only a host that was given and refused returns
    // false.
    return !host_.empty() || host.empty();
}

std::string Path::url() {
    if (host_.empty()) return "";
    return "https://" + host_ + "index.php?r=";
}

namespace {
bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// A path segment as the service names it: what a URL path holds stays, a "%XX" the name
// already has stays; anything else is escaped.
std::string segment(const std::string& part) {
    static const std::string_view kept = "-._~!$&'()*+,;=:@";
    std::string out;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(part[i]);
        const bool escaped =
            c == '%' && i + 2 < part.size() && isHex(part[i + 1]) && isHex(part[i + 2]);
        if (std::isalnum(c) || kept.find(static_cast<char>(c)) != std::string_view::npos || escaped)
            out += static_cast<char>(c);
        else
            routes::appendEscaped(out, c);
    }
    return out;
}

// A parent or same-folder step, also one the name spells with escapes ("%2e%2e", "..%2f").
bool hasDotStep(const std::string& part) {
    std::string plain;
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i] == '%' && i + 2 < part.size() && isHex(part[i + 1]) && isHex(part[i + 2])) {
            plain += static_cast<char>(std::stoi(part.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            plain += part[i];
        }
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = plain.find_first_of("/\\", start);
        const std::string piece = plain.substr(start, end - start);
        if (piece == "." || piece == "..") return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}
}  // namespace

std::string Path::icon(const std::string& name) {
    if (iconHost_.empty() || name.empty() || name.front() == '/') return "";
    // The name stays a path below the uploads folder: no parent steps, query or fragment.
    std::string path;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash - start);
        if (part.empty() || hasDotStep(part)) return "";
        path += segment(part);
        if (slash == std::string::npos) break;
        path += '/';
        start = slash + 1;
    }
    return "http://" + iconHost_ + "images/uploads/" + path;
}

}  // namespace promo
