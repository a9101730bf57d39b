/*
 * Keeps the data of one thumbnail together with the container its picture is loaded into. The
 * fields are filled once by create, and the accessors only read them.
 */
#pragma once
#include <memory>
#include <string>

#include "runtime/display/Container.h"

namespace promo {

// One thumbnail of a banner set: its picture, and the store link it opens when chosen.
class Frame1 : public rt::Container {
  public:
    static std::shared_ptr<Frame1> create(const std::string& game_id, const std::string& icon,
                                          const std::string& udid, const std::string& campaign_id,
                                          const std::string& market_url, int master_id,
                                          double size);

    const std::string& game_id() const { return _game_id; }
    const std::string& campaign_id() const { return _campaign_id; }
    const std::string& market() const { return _market; }
    const std::string& udid() const { return _udid; }
    int masterId() const { return _master_id; }
    double size() const { return _size; }
    // Null only in a frame that was constructed directly instead of through create.
    const std::shared_ptr<rt::Container>& thumb() const { return _thumb; }

    // std::make_shared needs a public constructor, so this tag marks the direct way as reserved
    // for create. A frame made without create has no container, listener or picture load.
    struct Token {};
    explicit Frame1(Token) {}

  private:
    std::string _game_id, _campaign_id, _market, _udid;
    int _master_id = 0;
    double _size = 0;
    std::shared_ptr<rt::Container> _thumb;
};

}  // namespace promo
