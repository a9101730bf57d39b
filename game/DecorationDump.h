#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "runtime/display/Clip.h"

namespace game::dumpform {

// The layer list as scenarios check it: one object per decoration, bottom first.
inline nlohmann::json layerList(const std::vector<std::shared_ptr<rt::Clip>>& list) {
    auto a = nlohmann::json::array();
    for (const auto& d : list) {
        if (!d) {
            a.push_back(nullptr);
            continue;
        }
        a.push_back({{"class", d->className()},
                     {"x", d->x()},
                     {"y", d->y()},
                     {"scaleX", d->scaleX()},
                     {"scaleY", d->scaleY()},
                     {"rotation", d->rotation()}});
    }
    return a;
}

}  // namespace game::dumpform
