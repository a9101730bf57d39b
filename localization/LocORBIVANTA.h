#pragma once
#include <memory>

#include "localization/LocalizationOrb.h"

namespace loc {

// The cross-promotion client's catalogue: 3 keys, 27 languages, English (United States)
// as the reserve for texts a language lacks. One instance, made on first access.
class LocORBIVANTA : public LocalizationOrb {
  public:
    static constexpr const char* IDS_TR_NEW = "IDS_TR_NEW";
    static constexpr const char* IDS_TR_INSTALL = "IDS_TR_INSTALL";
    static constexpr const char* IDS_TR_MORE_GAMES = "IDS_TR_MORE_GAMES";

    // The instance, made with this context on first access.
    static std::shared_ptr<LocORBIVANTA> INS(const LocContext& context);
    static std::shared_ptr<LocORBIVANTA> instance(const LocContext& context) {
        return INS(context);
    }
    // Ends the instance with the app shell that made it.
    static void release() { _INS.reset(); }

    explicit LocORBIVANTA(const LocContext& context);

  private:
    static std::shared_ptr<LocORBIVANTA> _INS;
};

}  // namespace loc
