/*
 * Shows a scrolling list of entries with a fixed pool of row clips, which are moved and redrawn as
 * the list travels. redraw supplies the entries, and show binds the stage's pointer events before
 * opening, since opening does nothing without a bound stage. On each frame tick turns a drag, a
 * fling or a held arrow into calls of moveStep, which shifts the container and has two rows
 * recycled when enough distance has built up. A press and release on the same row without
 * scrolling reaches the click callback. rewind puts the view back into its starting state so that
 * it can be used again.
 */
#include "promo/View.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "localization/LocORBIVANTA.h"
#include "promo/GameInfo.h"
#include "promo/OrbiVanta.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"
#include "runtime/media/Image.h"

namespace promo {
namespace {

constexpr double kTopOffset = 3 * View::BTN_H;
// Reset value of _shiftY, the travel that decides when rows are recycled. At the top moveStep
// takes two rows off again, so it settles at two row heights while the container rests at
// kTopOffset.
constexpr double kTopShift = 4 * View::BTN_H;
constexpr const char* kIconName = "icon_img";

void text(rt::Clip& c, const char* field, const char* key) {
    auto tf = c.need<rt::TextField>(field);
    tf->setMouseEnabled(false);
    OrbiVanta::host().catalogue()->locText(*tf, key, 1, true, loc::LocalizationEngine::CASE_UP);
}

}  // namespace

View::View(rt::Library& lib, ClickCallback onClick) : _click(std::move(onClick)) {
    _skin = lib.create("McMoreGamesAppSkin");
    if (!_skin) throw std::runtime_error("the library has no McMoreGamesAppSkin");
    _skin->setVisible(false);
    _holder = std::make_shared<rt::Container>();
    _holder->setY(-2 * BTN_H - 12);
    _cont = std::make_shared<rt::Container>();
    _cont->setY(kTopOffset);
    _holder->addChild(_cont);
    // Places the rows just above the skin's lowest child, or at index 0 if the skin has no
    // children.
    _skin->addChildAt(_holder, std::min(1, _skin->numChildren()));
    for (int i = 0; i < _btnH; ++i) {
        auto mc = lib.create("McMoreGamesAppBtn");
        if (!mc) throw std::runtime_error("the library has no McMoreGamesAppBtn");
        mc->setY(i * BTN_H);
        // The row receives the mouse events as a whole, so a press on one of its parts and a
        // release on another still belong to the same row.
        mc->setMouseChildren(false);
        mc->setButtonMode(true);
        // The listeners capture a plain pointer because a shared one, held by the clip's own
        // listener, would keep the clip alive for good.
        rt::Clip* raw = mc.get();
        mc->addEventListener(
            rt::events::MOUSE_DOWN,
            rt::listener(this, "rowDown", [this, raw](rt::Event&) { onRowDown(raw); }));
        mc->addEventListener(
            rt::events::MOUSE_UP,
            rt::listener(this, "rowUp", [this, raw](rt::Event& e) { onRowUp(raw, e); }));
        text(*mc->need<rt::Clip>("btnInstall"), "txt", loc::LocORBIVANTA::IDS_TR_INSTALL);
        text(*mc->need<rt::Clip>("featured"), "txt", loc::LocORBIVANTA::IDS_TR_NEW);
        mc->need<rt::Clip>("loadingCircle")->stop();
        _cont->addChild(mc);
        _arrBtn.push_back({mc, i, nullptr});
    }
    auto head = _skin->need<rt::Clip>("mcHead");
    text(*head, "txt", loc::LocORBIVANTA::IDS_TR_MORE_GAMES);
    head->need("btnClose")
        ->addEventListener(rt::events::MOUSE_UP, rt::listener(this, "close", [this](rt::Event&) {
                               if (!visible()) return;
                               // Sent before closing, so listeners still find the view on the
                               // stage.
                               OrbiVanta::DISPACHER.dispatchEvent(OrbiVanta::MOREAPPS_DISMISSED);
                               setVisible(false);
                           }));
    auto arrow = [this](const char* name, double speed) {
        auto btn = _skin->need<rt::Clip>(name);
        btn->setButtonMode(true);
        btn->addEventListener(rt::events::MOUSE_DOWN,
                              rt::listener(this, name, [this, speed](rt::Event& e) {
                                  // The speed stays set until onRootUp clears it. Stopping the
                                  // event keeps it from the stage's listener, which would
                                  // otherwise start a drag.
                                  _scrollSpeedEnterFrame = speed;
                                  e.stopPropagation();
                              }));
    };
    arrow("btnUp", -BTN_SCROLL_SPD);
    arrow("btnDown", BTN_SCROLL_SPD);
    // tick changes the arrows' visibility, so the built state is noted here for rewind to restore.
    upShownBuilt_ = _skin->need("btnUp")->visible();
    downShownBuilt_ = _skin->need("btnDown")->visible();
    _skin->addEventListener(rt::events::ENTER_FRAME,
                            rt::listener(this, "tick", [this](rt::Event&) { tick(); }));
}

View::~View() {
    // The stage may outlive the view, and its listeners hold this, so they have to go.
    unbindRoot();
    if (_skin) {
        _skin->removeAllListeners();
        if (_skin->parent()) _skin->parent()->removeChild(_skin.get());
    }
}

void View::rewind() {
    _click = nullptr;
    unbindRoot();
    if (_skin->parent()) _skin->parent()->removeChild(_skin.get());
    _skin->setVisible(false);
    _skin->setX(0);
    _skin->setScaleX(1);
    _skin->setScaleY(1);
    _skin->need("btnUp")->setVisible(upShownBuilt_);
    _skin->need("btnDown")->setVisible(downShownBuilt_);
    openedOnce_ = false;
    resetPointer();
    _loadingCircleFrm = 1;
    _shiftY = kTopShift;
    _glbTop = 0;
    _cont->setY(kTopOffset);
    // Recycling turns the pool round; the first row built is still the first child.
    const auto built = _cont->getChildAt(0);
    const auto first = std::find_if(_arrBtn.begin(), _arrBtn.end(),
                                    [&built](const Row& r) { return r.mc == built; });
    // After one recycleDown the pool order is 2, 3, ..., 0, 1, while the container's child order
    // is unchanged. Rotating to the first child restores 0, 1, 2, ..., so the loop below gives
    // each clip its original index and position.
    std::rotate(_arrBtn.begin(), first, _arrBtn.end());
    for (int i = 0; i < _btnH; ++i) {
        Row& row = _arrBtn[static_cast<std::size_t>(i)];
        row.inx = i;
        row.mc->setY(i * BTN_H);
        row.mc->setVisible(true);
        auto ico = row.mc->need<rt::Clip>("ico");
        if (auto old = ico->getChildByName(kIconName)) ico->removeChild(old.get());
        ico->need("skeleton")->setVisible(true);
        auto spinner = row.mc->need<rt::Clip>("loadingCircle");
        spinner->setVisible(true);
        if (spinner->currentFrame() != 1) spinner->gotoAndStop(1);
    }
    // The empty list makes drawRow hide every row, clear its title and release its entry.
    redraw({});
}

double View::offset() const {
    return _cont->y();
}

// Row indexes and the scroll position are kept, so a new list appears at the place reached in the
// old one.
void View::redraw(Entries list) {
    _arrGames = std::move(list);
    for (Row& r : _arrBtn) drawRow(r);
}

// Entries are matched by address. One that no row shows at the moment is skipped; it is drawn in
// its current state when a row next takes it up.
void View::entryChanged(const GameInfo& g) {
    for (Row& r : _arrBtn)
        if (r.gl.get() == &g) drawRow(r);
}

void View::drawRow(Row& row) {
    rt::Clip& mc = *row.mc;
    // An index past either end or an empty slot hides the row, which lets recycling run past the
    // last entry.
    const bool has = row.inx >= 0 && row.inx < static_cast<int>(_arrGames.size()) &&
                     _arrGames[static_cast<std::size_t>(row.inx)];
    auto title = mc.need<rt::TextField>("txtTitle");
    if (!has) {
        mc.setVisible(false);
        row.gl.reset();
        title->setText("");
        return;
    }
    row.gl = _arrGames[static_cast<std::size_t>(row.inx)];
    const GameInfo& g = *row.gl;
    mc.setVisible(true);
    title->setText(g.title);
    mc.need("featured")->setVisible(g.featured != 0);
    auto ico = mc.need<rt::Clip>("ico");
    auto skeleton = ico->need("skeleton");
    auto spinner = mc.need<rt::Clip>("loadingCircle");
    // A recycled row may still carry the previous entry's picture, so the placeholder and spinner
    // come back first and the old icon goes. A loaded icon then takes the placeholder's position
    // and size, whatever its own dimensions.
    skeleton->setVisible(true);
    spinner->setVisible(true);
    if (auto old = ico->getChildByName(kIconName)) ico->removeChild(old.get());
    if (g.icon_bmp) {
        auto bmp =
            std::make_shared<rt::Bitmap>(g.icon_bmp, g.icon_bmp->width(), g.icon_bmp->height());
        bmp->setName(kIconName);
        bmp->setSmoothing(true);
        bmp->setPosition(skeleton->x(), skeleton->y());
        bmp->setWidth(skeleton->width());
        bmp->setHeight(skeleton->height());
        ico->addChild(bmp);
        skeleton->setVisible(false);
        spinner->setVisible(false);
    }
}

// Scrolling.

void View::tick() {
    if (!visible()) return;
    const int n = static_cast<int>(_arrGames.size());
    // Set anew on each frame, so the damping below doesn't build up while an arrow is held: a
    // speed of 10 would move the list 9 each frame.
    if (_scrollSpeedEnterFrame != 0) _speedY = _scrollSpeedEnterFrame;
    const double top = kTopOffset;
    const double bottom = std::trunc(-BTN_H * (n - 9) + 1.2 * BTN_H);
    _skin->need("btnUp")->setVisible(n > VISIBLE_BUTTONS_ON_SCREEN && offset() < top);
    _skin->need("btnDown")->setVisible(n > VISIBLE_BUTTONS_ON_SCREEN && offset() > bottom);

    // One counter drives every spinner, so they turn in step, and it wraps from the last frame to
    // 1.
    _loadingCircleFrm = _loadingCircleFrm >= _loadingCircleFrmTotal ? 1 : _loadingCircleFrm + 1;
    for (Row& r : _arrBtn) {
        auto spinner = r.mc->need<rt::Clip>("loadingCircle");
        if (spinner->visible() && r.mc->visible()) spinner->gotoAndStop(_loadingCircleFrm);
    }

    rt::Stage* st = _skin->stage();
    const double y = st ? st->mouseY() : _mYLast;
    if (_press) {
        // Positive means the pointer went up: from 300 to 280 gives 20, and moveStep lowers the
        // container's offset by that much.
        _speedY = _mYLast - y;
        _mYLast = y;
        if (std::abs(_speedY) > std::abs(_speedYMax)) _speedYMax = _speedY;
    } else {
        _speedY *= 0.9;
    }
    // The first frame after a release takes up the remembered peak speed as a fling. The peak is
    // halved on each frame: a drag step of 40 leaves 20 for a release seen on the next frame, or
    // 10 after one more frame held still.
    if (!_press && _pressLast) _speedY = _speedYMax;
    _pressLast = _press;
    _speedYMax /= 2;
    // Marks the gesture as a scroll, so that onRowUp doesn't take its release for a click.
    if (_press && std::abs(_speedY) > 3) _scrolling = true;
    if (std::abs(_speedY) < 1) return;
    const double dir = _speedY > 0 ? 1 : -1;
    double left = std::abs(_speedY);
    // Steps are at most one row high, because moveStep recycles no more than two rows per call.
    // With a BTN_H of 50, a speed of 120.7 would become steps of 50, 50 and 20.
    while (left >= BTN_H) {
        moveStep(dir * BTN_H);
        left -= BTN_H;
    }
    moveStep(dir * std::trunc(left));
}

void View::moveStep(double d) {
    const int n = static_cast<int>(_arrGames.size());
    double off = offset() - d;
    _shiftY -= d;
    // When the pool can hold the whole list, travel and offset are limited as a pair, one row
    // height apart as they are at rest. With 8 entries, _shiftY stops at BTN_BORDER_OFFSET and the
    // container one row height above that value.
    if (n <= _btnH && _shiftY < (8 - n) * BTN_H + BTN_BORDER_OFFSET) {
        _shiftY = (8 - n) * BTN_H + BTN_BORDER_OFFSET;
        off = (9 - n) * BTN_H + BTN_BORDER_OFFSET;
    }
    // Has to precede recycling, which may read this offset or replace it at either end of the
    // list.
    _cont->setY(off);
    if (_shiftY < -2 * BTN_H) {
        recycleDown();
        _shiftY += 2 * BTN_H;
    } else if (_shiftY > 2 * BTN_H) {
        recycleUp();
        _shiftY -= 2 * BTN_H;
    }
}

void View::recycleUp() {
    // At the top the list is pinned. The caller then takes two rows off _shiftY, leaving it on the
    // threshold, so the next upward step pins it again.
    if (_glbTop <= 0) {
        _cont->setY(kTopOffset);
        _shiftY = kTopShift;
        return;
    }
    for (int k = 0; k < 2; ++k) {
        --_glbTop;
        Row row = _arrBtn.back();
        _arrBtn.pop_back();
        row.mc->setY(row.mc->y() - _btnH * BTN_H);
        row.inx = _glbTop;
        // Drawn before it is put back, because the pool stores this copy and needs the entry that
        // drawRow sets. With _glbTop at 4, the two passes take up entries 3 and 2, keeping the
        // pool in screen order.
        drawRow(row);
        _arrBtn.insert(_arrBtn.begin(), row);
    }
}

void View::recycleDown() {
    const int n = static_cast<int>(_arrGames.size());
    if (_glbTop + _btnH >= n) {
        _shiftY = -kTopShift;
        // The larger value wins, so the container can't pass the lower end: 11 row heights below
        // zero plus BTN_BORDER_OFFSET for 20 entries.
        _cont->setY(std::max(offset(), static_cast<double>(-BTN_H * (n - 9) + BTN_BORDER_OFFSET)));
        return;
    }
    for (int k = 0; k < 2; ++k) {
        ++_glbTop;
        Row row = _arrBtn.front();
        _arrBtn.erase(_arrBtn.begin());
        row.mc->setY(row.mc->y() + _btnH * BTN_H);
        row.inx = _glbTop + 10;
        drawRow(row);
        _arrBtn.push_back(row);
    }
}

// Input.

void View::bindRoot(rt::Stage* stage) {
    if (!stage) return;
    stage->addEventListener(rt::events::MOUSE_DOWN,
                            rt::listener(this, "rootDown", [this](rt::Event&) { onRootDown(); }));
    stage->addEventListener(rt::events::MOUSE_UP,
                            rt::listener(this, "rootUp", [this](rt::Event&) { onRootUp(); }));
    _stage = stage->shared_from_this();
}

void View::unbindRoot() {
    if (auto s = _stage.lock()) {
        s->removeEventListener(rt::events::MOUSE_DOWN, rt::keyOf(this, "rootDown"));
        s->removeEventListener(rt::events::MOUSE_UP, rt::keyOf(this, "rootUp"));
    }
    _stage.reset();
}

void View::onRootDown() {
    if (_press) return;
    _press = true;
    // Starts the drag at the press point; otherwise the next tick would measure from an old
    // position and make the list jump.
    if (auto s = _stage.lock()) _mYLast = static_cast<rt::Stage*>(s.get())->mouseY();
    _speedYMax = 0;
}

// _speedY and the peak are left alone, since tick needs the peak for the fling.
void View::onRootUp() {
    _scrollSpeedEnterFrame = 0;
    _press = false;
    _scrolling = false;
}

void View::onRowDown(rt::Clip* row) {
    _objHit = row;
}

void View::onRowUp(rt::Clip* row, rt::Event& e) {
    if (row != _objHit || _scrolling) return;
    // A shared copy keeps the entry alive during the callback, even if that replaces the list.
    std::shared_ptr<GameInfo> gl;
    for (const Row& r : _arrBtn)
        if (r.mc.get() == row) gl = r.gl;
    if (!gl) return;
    if (_click) _click(*gl);
    // Stopping the event means onRootUp won't see this release, so its resets are repeated here.
    _scrollSpeedEnterFrame = 0;
    _press = false;
    _scrolling = false;
    e.stopPropagation();
}

void View::show(rt::Stage& displayRoot) {
    unbindRoot();
    bindRoot(&displayRoot);
    setVisible(true);
}

bool View::visible() const {
    // Open means attached to a parent; the skin's own visible flag isn't consulted.
    return _skin && _skin->parent() != nullptr;
}

void View::resetPointer() {
    _speedY = _speedYMax = _scrollSpeedEnterFrame = 0;
    _press = _pressLast = _scrolling = false;
    _objHit = nullptr;
}

void View::setVisible(bool open) {
    if (open) {
        auto s = _stage.lock();
        auto* st = static_cast<rt::Stage*>(s.get());
        if (!st) return;
        openedOnce_ = true;
        _skin->setX(0);
        _skin->setVisible(true);
        OrbiVanta::host().catalogue()->loadCookiesOrUseOSlangOrSetDefault();
        // Width and height are scaled separately, so the skin fills the stage and stretches if the
        // proportions differ from the design.
        _skin->setScaleX(st->stageWidth() / kDesignWidth);
        _skin->setScaleY(st->stageHeight() / kDesignHeight);
        st->addChild(_skin);
    } else {
        if (!openedOnce_) return;
        _skin->setVisible(false);
        _skin->setX(5000);
        if (_skin->parent()) _skin->parent()->removeChild(_skin.get());
    }
    // Runs after opening and closing alike, so no leftover speed or pressed row carries over into
    // the next showing.
    resetPointer();
}

}  // namespace promo
