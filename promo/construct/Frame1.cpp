/*
 * Builds a thumbnail node in one call: it copies the link data, adds an empty button-mode
 * container, hooks the mouse release and starts the picture load into that container. The picture
 * is added later, by LoadThumb, so the container stays empty if the load fails.
 */
#include "promo/construct/Frame1.h"

#include "promo/OrbiVanta.h"
#include "promo/utils/LoadThumb.h"
#include "promo/utils/Path.h"
#include "runtime/events/InputEvents.h"

namespace promo {

std::shared_ptr<Frame1> Frame1::create(const std::string& game_id, const std::string& icon,
                                       const std::string& udid, const std::string& campaign_id,
                                       const std::string& market_url, int master_id, double size) {
    auto f = std::make_shared<Frame1>(Token{});
    f->_game_id = game_id;
    f->_campaign_id = campaign_id;
    f->_market = market_url;
    f->_udid = udid;
    f->_master_id = master_id;
    f->_size = size;
    f->_thumb = std::make_shared<rt::Container>();
    f->_thumb->setButtonMode(true);
    f->addChild(f->_thumb);
    // The frame itself holds this listener, so capturing the shared_ptr here would make a cycle
    // that keeps the frame alive.
    Frame1* raw = f.get();
    f->addEventListener(rt::events::MOUSE_UP, rt::listener(raw, "thumbUp", [raw](rt::Event&) {
                            OrbiVanta::bannerThumbClicked(*raw);
                        }));
    LoadThumb::load(Path::icon(icon), f->_thumb, false, false, size, f);
    return f;
}

}  // namespace promo
