#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/Components.h"

// Dump forms of the shell's components: their state as objects, null when absent.
namespace game::dumpform {

inline nlohmann::json state(const std::shared_ptr<AdManager>& m) {
    return m ? m->state() : nlohmann::json(nullptr);
}

inline nlohmann::json dialog(const std::shared_ptr<LeaveDialog>& d) {
    return d ? d->state() : nlohmann::json(nullptr);
}

inline nlohmann::json counters(const std::shared_ptr<RatingPromptApi>& r) {
    return r ? r->counters() : nlohmann::json(nullptr);
}

}  // namespace game::dumpform
