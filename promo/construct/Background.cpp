/*
 * Builds a banner strip's picture: an invisible box of the strip's size, then a container above it
 * that LoadThumb fills once the picture arrives. The type picks the box, 780 by 300 for
 * "horizontal" and 300 by 780 otherwise, and also the key read from the answer.
 */
#include "promo/construct/Background.h"

#include "promo/utils/LoadThumb.h"
#include "promo/utils/Path.h"
#include "runtime/display/Graphic.h"

namespace promo {

Background::Background(const std::string& type, const nlohmann::json& answer) : type_(type) {
    const bool h = type == "horizontal";
    auto box = std::make_shared<rt::Graphic>(rt::Rect{0, 0, h ? 780.0 : 300.0, h ? 300.0 : 780.0},
                                             0x5B4636, 0);
    box->setVisible(false);
    addChild(box);
    holder_ = std::make_shared<rt::Container>();
    addChild(holder_);
    startLoading(answer);
}

void Background::startLoading(const nlohmann::json& answer) {
    const bool h = type_ == "horizontal";
    const char* key = h ? "image_h" : "image_v";
    // An answer that is no object gives its own end iterator, so the test below fails and the name
    // stays empty, as for a missing or non-text entry.
    const auto it = answer.is_object() ? answer.find(key) : answer.end();
    const std::string name = it != answer.end() && it->is_string() ? it->get<std::string>() : "";
    // No name is no address: the loader reports it.
    LoadThumb::load(Path::icon(name), holder_, true, h);
}

}  // namespace promo
