/*
 * Builds the function through which the rating service puts its prompt on screen. Each call
 * creates a dialog from the library, writes the given texts into its fields and buttons, and adds
 * it to the stage. A click on a button takes the dialog down, then hands the matching choice back
 * through the callback.
 */
#include "shell/RatingDialog.h"

#include "localization/TranslateClass.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"

namespace shell {
namespace {

// With no live translation catalogue the text goes in as it is, so the dialog still has its words.
void write(rt::TextField& tf, const std::string& text, int lines) {
    if (auto cat = loc::TranslateClass::instance.lock())
        cat->writeInArea(tf, text, lines, -1, true, false);
    else
        tf.setText(text);
}

}  // namespace

// The returned function keeps references to the platform and the stage, so both must outlive it.
rt::sdk::RatingPresenter ratingDialogPresenter(rt::Platform& platform, rt::Stage& stage) {
    return [&platform, &stage](const rt::sdk::RatingTexts& t,
                               std::function<void(rt::sdk::RatingChoice)> choose) {
        auto dialog = platform.library.create("RatingDialogMc");
        if (!dialog) throw std::runtime_error("the library has no rating dialog");
        dialog->setName("ratingDialog");
        write(*dialog->need<rt::TextField>("title_txt"), t.title, 1);
        write(*dialog->need<rt::TextField>("message_txt"), t.message, 3);
        struct Choice {
            const char* button;
            const std::string* label;
            rt::sdk::RatingChoice choice;
        };
        const Choice choices[] = {{"rate_btn", &t.rate, rt::sdk::RatingChoice::Rate},
                                  {"later_btn", &t.later, rt::sdk::RatingChoice::Later},
                                  {"never_btn", &t.never, rt::sdk::RatingChoice::Never}};
        // The listeners belong to the dialog's own buttons; a strong pointer in them would keep
        // the dialog alive for good.
        std::weak_ptr<rt::Clip> weak = dialog;
        for (const Choice& c : choices) {
            auto btn = dialog->need<rt::Clip>(c.button);
            write(*btn->need<rt::TextField>("txt"), *c.label, 1);
            btn->addEventListener(
                rt::events::CLICK,
                rt::listener(dialog.get(), c.button, [weak, choose, pick = c.choice](rt::Event&) {
                    auto d = weak.lock();
                    if (!d) return;
                    // The dialog comes down before the callback runs, so whatever the callback
                    // shows does not share the stage with it; d holds it alive meanwhile.
                    if (auto* p = d->parent()) p->removeChild(d.get());
                    choose(pick);
                }));
        }
        stage.addChild(dialog);
    };
}

}  // namespace shell
