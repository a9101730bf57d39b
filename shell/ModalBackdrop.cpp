#include "shell/ModalBackdrop.h"

#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/events/InputEvents.h"

namespace shell {
namespace {
// The dim of the rating dialog and the privacy panel, which carry their own.
constexpr std::uint32_t kDim = 0x2B1D14;
constexpr double kDimAlpha = 0.55;
}  // namespace

ModalBackdrop::ModalBackdrop(rt::Stage& stage) : layer_(std::make_shared<rt::Container>()) {
    layer_->setName(kName);
    layer_->addChild(std::make_shared<rt::Graphic>(
        rt::Rect{0, 0, stage.stageWidth(), stage.stageHeight()}, kDim, kDimAlpha));
}

void ModalBackdrop::under(rt::DisplayObject& dialog) {
    rt::Container* parent = dialog.parent();
    if (!parent) return;
    if (layer_->parent()) layer_->parent()->removeChild(layer_.get());
    parent->addChildAt(layer_, parent->getChildIndex(&dialog));
    // The stage holds the layer while it shows, so a backdrop made for one showing may go.
    std::weak_ptr<rt::Container> layer = layer_;
    dialog.addEventListener(rt::events::REMOVED_FROM_STAGE,
                            rt::listener(layer_.get(), "backdrop", [layer](rt::Event&) {
                                auto l = layer.lock();
                                if (l && l->parent()) l->parent()->removeChild(l.get());
                            }));
}

}  // namespace shell
