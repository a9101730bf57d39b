#pragma once
#include <map>
#include <memory>
#include <string>

#include "runtime/display/Clip.h"

namespace rt {
class Library;
}

namespace game {

// A placeholder drawn in the editor where the promotion banner goes: on the display it
// lays the banner out over its own drawn size, and takes it away when it leaves.
class Orbivanta : public rt::Clip {
  public:
    static constexpr double v_b_w = 270, v_b_h = 800, v_c_x = 12, v_c_y = 64, v_c_w = 248,
                            v_c_h = 724, v_t_s = 235;
    static constexpr double h_b_w = 800, h_b_h = 270, h_c_x = 64, h_c_y = 12, h_c_w = 724,
                            h_c_h = 248, h_t_s = 235;

    Orbivanta();

    // Lays the banner out again from the current size.
    void show();
    static void hide();
    static std::shared_ptr<Orbivanta> getInstance(const rt::DisplayObject& node);
    // Logs the change first, as the banner's callers expect.
    void setVisible(bool visible) override;

    std::string type;
    static inline std::map<std::string, std::weak_ptr<Orbivanta>> instances;

  private:
    void layOut();
    void onAdded();
    void onRemoved();
    bool placed_ = false;
};

void registerPromotionPlaceholder(rt::Library& library);

}  // namespace game
