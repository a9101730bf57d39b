#pragma once
#include <memory>
#include <string>

namespace rt {
struct DeviceInfo;
}

namespace promo {

// Which store the build was made for: "playstore", "appstore", "samsung" or "amazon".
class Market {
  public:
    // The one instance; the device decides the kind on first use.
    static Market& getInstance(const rt::DeviceInfo& device);
    static void reset() { instance_.reset(); }
    static std::string kindFor(const rt::DeviceInfo& device);

    const std::string& getCurrentMarket() const { return _targetMarket; }

  private:
    explicit Market(std::string kind) : _targetMarket(std::move(kind)) {}
    static inline std::unique_ptr<Market> instance_;
    std::string _targetMarket = "playstore";
};

}  // namespace promo
