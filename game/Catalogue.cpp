/*
 * Gives the art library's clips their behaviour. Each table row names a clip class, and
 * registerCatalogue attaches a script to frame 1 of that class. When the script runs on a clip, it
 * looks up the GameRoot the clip sits in, finds the clip's numbered children and connects their
 * mouse events to the root's handlers. Tags set on the decoration and slot items carry the row's
 * numbers along. A few classes with behaviour of their own get separate scripts, and the tables
 * can also be read from outside as spans.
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

// The two numbers after the class name are the first and last child, both included, so 39, 39 is a
// single item. Ranges overlap between rows (1 to 5 in one, 1 to 3 in another), so an item number
// means something only together with its group. The rows for kRoom7Or8 are the ones with a real
// addA, 0 or 1. The last column plays no part in the scripts here and reaches readers through
// decorationGroups().
constexpr DecorationGroup kDecorationGroups[] = {
    {"元件103_383", 15, 17, kNoAddA, kOpenRoom}, {"元件107_387", 12, 14, kNoAddA, kOpenRoom},
    {"元件114_391", 24, 26, kNoAddA, kOpenRoom}, {"元件115_395", 6, 8, kNoAddA, kOpenRoom},
    {"元件122_399", 27, 29, kNoAddA, kOpenRoom}, {"元件123_403", 21, 23, kNoAddA, kOpenRoom},
    {"元件130_407", 9, 11, kNoAddA, kOpenRoom},  {"元件131_411", 18, 20, kNoAddA, kOpenRoom},
    {"元件137_437", 1, 5, kNoAddA, kOpenRoom},   {"元件19_457", 33, 35, kNoAddA, kOpenRoom},
    {"元件20_461", 36, 38, kNoAddA, kOpenRoom},  {"元件299_467", 40, 41, kNoAddA, kOpenRoom},
    {"元件24_472", 1, 3, kNoAddA, kOpenRoom},    {"元件297_477", 39, 39, kNoAddA, kOpenRoom},
    {"元件28_480", 4, 6, kNoAddA, kOpenRoom},    {"元件32_484", 13, 15, kNoAddA, kOpenRoom},
    {"元件39_488", 7, 9, kNoAddA, kOpenRoom},    {"元件40_492", 10, 12, kNoAddA, kOpenRoom},
    {"元件80_530", 16, 20, kNoAddA, kOpenRoom},  {"客厅按钮沙发_549", 1, 5, kNoAddA, 3},
    {"元件294_550", 36, 36, kNoAddA, 3},         {"元件295_552", 35, 35, kNoAddA, 3},
    {"客厅按钮茶几_554", 6, 10, kNoAddA, 3},     {"客厅按钮灯具_555", 11, 15, kNoAddA, 3},
    {"客厅按钮装饰画_556", 16, 20, kNoAddA, 3},  {"元件235_561", 30, 34, kNoAddA, 3},
    {"客厅按钮植物_599", 21, 29, kNoAddA, 3},    {"元件296_600", 37, 37, kNoAddA, 3},
    {"衣帽间按钮灯_615", 6, 10, kNoAddA, 4},     {"元件229_617", 40, 45, kNoAddA, 4},
    {"元件230_618", 46, 50, kNoAddA, 4},         {"元件226_623", 28, 30, kNoAddA, 4},
    {"元件227_624", 16, 18, kNoAddA, 4},         {"衣帽间按钮梳妆台屏风_625", 31, 39, kNoAddA, 4},
    {"衣帽间按钮植物_651", 19, 27, kNoAddA, 4},  {"元件459_673", 39, 41, kNoAddA, kOpenRoom},
    {"元件354_693", 30, 32, kNoAddA, kOpenRoom}, {"元件572_828", 24, 25, 0, kRoom7Or8},
    {"元件552_837", 16, 19, 0, kRoom7Or8},       {"元件547_842", 20, 23, 0, kRoom7Or8},
    {"元件529_852", 26, 27, 0, kRoom7Or8},       {"元件635_873", 1, 3, 1, kRoom7Or8},
    {"元件642_880", 4, 9, 1, kRoom7Or8},         {"元件479_912", 8, 11, 0, kRoom7Or8},
    {"元件484_939", 12, 15, 0, kRoom7Or8},       {"元件489_944", 18, 21, 0, kRoom7Or8},
    {"元件494_949", 1, 2, 0, kRoom7Or8},         {"元件495_952", 22, 23, 0, kRoom7Or8},
    {"元件498_955", 16, 17, 0, kRoom7Or8},       {"元件516_970", 3, 7, 0, kRoom7Or8},
    {"元件606_977", 1, 6, 1, kRoom7Or8},         {"元件613_984", 7, 12, 1, kRoom7Or8},
    {"元件620_991", 13, 18, 1, kRoom7Or8},
};

// Unlike the decoration rows, these give a count and no range: children are numbered from 1, so a
// row with 5 items needs p1 to p5 in its clip.
constexpr SlotGroup kSlotGroups[] = {
    {"元件159_415", 4, 3, kOpenRoom}, {"元件155_419", 1, 5, kOpenRoom},
    {"元件149_425", 3, 5, kOpenRoom}, {"元件143_431", 2, 5, kOpenRoom},
    {"元件238_558", 6, 2, 3},         {"元件244_563", 5, 5, 3},
    {"元件247_569", 4, 2, kOpenRoom}, {"客厅按钮地板_572", 3, 8, 3},
    {"客厅按钮墙纸_581", 1, 8, 3},    {"衣帽间按钮地板_626", 3, 7, 4},
    {"元件283_634", 2, 8, kOpenRoom}, {"衣帽间按钮墙纸花纹_643", 1, 7, 4},
    {"元件324_701", 1, 3, kOpenRoom}, {"元件331_705", 2, 3, kOpenRoom},
    {"元件332_709", 3, 3, kOpenRoom},
};

// Only the first three slot views of a scripted room take presses, also in the rooms
// with four or six slots.
constexpr RoomView kRoomViews[] = {
    {"元件301_89", 3},
    {"客厅_98", 3},
    {"_5卧室_204", 3},
    {"公主_293", 3},
};

// "p" + n, the editor's names of numbered children.
std::string itemName(int n) {
    std::string name = std::to_string(n);
    name.insert(name.begin(), 'p');
    return name;
}

// Throws, naming the clip, when no GameRoot is found for it. The scripts call this when they run
// and not when they are registered, so a clip must already be inside the root scene when its first
// frame is scripted.
GameRoot& rootOf(Clip& c) {
    GameRoot* r = gameRootOf(c);
    if (!r) throw std::runtime_error(c.describe() + " is not inside the root scene");
    return *r;
}

void armDecorationItems(Clip& group, const DecorationGroup& row) {
    GameRoot& root = rootOf(group);
    for (int a = row.first; a <= row.last; ++a) {
        auto item = group.need<Clip>(itemName(a));
        // The tag counts from 0 while the child names count from 1: p15 gets i = 14.
        item->setTag("i", a - 1);
        // On rows with kNoAddA the tag is left off altogether. 0 is a real value and is set.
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
        // n is the child's own number, from 1, with no shift as in the decoration items' i: p3
        // gets n = 3. m is the same for the whole group.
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
    // One listener serves all the pressable children. It keeps a reference to the root, so the
    // root must still exist whenever a press arrives.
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
        // Stopping first leaves the clip on frame 1 when the slot is empty (0). Otherwise the
        // item's number is used as the frame number, so item 4 shows frame 4. The room index
        // counts from 0, hence 7 for room 8, while the slot number is used as it stands.
        c.stop();
        const int item = rootOf(c).personArray[7].at(2);
        if (item != 0) c.gotoAndStop(item);
    });
    lib.registerFrameScript("元件579_37", 1, [](Clip& c) {
        c.stop();
        // zFlag is itself the frame number and is read when this script runs, so a later change to
        // it does not move the clip by itself.
        c.gotoAndStop(rootOf(c).zFlag);
    });
}

}  // namespace

// The spans look into constant tables that live as long as the program, so callers may keep them
// and own nothing.
std::span<const DecorationGroup> decorationGroups() {
    return kDecorationGroups;
}
std::span<const SlotGroup> slotGroups() {
    return kSlotGroups;
}
std::span<const RoomView> scriptedRoomViews() {
    return kRoomViews;
}

// Each closure carries its own copy of its row. No class name occurs twice in the tables or among
// the special clips, so each class gets a single frame 1 script from here; a new row should keep
// it that way.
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
