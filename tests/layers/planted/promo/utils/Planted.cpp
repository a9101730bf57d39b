// A helper that calls up into the client; "OrbiVanta" in a literal or comment is fine.
#include "promo/OrbiVanta.h"
static const char* kStore = "OrbiVanta_data";
void planted() {
    promo::OrbiVanta::iconLoadedUpdBanner();
}
