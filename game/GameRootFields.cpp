/*
 * Turns the root scene's public state into one JSON object for scenario dumps. fieldsJson expands
 * the same field list that declares the members, so a field added there is dumped without an edit
 * here.
 */
#include "game/DecorationDump.h"
#include "game/GameRoot.h"
#include "game/RootDumpForms.h"
#include "game/ShellDumpForms.h"
#include "localization/TranslateClass.h"
#include "promo/OrbiVanta.h"
#include "runtime/media/SoundSystem.h"

namespace game {

// Keeps the order of the list; no filters give an empty array, not null.
nlohmann::json dumpform::filters(const rt::FilterList& list) {
    auto a = nlohmann::json::array();
    for (const auto& f : list)
        a.push_back({{"color", f.color},
                     {"alpha", f.alpha},
                     {"blurX", f.blurX},
                     {"blurY", f.blurY},
                     {"strength", f.strength},
                     {"quality", f.quality},
                     {"inner", f.inner},
                     {"knockout", f.knockout}});
    return a;
}

nlohmann::json GameRoot::fieldsJson() const {
    nlohmann::json j = nlohmann::json::object();
    // Forms are qualified so that a member of the same name (filters()) cannot capture them.
#define NEST_ROOT_FIELD(Type, name, initial, form) dumpform::put(j, #name, dumpform::form(name));
// A view has no member behind it: the header expands it to nothing, and its expression is
// evaluated here at dump time.
#define NEST_ROOT_VIEW(name, expression) dumpform::put(j, #name, nlohmann::json(expression));
#include "game/GameRootFields.def"
#undef NEST_ROOT_FIELD
#undef NEST_ROOT_VIEW
    j["OrbiVanta"] = promo::OrbiVanta::stateJson();
    return j;
}

}  // namespace game
