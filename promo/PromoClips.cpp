/*
 * Hooks a stop call onto frame number s->frames of two named clips, passing over a name the
 * library does not have.
 */
#include "promo/PromoClips.h"

#include "runtime/display/Clip.h"
#include "runtime/library/Library.h"

namespace promo {

void registerPromoClips(rt::Library& library) {
    for (const char* cls : {"McOrbivantaShine", "McOrbivantaFx"}) {
        const rt::Symbol* s = library.symbol(cls);
        if (!s) continue;
        library.registerFrameScript(cls, s->frames, [](rt::Clip& c) { c.stop(); });
    }
}

}  // namespace promo
