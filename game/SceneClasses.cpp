/*
 * Registers the frame scripts and classes that make the library's clips act on the root scene. The
 * scripts run when a clip reaches a given frame; they find the root from the clip at that moment
 * and either move it to another frame or hook its methods to the clip's buttons. The room choice
 * stores the pressed number in the root's `personSelectFlag`, which later picks the room to show.
 * Registration only stores these callbacks, so the platform and components passed in must outlive
 * them.
 */
#include "game/SceneClasses.h"

#include <string>
#include <vector>

#include "game/Catalogue.h"
#include "game/GameRoot.h"
#include "game/ItemToolbar.h"
#include "game/Orbivanta.h"
#include "localization/McComboBox.h"
#include "localization/ShownTexts.h"
#include "localization/TranslateClass.h"
#include "runtime/display/TextField.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"
#include "runtime/util/Guard.h"
#include "shell/ShellClasses.h"

namespace game {
namespace {

using rt::Clip;

// Turns a missing root into an exception that names the clip, so scripts can use the result
// without a null check.
GameRoot& rootOf(Clip& c) {
    GameRoot* r = gameRootOf(c);
    if (!r) throw std::runtime_error(c.describe() + " is not inside the root scene");
    return *r;
}

// Transition clips: stopped on frame 1 until played, then they move the root scene.
enum class AtEnd { AdvanceRoot, RootToLabel };
// One row per clip: it stops on its last frame and then moves the root. The label is read only for
// RootToLabel and stays null for AdvanceRoot.
struct Transition {
    const char* className;
    int lastFrame;
    AtEnd action;
    const char* label;
};
constexpr Transition kTransitions[] = {
    {"元件185_22", 23, AtEnd::AdvanceRoot, nullptr},
    {"元件185副本_32", 19, AtEnd::RootToLabel, "start"},
    {"元件293_1037", 17, AtEnd::RootToLabel, "nullFrame"},
};

void registerTransitions(rt::Library& lib) {
    for (const Transition& t : kTransitions) {
        lib.registerFrameScript(t.className, 1, [](Clip& c) { c.stop(); });
        // The root is found before it moves, while this clip is still inside it.
        lib.registerFrameScript(t.className, t.lastFrame, [t](Clip& c) {
            c.stop();
            GameRoot& root = rootOf(c);
            if (t.action == AtEnd::AdvanceRoot)
                root.nextFrame();
            else
                root.gotoAndStop(std::string(t.label));
        });
    }
    // The room choice's curtain: opens from frame 2, rests on 17, closes from 18.
    const char* curtain = "RoomChoiceCurtain";
    // With the stop on 30 these are the curtain's rest points: started at 2 it runs to 17, started
    // at 18 it runs to 30.
    for (int f : {1, 17}) lib.registerFrameScript(curtain, f, [](Clip& c) { c.stop(); });
    lib.registerFrameScript(curtain, 30, [](Clip& c) { c.stop(); });
}

// Label buttons: the shown texts of that kind; the button fills its field from the
// catalogue.
void registerLabelButtons(rt::Library& lib) {
    // The list also holds texts shown in other places, so those are skipped; each entry is
    // captured by value and does not depend on the list later.
    for (const loc::ShownText& b : loc::shownTextList()) {
        if (b.in != loc::ShownIn::LabelButton) continue;
        lib.registerFrameScript(b.symbol, 1, [b](Clip& c) {
            c.stop();
            c.setButtonMode(true);
            auto txt = c.need<rt::TextField>(b.field);
            GameRoot& root = rootOf(c);
            // Without a text function on the root the field keeps the text it has.
            if (root.locTx) root.locTx(*txt, b.key, b.maxLines, true, b.toCase, true);
            // The pointer then goes to the button under the caption and not to the text field.
            txt->setMouseEnabled(false);
            txt->setSelectable(false);
        });
    }
}

// A room-choice group: buttons `personSelect_mc<from..from+3>`; one press disarms the group.
void armRoomGroup(Clip& group, int from) {
    // The root and all four buttons are looked up before any listener is added, so a failed lookup
    // leaves no half-armed group.
    GameRoot& root = rootOf(group);
    std::vector<std::weak_ptr<rt::DisplayObject>> buttons;
    for (int n = from; n < from + 4; ++n)
        buttons.push_back(group.need("personSelect_mc" + std::to_string(n)));
    // The four buttons share this key, which lets the handler of one remove the press listeners of
    // all.
    const rt::ListenerKey pressKey = rt::keyOf(&group, "roomPress");
    for (int i = 0; i < 4; ++i) {
        auto btn = buttons[i].lock();
        auto* asClip = dynamic_cast<Clip*>(btn.get());
        // The tag carries the room number: a group starting at 5 tags its buttons 5, 6, 7 and 8.
        btn->setTag("n", from + i);
        if (asClip) asClip->setButtonMode(true);
        // The listener is stored on the button itself, so a strong pointer in it would form a
        // cycle and keep the button alive for good.
        std::weak_ptr<rt::DisplayObject> self = btn;
        btn->addEventListener(rt::events::MOUSE_OVER,
                              rt::listener(&group, "glowOn", [&root, self](rt::Event&) {
                                  if (auto b = self.lock()) b->setFilters(root.filterArray);
                              }));
        btn->addEventListener(rt::events::MOUSE_OUT,
                              rt::listener(&group, "glowOff", [&root, self](rt::Event&) {
                                  if (auto b = self.lock()) b->setFilters(root.filterclear);
                              }));
        btn->addEventListener(rt::events::MOUSE_DOWN,
                              rt::Listener{pressKey, [&root, self, buttons, pressKey](rt::Event&) {
                                               auto b = self.lock();
                                               if (!b) return;
                                               // The choice is stored before the root moves on, so
                                               // the next frame's script can already read it.
                                               root.personSelectFlag = b->tag("n").value_or(1);
                                               root.nextFrame();
                                               root.need<Clip>("aaa_mc")->gotoAndPlay(18);
                                               // Disarms the whole group, this button included, so
                                               // a second press cannot advance the root again.
                                               for (const auto& w : buttons)
                                                   if (auto o = w.lock())
                                                       o->removeEventListener(
                                                           rt::events::MOUSE_DOWN, pressKey);
                                           }});
    }
}

void registerRoomChoice(rt::Library& lib) {
    lib.registerFrameScript("元件576_65", 1, [](Clip& c) { armRoomGroup(c, 1); });
    // Rooms 5 to 8. A failure while arming this group is swallowed, whereas one in the group for
    // rooms 1 to 4 is passed on.
    lib.registerFrameScript("元件575_38", 1,
                            [](Clip& c) { rt::ignoreFailure([&] { armRoomGroup(c, 5); }); });
}

void registerShowScreen(rt::Library& lib) {
    for (const char* cls : {"ClickStar", "ClickRoomSuggestion"})
        lib.registerFrameScript(cls, 1, [](Clip& c) { c.stop(); });
    // These listeners are keyed to the root and call its methods, so the clip holds no state of
    // its own.
    lib.registerFrameScript("元件462_1038", 1, [](Clip& c) {
        GameRoot& root = rootOf(c);
        c.need("replay_btn")
            ->addEventListener(rt::events::MOUSE_DOWN, rt::listener(&root, &GameRoot::replayGame));
        c.need("print_btn")
            ->addEventListener(rt::events::MOUSE_DOWN, rt::listener(&root, &GameRoot::printStage));
        c.need("more_btn")->addEventListener(rt::events::MOUSE_DOWN, root.moreGamesListener());
    });
    lib.registerFrameScript("元件171_1041", 1, [](Clip& c) {
        GameRoot& root = rootOf(c);
        // Saving waits for a full click, unlike the buttons above, which act as soon as the
        // pointer goes down.
        c.need("save_btn")
            ->addEventListener(rt::events::CLICK, rt::listener(&root, &GameRoot::saveToAlbum));
    });
}

}  // namespace

void registerSceneClasses(rt::Library& library, rt::Platform& platform,
                          const Components& components) {
    // Both references are kept in the factory and used each time a root scene is made.
    library.registerClass("GameRoot", [&components, &platform] {
        return std::make_shared<GameRoot>(components, platform);
    });
    registerTransitions(library);
    registerLabelButtons(library);
    registerRoomChoice(library);
    registerShowScreen(library);
    shell::registerShellClasses(library);
    ctrlClass::registerClass(library);
    catalogue::registerCatalogue(library);
    registerPromotionPlaceholder(library);
    loc::registerPickerClasses(library,
                               [](rt::DisplayObject& root) -> std::shared_ptr<loc::McComboBox> {
                                   // The picker classes know only a display object, so the cast
                                   // finds the combo box here; another kind of root, or one
                                   // without `LOC`, gives null.
                                   auto* game = dynamic_cast<GameRoot*>(&root);
                                   return game && game->LOC ? game->LOC->mcComboBox() : nullptr;
                               });
}

}  // namespace game
