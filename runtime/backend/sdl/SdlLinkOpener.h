/*
 * Declares a link opener whose launch step goes through SDL.
 */
#pragma once
#include "runtime/app/LinkOpener.h"

namespace rt {

class SdlLinkOpener : public LinkOpener {
  protected:
    bool launch(const std::string& url) override;
};

}  // namespace rt
