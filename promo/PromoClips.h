#pragma once

namespace rt {
class Library;
}

namespace promo {

// Frame scripts of the client's drawn clips: the one-shot effects stop on their last frame.
void registerPromoClips(rt::Library& library);

}  // namespace promo
