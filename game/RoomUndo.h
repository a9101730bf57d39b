#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "runtime/time/TimerManager.h"

namespace rt {
class Clip;
class DisplayObject;
}  // namespace rt

namespace game {

class GameRoot;

// A way back from Reset and from the toolbar's Remove: for a few seconds an undo button
// stands on the decoration screen, and a press on it puts the chosen room back as it was
// just before. The button is a child of the root scene only while it is offered.
class RoomUndo {
  public:
    static constexpr const char* kButtonName = "undo_btn";
    static constexpr const char* kButtonClass = "UndoButton";
    static constexpr double kOfferMs = 8000;
    // In the right-hand column under More games: clear of the tab bar, the buttons and the
    // palette pages, which open no higher than y 592.
    static constexpr double kX = 1207, kY = 470;

    // One node of a layer as it stood: its place in the layer is its place in the list.
    struct Placed {
        std::shared_ptr<rt::DisplayObject> node;
        double x, y, scaleX, scaleY, rotation;
        bool visible, mouseEnabled, mouseChildren;
    };
    // What Reset or Remove can take from the chosen room.
    struct Snapshot {
        int room = 0;
        std::vector<int> slots;
        std::vector<Placed> decorations, toolbars;
        bool toolbarsVisible = true;
        std::vector<std::shared_ptr<rt::Clip>> layerList;
        std::shared_ptr<rt::Clip> selected, created;
    };

    explicit RoomUndo(GameRoot& root);
    ~RoomUndo();
    RoomUndo(const RoomUndo&) = delete;
    RoomUndo& operator=(const RoomUndo&) = delete;

    // The chosen room as it stands now.
    Snapshot take() const;
    // Shows the button; its press restores `before`. Replaces an offer standing.
    void offer(Snapshot before);
    // Anything else that changes the room, the time running out or another screen.
    void withdraw();
    bool offered() const { return snapshot_.has_value(); }
    // The button's press: the room as the snapshot holds it, then the offer ends.
    void undo();

  private:
    void watchScreen();

    GameRoot& root_;
    std::optional<Snapshot> snapshot_;
    std::shared_ptr<rt::Clip> button_;
    rt::TimerId timer_ = 0;
    int frame_ = 0;
};

}  // namespace game
