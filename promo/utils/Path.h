#pragma once
#include <string>

namespace promo {

// Addresses of the service, built from its host (with optional port and path, no scheme).
// With no host the client is offline and both addresses are empty.
class Path {
  public:
    // Hosts that carry a scheme, credentials, spaces or control characters are refused.
    static bool configure(const std::string& host, const std::string& iconHost = "");
    static void reset() { host_.clear(), iconHost_.clear(); }
    static bool online() { return !host_.empty(); }

    // "https://" + host + "index.php?r="
    static std::string url();
    // "http://" + icon host + "images/uploads/" + name; empty for a name that is no
    // plain relative path.
    static std::string icon(const std::string& name);

    static std::string normalizedHost(const std::string& host);

  private:
    static inline std::string host_, iconHost_;
};

}  // namespace promo
