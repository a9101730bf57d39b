#pragma once
#include <functional>
#include <memory>
#include <string>

#include "promo/Transport.h"

namespace rt {
class BackgroundQueue;
class Container;
class Image;
}  // namespace rt

namespace promo {

class Frame1;

// Loads one picture of the service into a node: a banner background or a thumbnail.
class LoadThumb {
  public:
    // Connected at class level by the client when it attaches, and cleared when it goes, so
    // the loader calls nothing above it: the way to the service, the decoding worker, and
    // what a thumbnail's loaded picture tells its banner.
    struct Hooks {
        std::shared_ptr<Transport> transport;
        std::shared_ptr<rt::BackgroundQueue> background;
        std::function<void(Frame1&)> iconLoaded;
    };
    static inline Hooks hooks;

    static constexpr int kMaxDecode = 2048;
    static constexpr int kMaxThumbSide = 512;
    static constexpr int kMaxBackgroundSide = 1024;

    static std::shared_ptr<LoadThumb> load(const std::string& url,
                                           const std::shared_ptr<rt::Container>& target,
                                           bool bg = false, bool h = false, double size = 192,
                                           const std::shared_ptr<Frame1>& frame = nullptr);

    std::weak_ptr<rt::Container> _clip;
    bool _bg = false;
    bool _h = false;
    double _size = 192;
    std::weak_ptr<Frame1> _frame1;

  private:
    void loaded(std::shared_ptr<const rt::Image> image);
};

}  // namespace promo
