#include "shell/ShellClasses.h"

#include "localization/TranslateClass.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"
#include "runtime/library/Library.h"

namespace shell {

void registerShellClasses(rt::Library& library) {
    // The three loading screens differ only in their art.
    for (const char* cls : {"LoadingMc", "LoadingMc2", "LoadingMc3"}) {
        library.registerFrameScript(cls, 1, [](rt::Clip& c) {
            c.stop();
            auto cat = loc::TranslateClass::instance.lock();
            if (!cat) return;
            cat->locText(*c.need<rt::TextField>("loading_txt"), loc::TranslateClass::IDS_TR_LOADING,
                         1, true, "caseUp");
            cat->locText(*c.need<rt::TextField>("wait_txt"),
                         loc::TranslateClass::IDS_TR_PLEASE_WAIT, 1, true, "caseLow");
        });
    }
    library.registerFrameScript("RatingDialogMc", 1, [](rt::Clip& c) { c.stop(); });
    for (const char* cls : {"RatingChoiceRate", "RatingChoiceLater", "RatingChoiceNever"})
        library.registerFrameScript(cls, 1, [](rt::Clip& c) {
            c.stop();
            c.setButtonMode(true);
            c.setMouseChildren(false);
        });
}

}  // namespace shell
