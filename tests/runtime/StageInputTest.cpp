/*
 * Moves, presses and releases a pointer at stage coordinates and checks which node gets which
 * event, and in what order. The fixture listens on the stage itself, where events sent to nodes
 * further down arrive too, and keeps them in one log that tests clear between gestures. What
 * decides the target is tested as well: stacking order, visibility and the transforms of every
 * parent. Further tests cover dragging, child lists and sizes, which rest on the same tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "RuntimeWorld.h"
#include "runtime/events/InputEvents.h"

using rt::Container;
using rt::Event;
using rt_test::box;

namespace {

// Records "type:targetName" for every pointer event that reaches the stage.
class StageInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* type : {rt::events::MOUSE_DOWN, rt::events::MOUSE_UP, rt::events::CLICK,
                                 rt::events::MOUSE_OVER, rt::events::MOUSE_OUT}) {
            // One listener for each type, all writing to the same log, so the order between
            // different types is kept.
            stage().addEventListener(type, rt::listener(this, type, [this](Event& e) {
                                         // The target is the node that was hit, not the stage on
                                         // which the listener sits. The cast gives null for a
                                         // target that is no display object, which is logged as a
                                         // question mark.
                                         auto* t = dynamic_cast<rt::DisplayObject*>(e.target());
                                         log.push_back(e.type() + ":" + (t ? t->name() : "?"));
                                     }));
        }
    }
    rt::Stage& stage() { return *world.stage; }
    // No move comes first: the press itself updates what the pointer is over, which is why a first
    // click logs mouseOver ahead of mouseDown.
    void click(double x, double y) {
        stage().pointerDown(x, y);
        stage().pointerUp(x, y);
    }
    // Leaves out the over, out, down and up entries, for tests that care only about who was
    // clicked.
    std::vector<std::string> clicks() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.starts_with("click:")) out.push_back(l);
        return out;
    }

    rt_test::RuntimeWorld world;
    std::vector<std::string> log;
};

TEST_F(StageInputTest, ClickNeedsDownAndUpOnTheSameTarget) {
    stage().addChild(box("a", 0, 0, 100, 100));
    stage().addChild(box("b", 200, 0, 100, 100));

    click(50, 50);
    EXPECT_EQ(log,
              (std::vector<std::string>{"mouseOver:a", "mouseDown:a", "mouseUp:a", "click:a"}));

    log.clear();
    // The pointer is still over a from the click before, so this press adds no second mouseOver.
    stage().pointerDown(50, 50);
    stage().pointerUp(250, 50);  // released over another node
    EXPECT_EQ(log,
              (std::vector<std::string>{"mouseDown:a", "mouseOut:a", "mouseOver:b", "mouseUp:b"}));

    log.clear();
    stage().pointerDown(500, 500);  // nothing there
    stage().pointerUp(250, 50);
    // A press that hit no node must not pair up with the release over b.
    EXPECT_TRUE(clicks().empty());
}

TEST_F(StageInputTest, HiddenNodesLetThePointerThrough) {
    auto below = box("below", 0, 0, 200, 200);
    auto group = std::make_shared<Container>();
    group->setName("group");
    auto inner = box("inner", 0, 0, 200, 200);
    group->addChild(inner);
    auto cover = box("cover", 0, 0, 200, 200);
    // Later children lie on top, so from bottom to top the stack is below, group with inner,
    // cover. All three boxes fill the same area, which leaves visibility alone to decide the
    // target.
    stage().addChild(below);
    stage().addChild(group);
    stage().addChild(cover);

    struct Case {
        bool cover, group, inner;
        const char* expected;
    };
    // The same nodes serve every case. Each case sets all three flags, so nothing carries over
    // from the one before.
    const Case cases[] = {
        {true, true, true, "click:cover"},
        {false, true, true, "click:inner"},
        {false, false, true, "click:below"},  // a hidden parent hides its children
        {false, true, false, "click:below"}};
    for (const Case& c : cases) {
        cover->setVisible(c.cover);
        group->setVisible(c.group);
        inner->setVisible(c.inner);
        log.clear();
        click(100, 100);
        EXPECT_EQ(clicks(), (std::vector<std::string>{c.expected}))
            << "cover " << c.cover << " group " << c.group << " inner " << c.inner;
    }
}

TEST_F(StageInputTest, MouseChildrenOffMakesTheContainerTheTarget) {
    auto panel = std::make_shared<Container>();
    panel->setName("panel");
    panel->setPosition(100, 100);
    panel->addChild(box("button", 10, 10, 50, 50));
    stage().addChild(panel);

    // The panel stands at 100, 100, so this is 20, 20 inside it, within the button's 10 to 60.
    click(120, 120);
    EXPECT_EQ(clicks(), (std::vector<std::string>{"click:button"}));

    // The button's rectangle still catches the pointer, but the event now goes to the panel in its
    // place.
    panel->setMouseChildren(false);
    log.clear();
    click(120, 120);
    EXPECT_EQ(clicks(), (std::vector<std::string>{"click:panel"}));
}

TEST_F(StageInputTest, OverAndOutFireWhenTheTargetChanges) {
    stage().addChild(box("a", 0, 0, 100, 100));
    stage().addChild(box("b", 100, 0, 100, 100));

    stage().pointerMove(10, 10);
    stage().pointerMove(20, 20);  // same target: nothing new
    stage().pointerMove(150, 10);
    // Nothing lies here, so b gets its out and no over follows.
    stage().pointerMove(400, 400);
    EXPECT_EQ(log,
              (std::vector<std::string>{"mouseOver:a", "mouseOut:a", "mouseOver:b", "mouseOut:b"}));
}

TEST_F(StageInputTest, DragKeepsTheGrabOffsetInAScaledParent) {
    auto parent = std::make_shared<Container>();
    parent->setPosition(50, 0);
    parent->setScaleX(2);
    auto piece = box("piece", 10, 20, 40, 40);  // stage x 70..150, y 20..60
    parent->addChild(piece);
    stage().addChild(parent);
    // The drag starts inside the press handler, so the grab offset is taken at the point of the
    // press.
    piece->addEventListener(rt::events::MOUSE_DOWN,
                            rt::listener(this, "grab", [&](Event&) { piece->startDrag(); }));

    // In the parent the press is at x (80 - 50) / 2 = 15, which is 5 past the piece's 10. The
    // parent does not scale y, so there it is 30 - 20 = 10.
    stage().pointerDown(80, 30);  // 5 local units right of and 10 below the piece's origin
    stage().pointerMove(150, 100);
    EXPECT_DOUBLE_EQ(piece->x(), 50 - 5);  // (150 - 50) / 2 = 50 in the parent
    EXPECT_DOUBLE_EQ(piece->y(), 100 - 10);

    piece->stopDrag();
    stage().pointerMove(300, 300);
    EXPECT_DOUBLE_EQ(piece->x(), 45);
    EXPECT_DOUBLE_EQ(piece->y(), 90);
}

// Child-list operations on a container holding a, b, c, d.
struct ChildOp {
    const char* what;
    std::function<void(Container&)> op;
    std::vector<std::string> expected;
};

std::vector<std::string> names(const Container& c) {
    std::vector<std::string> out;
    for (const auto& ch : c.children()) out.push_back(ch->name());
    return out;
}

TEST_F(StageInputTest, ChildListOperations) {
    auto named = [](const char* n) {
        auto d = std::make_shared<rt::DisplayObject>();
        d->setName(n);
        return d;
    };
    // An index is a position in the resulting list: moving a to 2 gives b, c, a, d.
    const std::vector<ChildOp> ops = {
        {"addChildAt front",
         [&](Container& c) { c.addChildAt(named("x"), 0); },
         {"x", "a", "b", "c", "d"}},
        {"addChildAt middle",
         [&](Container& c) { c.addChildAt(named("x"), 2); },
         {"a", "b", "x", "c", "d"}},
        {"addChildAt end",
         [&](Container& c) { c.addChildAt(named("x"), 4); },
         {"a", "b", "c", "d", "x"}},
        {"addChildAt existing moves it",
         [&](Container& c) { c.addChildAt(c.getChildByName("d"), 0); },
         {"d", "a", "b", "c"}},
        {"setChildIndex up",
         [&](Container& c) { c.setChildIndex(c.getChildByName("a").get(), 2); },
         {"b", "c", "a", "d"}},
        {"setChildIndex down",
         [&](Container& c) { c.setChildIndex(c.getChildByName("d").get(), 0); },
         {"d", "a", "b", "c"}},
        {"swapChildrenAt", [&](Container& c) { c.swapChildrenAt(0, 3); }, {"d", "b", "c", "a"}},
        {"removeChildAt",
         [&](Container& c) { EXPECT_EQ(c.removeChildAt(1)->name(), "b"); },
         {"a", "c", "d"}},
        {"removeChildAt bad index",
         [&](Container& c) { EXPECT_THROW(c.removeChildAt(4), std::out_of_range); },
         {"a", "b", "c", "d"}},
        {"setChildIndex bad index",
         [&](Container& c) {
             // With four children, 4 is a valid place for addChildAt, which then appends, but not
             // for setChildIndex, where the list does not grow and 3 is the last place.
             EXPECT_THROW(c.setChildIndex(c.getChildAt(0).get(), 4), std::out_of_range);
         },
         {"a", "b", "c", "d"}},
        {"swapChildrenAt bad index",
         [&](Container& c) { EXPECT_THROW(c.swapChildrenAt(0, -1), std::out_of_range); },
         {"a", "b", "c", "d"}},
    };
    for (const ChildOp& op : ops) {
        auto c = std::make_shared<Container>();
        for (const char* n : {"a", "b", "c", "d"}) c->addChild(named(n));
        op.op(*c);
        EXPECT_EQ(names(*c), op.expected) << op.what;
        // The loop below uses expected[i] for each child, which could run past its end if the
        // lists differ in length.
        if (names(*c) != op.expected) continue;
        // Order, index, lookup by name and parent must all tell the same story after each
        // operation.
        for (int i = 0; i < c->numChildren(); ++i) {
            EXPECT_EQ(c->getChildIndex(c->getChildAt(i).get()), i) << op.what;
            EXPECT_EQ(c->getChildByName(op.expected[i]), c->getChildAt(i)) << op.what;
            EXPECT_EQ(c->getChildAt(i)->parent(), c.get()) << op.what;
        }
    }

    // A node moved to another container leaves the first; a stranger has no index.
    auto a = std::make_shared<Container>(), b = std::make_shared<Container>();
    auto n = a->addChild(named("n"));
    // The move needs no removeChild: adding n to b takes it out of a, so a node has one parent at
    // a time.
    b->addChild(n);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(a->getChildIndex(n.get()), -1);
    EXPECT_EQ(a->getChildByName("n"), nullptr);
    EXPECT_EQ(n->parent(), b.get());
    // A container inside itself would turn the tree into a loop.
    EXPECT_THROW(b->addChild(b), std::invalid_argument);
}

TEST_F(StageInputTest, SizeFollowsNegativeScaleAndRotation) {
    auto g = std::make_shared<rt::Graphic>(rt::Rect{0, 0, 100, 50}, 0, 1);
    struct Case {
        double scaleX, rotation, width, height;
    };
    // Sizes are those of the upright box around the result and are never negative. With scale 2
    // and rotation -90 the 100 x 50 rectangle becomes 200 x 50 and is then turned to 50 x 200.
    const Case cases[] = {
        {1, 0, 100, 50}, {-1, 0, 100, 50}, {1, 90, 50, 100}, {-1, 90, 50, 100}, {2, -90, 50, 200}};
    for (const Case& c : cases) {
        g->setScaleX(c.scaleX);
        g->setRotation(c.rotation);
        // The tolerance is needed because the cosine of 90 degrees is not exactly 0 in floating
        // point.
        EXPECT_NEAR(g->width(), c.width, 1e-9)
            << "scaleX " << c.scaleX << " rotation " << c.rotation;
        EXPECT_NEAR(g->height(), c.height, 1e-9)
            << "scaleX " << c.scaleX << " rotation " << c.rotation;
    }
}

}  // namespace

TEST_F(StageInputTest, HitTestingFollowsEveryTransformOnTheWay) {
    // outer (moved, scaled 2) > mid (rotated 90) > leaf (mirrored), a 10 x 10 box at 0,0.
    auto outer = std::make_shared<Container>();
    outer->setName("outer");
    outer->setPosition(100, 100);
    outer->setScaleX(2);
    outer->setScaleY(2);
    auto mid = std::make_shared<Container>();
    mid->setName("mid");
    mid->setRotation(90);
    auto leaf = box("leaf", 0, 0, 10, 10);
    leaf->setScaleX(-1);
    mid->addChild(leaf);
    outer->addChild(mid);
    stage().addChild(outer);

    // leaf covers local x in [-10, 0], y in [0, 10]; rotated by 90 and scaled by 2 that is
    // stage x in [80, 100], y in [80, 100].
    struct Case {
        double x, y;
        bool hit;
    };
    // Undoing the transforms for 90, 90: less 100 is -10, -10; halved is -5, -5; turned back by 90
    // is -5, 5; mirrored is 5, 5, inside the box. For 110, 90 the same steps give y = -5, outside
    // it.
    for (const Case& c : {Case{90, 90, true}, Case{81, 99, true}, Case{110, 90, false},
                          Case{90, 110, false}, Case{105, 105, false}}) {
        EXPECT_EQ(stage().hitTarget({c.x, c.y}) == leaf.get(), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(StageInputTest, OneGestureAcrossTwoTargetsKeepsTheEventOrder) {
    stage().addChild(box("a", 0, 0, 100, 100));
    stage().addChild(box("b", 100, 0, 100, 100));
    stage().pointerMove(50, 50);
    stage().pointerDown(50, 50);
    stage().pointerMove(150, 50);
    // Coming back to a before the release keeps the click: only the targets of the press and the
    // release are compared, not what was passed between them.
    stage().pointerMove(60, 50);
    stage().pointerUp(60, 50);
    EXPECT_EQ(log,
              (std::vector<std::string>{"mouseOver:a", "mouseDown:a", "mouseOut:a", "mouseOver:b",
                                        "mouseOut:b", "mouseOver:a", "mouseUp:a", "click:a"}));
}

TEST_F(StageInputTest, ADragReleasedOverNothingEndsThroughTheStage) {
    auto a = box("a", 0, 0, 100, 100);
    stage().addChild(a);
    int released = 0;
    // Listening on the stage means the drag can be ended without the release having to be sent to
    // a itself.
    stage().addEventListener(rt::events::MOUSE_UP, rt::listener(&released, "up", [&](Event&) {
                                 a->stopDrag();
                                 ++released;
                             }));
    stage().pointerDown(50, 50);
    // The last pointer position, 50, 50, sets the grab offset, so the move to 450 puts a at x =
    // 450 - 50 = 400.
    a->startDrag();
    stage().pointerMove(450, 50);
    stage().pointerUp(450, 50);  // nothing is there
    EXPECT_EQ(released, 1);
    stage().pointerMove(500, 90);
    // A drag still running would have moved a on to 500 - 50 = 450.
    EXPECT_EQ(a->x(), 400) << "no longer dragged";
}
