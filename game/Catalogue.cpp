/*
 * Turns one table of palettes and room views into three constant arrays, and binds a script to
 * frame 1 of each class they name. Registration only stores the scripts; the work happens when a
 * clip of that class runs its first frame, finds the root scene above it, tags its numbered
 * children and connects them to the root's handlers. Those tags are how the handlers and Ambience
 * tell one item from another.
 */
#include "game/Catalogue.h"

#include <stdexcept>
#include <string>

#include "game/GameRoot.h"
#include "runtime/events/Event.h"
#include "runtime/library/Library.h"

namespace game::catalogue {
namespace {

using rt::Clip;

constexpr int NO_ADD_A = kNoAddA;
constexpr int OPEN_ROOM = kOpenRoom;
constexpr int ROOM_7_OR_8 = kRoom7Or8;

// The table is included three times, and each pass gives a body to one macro and leaves the other
// two empty, so each array picks out its own kind of row. ROOM_VIEW stays empty through the second
// pass.
#define DECORATION_GROUP(cls, first, last, addA, room) {cls, first, last, addA, room},
#define SLOT_GROUP(cls, slot, items, room)
#define ROOM_VIEW(cls, room, pressable)
constexpr DecorationGroup kDecorationGroups[] = {
#include "game/CatalogueTables.def"
};
#undef DECORATION_GROUP
#undef SLOT_GROUP
#define DECORATION_GROUP(cls, first, last, addA, room)
#define SLOT_GROUP(cls, slot, items, room) {cls, slot, items, room},
constexpr SlotGroup kSlotGroups[] = {
#include "game/CatalogueTables.def"
};
#undef SLOT_GROUP
#undef ROOM_VIEW
#define SLOT_GROUP(cls, slot, items, room)
#define ROOM_VIEW(cls, room, pressable) {cls, room, pressable},
constexpr RoomView kRoomViews[] = {
#include "game/CatalogueTables.def"
};
#undef DECORATION_GROUP
#undef SLOT_GROUP
#undef ROOM_VIEW

// "p" + n, the editor's names of numbered children.
std::string itemName(int n) {
    std::string name = std::to_string(n);
    name.insert(name.begin(), 'p');
    return name;
}

// Called when a script runs, not at registration, since the root is found from where the clip
// stands in the scene.
GameRoot& rootOf(Clip& c) {
    GameRoot* r = gameRootOf(c);
    if (!r) throw std::runtime_error(c.describe() + " is not inside the root scene");
    return *r;
}

void armDecorationItems(Clip& group, const DecorationGroup& row) {
    GameRoot& root = rootOf(group);
    for (int a = row.first; a <= row.last; ++a) {
        auto item = group.need<Clip>(itemName(a));
        // Items are named from 1 but tagged from 0, and the numbers follow the row's range: a row
        // from 5 to 8 tags p5 to p8 with 4 to 7.
        item->setTag("i", a - 1);
        if (row.addA != kNoAddA) item->setTag("addA", row.addA);
        item->setMouseChildren(false);
        item->setButtonMode(true);
        item->addEventListener(rt::events::MOUSE_DOWN, rt::listener(&root, &GameRoot::drag_start));
    }
}

void armSlotItems(Clip& group, const SlotGroup& row) {
    GameRoot& root = rootOf(group);
    for (int k = 1; k <= row.items; ++k) {
        auto item = group.need<Clip>(itemName(k));
        // In a group for slot 3, p5 gets n = 5 and m = 3. Ambience::chosenMarks() compares these
        // with the room's slot array.
        item->setTag("n", k);
        item->setTag("m", row.slot);
        item->setButtonMode(true);
        item->addEventListener(rt::events::MOUSE_OVER,
                               rt::listener(&root, &GameRoot::mouseOverFun));
        item->addEventListener(rt::events::MOUSE_OUT, rt::listener(&root, &GameRoot::mouseOutFun));
        item->addEventListener(rt::events::MOUSE_DOWN,
                               rt::listener(&root, &GameRoot::mouseDownWpFun));
    }
}

void armRoomView(Clip& view, const RoomView& row) {
    GameRoot& root = rootOf(view);
    const rt::Listener press =
        rt::listener(&view, "slotPress", [&root](rt::Event&) { root.resetp7(); });
    for (int k = 1; k <= row.pressable; ++k)
        view.need(itemName(k))->addEventListener(rt::events::MOUSE_DOWN, press);
}

void registerSpecialClips(rt::Library& lib) {
    lib.registerFrameScript("元件170_86", 1, [](Clip& c) {
        GameRoot& root = rootOf(c);
        c.addEventListener(rt::events::CLICK, rt::listener(&root, &GameRoot::clickHandler));
    });
    lib.registerFrameScript("元件4_456", 1, [](Clip& c) {
        GameRoot& root = rootOf(c);
        c.setButtonMode(true);
        c.addEventListener(rt::events::CLICK, rt::listener(&root, &GameRoot::closeHandler));
    });
    // Room 8's mirror shows whatever stands in slot 2.
    lib.registerFrameScript("EL_018_2984_338", 1, [](Clip& c) {
        c.stop();
        // Rooms count from 1 and the array from 0, so index 7 is room 8. The item number serves as
        // the frame number; 0 leaves the clip stopped where it is.
        const int item = rootOf(c).personArray[7].at(2);
        if (item != 0) c.gotoAndStop(item);
    });
    lib.registerFrameScript("元件579_37", 1, [](Clip& c) {
        c.stop();
        c.gotoAndStop(rootOf(c).zFlag);
    });
}

}  // namespace

// The spans view arrays with static storage, so callers may keep them.
std::span<const DecorationGroup> decorationGroups() {
    return kDecorationGroups;
}
std::span<const SlotGroup> slotGroups() {
    return kSlotGroups;
}
std::span<const RoomView> scriptedRoomViews() {
    return kRoomViews;
}

void registerCatalogue(rt::Library& library) {
    for (const DecorationGroup& row : kDecorationGroups)
        library.registerFrameScript(row.className, 1,
                                    [row](Clip& c) { armDecorationItems(c, row); });
    for (const SlotGroup& row : kSlotGroups)
        library.registerFrameScript(row.className, 1, [row](Clip& c) { armSlotItems(c, row); });
    for (const RoomView& row : kRoomViews)
        library.registerFrameScript(row.className, 1, [row](Clip& c) { armRoomView(c, row); });
    registerSpecialClips(library);
}

}  // namespace game::catalogue
