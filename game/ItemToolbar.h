#pragma once
#include <memory>

#include "runtime/display/Clip.h"

namespace rt {
class Event;
class Library;
}  // namespace rt

namespace game {

class GameRoot;

// The item toolbar under the selected decoration (`xz` of the root scene): ten editor
// buttons that rotate, zoom while held, flip, remove and re-layer it. With no decoration
// selected (after a removal) every button does nothing.
class ctrlClass : public rt::Clip {
  public:
    static constexpr const char* kClassName = "ctrlClass";
    static void registerClass(rt::Library& library);

    ctrlClass();

    void zuoFun(rt::Event& e);
    void youFun(rt::Event& e);
    void jias(rt::Event& e);
    void jiass();
    void jia1ss(rt::Event& e);
    void jians(rt::Event& e);
    void jianss();
    void jian1ss(rt::Event& e);
    void fans(rt::Event& e);
    void shans(rt::Event& e);
    void t1s(rt::Event& e);
    void t2s(rt::Event& e);
    void t3s(rt::Event& e);
    void t4s(rt::Event& e);

  private:
    // The root scene, the selected decoration and its layer; false when there is none.
    struct Selection {
        GameRoot* root = nullptr;
        std::shared_ptr<rt::Clip> deco, layer;
        int index = -1;
    };
    bool select(Selection& s) const;
    void bindButtons();
    // Zoom: a per-tick step until the bound is reached or the pointer goes up anywhere.
    void holdZoom(void (ctrlClass::*tick)(), void (ctrlClass::*release)(rt::Event&));
    void endZoom();
    void zoomStep(double factor, bool (*withinBound)(double scaleY));
};

}  // namespace game
