#pragma once
#include <memory>

namespace rt {
class Container;
class DisplayObject;
class Stage;
}  // namespace rt

namespace shell {

// A dim layer over the whole stage, right under a dialog: it takes every press and every
// hover, so nothing below the dialog reacts while it is up. It goes when the dialog leaves
// the stage.
class ModalBackdrop {
  public:
    static constexpr const char* kName = "modalBackdrop";

    explicit ModalBackdrop(rt::Stage& stage);
    // Puts the backdrop directly under the dialog, which is already on its parent; again
    // after the dialog was raised.
    void under(rt::DisplayObject& dialog);

  private:
    std::shared_ptr<rt::Container> layer_;
};

}  // namespace shell
