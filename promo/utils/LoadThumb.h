#pragma once
#include <memory>
#include <string>

namespace rt {
class Container;
class Image;
}  // namespace rt

namespace promo {

class Frame1;

// Loads one picture of the service into a node: a banner background or a thumbnail.
class LoadThumb {
  public:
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
