/*
 * Gives library clips their behaviour by registering a script on frame 1 of each class. The
 * scripts stop the clip and, depending on the class, turn it into a button or write its text in
 * the current language. The catalogue is looked up when a script runs, not at registration, so
 * registration can come before the catalogue exists.
 */
#include "shell/ShellClasses.h"

#include "localization/TranslateClass.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"
#include "runtime/library/Library.h"

namespace shell {
namespace {

// A clip of the leave dialog: stopped on frame 1 with its one text fitted in the current
// language.
struct DialogText {
    // cls is the library class and field the name of the text inside it; hand marks the clips that
    // act as buttons.
    const char* cls;
    const char* field;
    const char* key;
    int maxLine;
    const char* toCase;
    bool hand;
};

// The frame scripts keep references to these rows, so the table must have static lifetime.
const DialogText kDialogTexts[] = {
    {"leave_ui_1051", "leave_txt", loc::TranslateClass::IDS_TR_LEAVE_THE_GAME, 2, "caseUpFirst",
     false},
    {"leaveui_yesbutton_1050", "yes_txt", loc::TranslateClass::IDS_TR_YES, 1, "caseUp", true},
    {"leaveui_nobutton_1052", "no_txt", loc::TranslateClass::IDS_TR_NO, 1, "caseUp", true},
    {"resume_ui_1049", "resume_txt", loc::TranslateClass::IDS_TR_TAP_HERE_TO_RESUME, 2,
     "caseUpFirst", false},
};

}  // namespace

void registerShellClasses(rt::Library& library) {
    // The three loading screens differ only in their art.
    for (const char* cls : {"LoadingMc", "LoadingMc2", "LoadingMc3"}) {
        library.registerFrameScript(cls, 1, [](rt::Clip& c) {
            // Stopped before the catalogue check, so the clip holds on its frame even when there
            // is no catalogue and the texts stay as they were.
            c.stop();
            auto cat = loc::TranslateClass::instance.lock();
            if (!cat) return;
            cat->locText(*c.need<rt::TextField>("loading_txt"), loc::TranslateClass::IDS_TR_LOADING,
                         1, true, "caseUp");
            cat->locText(*c.need<rt::TextField>("wait_txt"),
                         loc::TranslateClass::IDS_TR_PLEASE_WAIT, 1, true, "caseLow");
        });
    }
    // This dialog's texts are not set here: its presenter writes them after creating the clip.
    library.registerFrameScript("RatingDialogMc", 1, [](rt::Clip& c) { c.stop(); });
    for (const char* cls : {"RatingChoiceRate", "RatingChoiceLater", "RatingChoiceNever"})
        library.registerFrameScript(cls, 1, [](rt::Clip& c) {
            c.stop();
            c.setButtonMode(true);
            c.setMouseChildren(false);
        });
    for (const DialogText& t : kDialogTexts)
        library.registerFrameScript(t.cls, 1, [&t](rt::Clip& c) {
            c.stop();
            auto field = c.need<rt::TextField>(t.field);
            // The text must not catch the pointer meant for the clip beneath it.
            field->setMouseEnabled(false);
            if (t.hand) {
                c.setButtonMode(true);
                c.setMouseChildren(false);
            }
            if (auto cat = loc::TranslateClass::instance.lock())
                cat->locText(*field, t.key, t.maxLine, true, t.toCase);
        });
}

}  // namespace shell
