#pragma once
#include <span>

namespace rt {
class Library;
}

namespace game::catalogue {

// Rooms a group serves: a room number, kOpenRoom where the editor may place it in any room,
// kRoom7Or8 for the groups whose items carry `addA`.
inline constexpr int kOpenRoom = 0;
inline constexpr int kRoom7Or8 = 78;
inline constexpr int kNoAddA = -1;

// A decoration palette: items `p<first>`..`p<last>` create decorations by their tag `i`.
struct DecorationGroup {
    const char* className;
    int first, last;
    int addA;  // kNoAddA where the group tags none
    int room;
};

// A slot palette: items `p1`..`p<items>` fill slot `slot` with item numbers 1..items.
struct SlotGroup {
    const char* className;
    int slot;
    int items;
    int room;
};

// A room view whose slot views `p1`..`p<pressable>` take the toolbar away when pressed.
struct RoomView {
    const char* className;
    int room;
    int pressable;
};

std::span<const DecorationGroup> decorationGroups();
std::span<const SlotGroup> slotGroups();
std::span<const RoomView> scriptedRoomViews();

// Binds the frame scripts of the palettes, room views, click-catcher, close button and the
// special clips of the decoration screen.
void registerCatalogue(rt::Library& library);

}  // namespace game::catalogue
