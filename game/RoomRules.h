#pragma once
#include <algorithm>

namespace game {

// What differs between the eight rooms, apart from their slot arrays and editor content.
struct RoomRules {
    int tabs;                    // tabs `ctrl_mc1`.. of the room's tab bar
    double openY;                // palette holder y with a page open
    const char* prefix;          // decoration class prefix
    const char* prefixAddA;      // prefix for palette items tagged addA = 1, or null
    int suggestFrom, suggestTo;  // frames of the show screen's `click_mc1`
};

inline constexpr double kPaletteClosedY = 900;

inline constexpr RoomRules kRoomRules[8] = {
    {10, 697.6, "p1c", nullptr, 2, 6},  {10, 697.6, "p1s", nullptr, 3, 6},
    {10, 697.6, "p1a", nullptr, 1, 2},  {10, 697.6, "p1m", nullptr, 1, 3},
    {10, 568.85, "p1e", nullptr, 1, 4}, {9, 582.4, "p1d", nullptr, 1, 5},
    {11, 641.8, "gzC", "pdd", 1, 6},    {11, 641.8, "mfC", "pAd", 1, 7},
};

// Room numbers run from 1; anything else reads as room 1.
inline const RoomRules& roomRules(int room) {
    return kRoomRules[std::clamp(room, 1, 8) - 1];
}

}  // namespace game
