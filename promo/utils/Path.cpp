/*
 * Checks and stores the host names, then builds the service addresses from them. An empty result
 * means there is no usable address, and LoadThumb::load stops on it before any request.
 */
#include "promo/utils/Path.h"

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

std::string Path::icon(const std::string& name) {
    if (iconHost_.empty() || name.empty() || name.front() == '/') return "";
    // The name stays a path below the uploads folder: no parent steps, query or fragment.
    std::string path;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        // With no further slash the length is huge and substr stops at the end of the name.
        // "a/b.png" gives "a" and "b.png", while "a//b" and "a/" give an empty part and are
        // refused.
        const std::string part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return "";
        path += routes::percentEncode(part);
        if (slash == std::string::npos) break;
        path += '/';
        start = slash + 1;
    }
    return "http://" + iconHost_ + "images/uploads/" + path;
}

}  // namespace promo
