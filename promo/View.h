#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace rt {
class Clip;
class Container;
class DisplayObject;
class Event;
class Library;
class Stage;
}  // namespace rt

namespace promo {

class GameInfo;

// The overlay's screen: the skin stretched over the display, eleven recycled rows that
// scroll by drag, fling and arrows, and clicks on rows that were not scrolls.
class View {
  public:
    static constexpr int BTN_H = 128;
    static constexpr int BTN_BORDER_OFFSET = 75;
    static constexpr int BTN_SCROLL_SPD = 36;
    static constexpr int VISIBLE_BUTTONS_ON_SCREEN = 8;
    static constexpr int kDesignWidth = 1280, kDesignHeight = 960;
    using Entries = std::vector<std::shared_ptr<GameInfo>>;
    using ClickCallback = std::function<void(const GameInfo&)>;

    struct Row {
        std::shared_ptr<rt::Clip> mc;
        int inx = 0;
        std::shared_ptr<GameInfo> gl;
    };

    View(rt::Library& library, ClickCallback onClick);
    ~View();

    // Back to how it was built, keeping the art: closed, unscrolled, no rows, spinners at
    // their first frame, and no click handler. A new session of the client takes it so as
    // not to build it again.
    void rewind();
    void setOnClick(ClickCallback onClick) { _click = std::move(onClick); }

    // Redraws every pooled row from the list.
    void redraw(Entries list);
    // Redraws the rows that show this entry (its icon arrived).
    void entryChanged(const GameInfo& g);
    void show(rt::Stage& displayRoot);
    bool visible() const;
    void setVisible(bool open);

    const std::shared_ptr<rt::Clip>& skin() const { return _skin; }
    const std::vector<Row>& rows() const { return _arrBtn; }
    double offset() const;
    double shiftY() const { return _shiftY; }
    int firstPooled() const { return _glbTop; }
    bool scrolling() const { return _scrolling; }
    // One frame of scrolling; the skin's frame tick runs it while the overlay is open.
    void tick();

  private:
    static constexpr int _btnH = 11;
    static constexpr int _loadingCircleFrmTotal = 20;

    void drawRow(Row& row);
    void moveStep(double d);
    void recycleUp();
    void recycleDown();
    void bindRoot(rt::Stage* stage);
    void unbindRoot();
    void onRootDown();
    void onRootUp();
    void onRowDown(rt::Clip* row);
    void onRowUp(rt::Clip* row, rt::Event& e);
    void resetPointer();

    ClickCallback _click;
    std::shared_ptr<rt::Clip> _skin;
    std::shared_ptr<rt::Container> _holder, _cont;
    double _shiftY = 4 * BTN_H;
    int _glbTop = 0;
    std::vector<Row> _arrBtn;
    Entries _arrGames;
    bool _press = false, _pressLast = false, _scrolling = false;
    double _mYLast = 0, _speedY = 0, _speedYMax = 0, _scrollSpeedEnterFrame = 0;
    rt::Clip* _objHit = nullptr;
    int _loadingCircleFrm = 1;
    std::weak_ptr<rt::DisplayObject> _stage;
    bool openedOnce_ = false;
    // The arrows as the art has them, until the first frame open sets them.
    bool upShownBuilt_ = true, downShownBuilt_ = true;
};

}  // namespace promo
