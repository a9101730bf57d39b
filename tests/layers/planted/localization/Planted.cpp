#include "localization/Ok.h"
#include "runtime/backend/sdl/SdlSound.h"
