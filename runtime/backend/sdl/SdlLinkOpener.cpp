/*
 * Hands the URL to SDL, which reports success as zero.
 */
#include "runtime/backend/sdl/SdlLinkOpener.h"

#include <SDL.h>

namespace rt {

bool SdlLinkOpener::launch(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace rt
