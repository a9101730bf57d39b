#pragma once
#include <memory>
#include <string>

#include "runtime/app/Backend.h"

namespace rt {

// A resizable window on wall-clock time, SDL_mixer sound and the system's link opener.
// Creating it starts SDL; destroying it shuts SDL down. Throws when no window opens.
std::unique_ptr<Backend> makeSdlBackend(const BackendSetup& setup,
                                        const std::string& title = "Nestorine");

}  // namespace rt
