/*
 * Exercises EventDispatcher by letting listeners append strings to a log and comparing the log
 * with an expected order, so one comparison covers which listeners ran, how often and in what
 * sequence. The first group of tests builds a bare dispatcher per test and covers priority,
 * listener identity, removal, one-shot listeners and changes made while a dispatch is under way.
 * The PropagationTest fixture instead nests three containers on a stage and sends pointer input,
 * so its log shows the path of a click through the nodes. Logs are captured by reference and must
 * stay alive for as long as events are dispatched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuntimeWorld.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/InputEvents.h"

using rt::Event;
using rt::EventDispatcher;

namespace {

const std::string kPing = "ping";

// Appends its name to a shared log; its members are the identities under test.
struct Handler {
    std::string name;
    // Not owned. It may be null as long as neither method runs, as in
    // KeyOfTagMatchesTheTaggedListener, which needs only the address of a Handler.
    std::vector<std::string>* log;
    void onEvent(Event&) { log->push_back(name); }
    void onOther() { log->push_back(name + ":other"); }
};

// The tag is copied into the closure, but the log is held by reference. Two calls with the same
// owner and tag give different closures whose keys are equal, and the removal tests rely on that.
rt::Listener logging(std::vector<std::string>& log, const void* owner, const std::string& tag) {
    return rt::listener(owner, tag, [&log, tag](Event&) { log.push_back(tag); });
}

TEST(EventsTest, HigherPriorityFirstThenRegistrationOrder) {
    EventDispatcher d;
    std::vector<std::string> log;
    int owner = 0;
    // Equal priorities are interleaved with others on purpose: a and c share 0, b and d share 5.
    // Ties must come out in registration order, which a sort that isn't stable could break.
    const std::pair<const char*, int> regs[] = {{"a", 0}, {"b", 5},  {"c", 0},
                                                {"d", 5}, {"e", -3}, {"f", 10}};
    for (const auto& [tag, prio] : regs) d.addEventListener(kPing, logging(log, &owner, tag), prio);

    d.dispatchEvent(kPing);
    // Priority 10 gives f, 5 gives b then d, 0 gives a then c, and -3 gives e.
    EXPECT_EQ(log, (std::vector<std::string>{"f", "b", "d", "a", "c", "e"}));
}

struct IdentityCase {
    const char* what;
    int secondPriority;
    // When false, the second listener belongs to h2, which logs a different name, so the log tells
    // the two objects apart.
    bool sameObject;
    bool sameMember;
    std::vector<std::string> expected;
};

class ListenerIdentity : public ::testing::TestWithParam<IdentityCase> {};

// Registers h1's onEvent at priority 0, then a second listener chosen by the case. One dispatch
// shows whether the second was treated as the same listener or kept beside the first.
TEST_P(ListenerIdentity, SameOwnerAndMemberIsOneListener) {
    const IdentityCase& c = GetParam();
    std::vector<std::string> log;
    Handler h1{"h1", &log}, h2{"h2", &log};
    EventDispatcher d;
    d.addEventListener(kPing, rt::listener(&h1, &Handler::onEvent), 0);
    Handler* second = c.sameObject ? &h1 : &h2;
    if (c.sameMember)
        d.addEventListener(kPing, rt::listener(second, &Handler::onEvent), c.secondPriority);
    else
        d.addEventListener(kPing, rt::listener(second, &Handler::onOther), c.secondPriority);

    d.dispatchEvent(kPing);
    EXPECT_EQ(log, c.expected) << c.what;
}

// Owner and member together form the identity and priority is no part of it: the second case
// repeats the registration with 9 instead of 0 and still expects a single run. Changing either the
// object or the member gives two runs.
INSTANTIATE_TEST_SUITE_P(
    EventsTest, ListenerIdentity,
    ::testing::Values(IdentityCase{"same member twice", 0, true, true, {"h1"}},
                      IdentityCase{"same member, higher priority", 9, true, true, {"h1"}},
                      IdentityCase{"same member, other object", 0, false, true, {"h1", "h2"}},
                      IdentityCase{
                          "other member, same object", 0, true, false, {"h1", "h1:other"}}));

TEST(EventsTest, RemovalFindsTheListenerByIdentity) {
    std::vector<std::string> log;
    Handler h{"h", &log}, other{"other", &log};
    EventDispatcher d;
    d.addEventListener(kPing, rt::listener(&h, &Handler::onEvent));
    d.addEventListener(kPing, rt::listener(&h, &Handler::onOther));
    const rt::Listener tagged = logging(log, &h, "tagged");
    d.addEventListener(kPing, tagged);

    // Keys that only look alike remove nothing.
    d.removeEventListener(kPing, &other, &Handler::onEvent);
    d.removeEventListener("pong", &h, &Handler::onEvent);
    // The tag is right but the owner is not, so this key must not match.
    d.removeEventListener(kPing, logging(log, &other, "tagged").key);
    d.dispatchEvent(kPing);
    EXPECT_EQ(log, (std::vector<std::string>{"h", "h:other", "tagged"}));

    log.clear();
    d.removeEventListener(kPing, &h, &Handler::onEvent);
    d.removeEventListener(kPing, logging(log, &h, "tagged").key);  // a fresh closure, same identity
    EXPECT_FALSE(d.hasListener(kPing, &h, &Handler::onEvent));
    EXPECT_TRUE(d.hasListener(kPing, &h, &Handler::onOther));
    d.dispatchEvent(kPing);
    // onEvent and onOther share an owner, so this also shows that removing one member leaves the
    // other registered.
    EXPECT_EQ(log, (std::vector<std::string>{"h:other"}));

    d.removeEventListener(kPing, &h, &Handler::onOther);
    // Asks about the event type as a whole. It turns false only now, when the last of the three
    // listeners is gone.
    EXPECT_FALSE(d.hasEventListener(kPing));
}

// keyOf(owner, tag) is how code names a tagged closure it registered earlier.
TEST(EventsTest, KeyOfTagMatchesTheTaggedListener) {
    Handler h{"h", nullptr};
    // keyOf is given no callable, so equality here means the closure itself plays no part in the
    // key.
    EXPECT_EQ(rt::keyOf(&h, "tagged"), rt::listener(&h, "tagged", [](Event&) {}).key);

    EventDispatcher d;
    d.addEventListener(kPing, rt::listener(&h, "tagged", [](Event&) {}));
    EXPECT_TRUE(d.hasListener(kPing, rt::keyOf(&h, "tagged")));
    d.removeEventListener(kPing, rt::keyOf(&h, "tagged"));
    EXPECT_FALSE(d.hasEventListener(kPing));
}

// Tags are the identity of closures; two different tags must stay two listeners even
// when they share a long common prefix.
TEST(EventsTest, DistinctLongTagsAreDistinctListeners) {
    std::vector<std::string> log;
    int owner = 0;
    EventDispatcher d;
    // The two tags differ only in their last character, after 17 shared ones. A key built from a
    // shortened tag would make the second registration look like a repeat and log one entry.
    d.addEventListener(kPing, logging(log, &owner, "thumbnailClicked_1"));
    const rt::Listener second = logging(log, &owner, "thumbnailClicked_2");
    d.addEventListener(kPing, second);
    d.dispatchEvent(kPing);
    EXPECT_EQ(log, (std::vector<std::string>{"thumbnailClicked_1", "thumbnailClicked_2"}));

    log.clear();
    d.removeEventListener(kPing, second.key);
    d.dispatchEvent(kPing);
    EXPECT_EQ(log, (std::vector<std::string>{"thumbnailClicked_1"}));
}

// The one-shot listener has to be taken out before its callback is invoked. Were it removed
// afterwards, the dispatch inside the callback would find it again and recurse without end.
TEST(EventsTest, OneShotRunsOnceEvenWhenItRedispatches) {
    EventDispatcher d;
    int owner = 0, runs = 0, plain = 0;
    const rt::Listener once = rt::listener(&owner, "once", [&](Event&) {
        ++runs;
        d.dispatchEvent(kPing);  // nested dispatch must not find it again
    });
    d.addOneShotListener(kPing, once);
    d.addEventListener(kPing, rt::listener(&owner, "plain", [&](Event&) { ++plain; }));

    d.dispatchEvent(kPing);
    EXPECT_EQ(runs, 1);
    // The nested dispatch skips the one-shot and raises plain to 1, then the outer one carries on
    // and raises it to 2.
    EXPECT_EQ(plain, 2);  // nested and outer dispatch
    EXPECT_FALSE(d.hasListener(kPing, once.key));

    d.dispatchEvent(kPing);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(plain, 3);
}

TEST(EventsTest, ChangesDuringDispatchTakeEffectSafely) {
    EventDispatcher d;
    std::vector<std::string> log;
    int owner = 0;
    const rt::Listener doomed = logging(log, &owner, "doomed");
    // The closure below needs its own key in order to remove itself, so the key is taken
    // beforehand from a throwaway listener with the same owner and tag.
    const rt::ListenerKey firstKey = logging(log, &owner, "first").key;
    d.addEventListener(kPing, rt::listener(&owner, "first", [&](Event&) {
                           log.push_back("first");
                           // Restricts the changes to the very first log entry, so they are made
                           // once.
                           if (log.size() == 1) {
                               d.addEventListener(kPing, logging(log, &owner, "added"),
                                                  100);  // would sort first
                               d.removeEventListener(kPing, doomed.key);
                               d.removeEventListener(kPing, firstKey);  // itself
                           }
                       }));
    d.addEventListener(kPing, doomed);
    d.addEventListener(kPing, logging(log, &owner, "last"));

    d.dispatchEvent(kPing);
    // The added listener is left out despite its priority of 100, because it joined after this
    // dispatch began. The doomed one is dropped although its turn had not yet come.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));

    log.clear();
    d.dispatchEvent(kPing);
    // The next dispatch sees all three changes: added now runs, ahead of last, while first and
    // doomed are gone.
    EXPECT_EQ(log, (std::vector<std::string>{"added", "last"}));
}

// The removal happens in a dispatch of another event type, two levels down, while the outer
// dispatch still has victim ahead of it. The outer one must notice and skip it.
TEST(EventsTest, RemovalInsideNestedDispatchHoldsForTheOuterOne) {
    EventDispatcher d;
    std::vector<std::string> log;
    int owner = 0;
    bool nested = false;
    const rt::Listener victim = logging(log, &owner, "victim");
    d.addEventListener(kPing, rt::listener(&owner, "outer", [&](Event&) {
                           log.push_back("outer");
                           if (nested) return;
                           nested = true;
                           d.addEventListener("inner", rt::listener(&owner, "remover", [&](Event&) {
                                                  d.removeEventListener(kPing, victim.key);
                                              }));
                           d.dispatchEvent("inner");
                       }));
    d.addEventListener(kPing, victim);

    d.dispatchEvent(kPing);
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
}

// Bubbling through a display chain: inner -> middle -> outer, all on the stage.
class PropagationTest : public ::testing::Test {
  protected:
    // Reading the box numbers as x, y, width and height, inner starts at 100 + 10 = 110 on both
    // axes and reaches 160, so the click at 120, 120 lands on it.
    void SetUp() override {
        outer = rt_test::box("outer", 100, 100, 300, 300);
        middle = std::make_shared<rt::Container>();
        middle->setName("middle");
        inner = rt_test::box("inner", 10, 10, 50, 50);
        middle->addChild(inner);
        outer->addChild(middle);
        world.stage->addChild(outer);
        for (auto* n : {inner.get(), middle.get(), outer.get()}) {
            // Two listeners per node are needed to tell stopPropagation, which lets b run after a,
            // from stopImmediatePropagation, which does not.
            for (const char* tag : {"a", "b"}) {
                const std::string label = n->name() + "." + tag;
                n->addEventListener(rt::events::CLICK,
                                    rt::listener(n, tag, [this, label](Event& e) {
                                        log.push_back(label);
                                        // A test that sets stopAt must set stop as well, before
                                        // click(), since calling an empty std::function throws.
                                        if (label == stopAt) stop(e);
                                    }));
            }
        }
    }
    void click() {
        world.stage->pointerDown(120, 120);
        world.stage->pointerUp(120, 120);
    }

    rt_test::RuntimeWorld world;
    std::shared_ptr<rt::Container> outer, middle, inner;
    std::vector<std::string> log;
    std::string stopAt;
    std::function<void(Event&)> stop;
};

TEST_F(PropagationTest, ClickBubblesFromTargetToStageWithCurrentTarget) {
    std::vector<std::pair<std::string, std::string>> seen;
    world.stage->addEventListener(
        rt::events::CLICK, rt::listener(this, "stage", [&](Event& e) {
            auto* t = dynamic_cast<rt::DisplayObject*>(e.target());
            // ASSERT_NE returns from the lambda only, not from the test. An early return leaves
            // seen empty, which the comparison at the end then reports as well.
            ASSERT_NE(t, nullptr);
            seen.emplace_back(t->name(), e.currentTarget() == world.stage.get() ? "stage" : "?");
            auto* me = dynamic_cast<rt::MouseEvent*>(&e);
            ASSERT_NE(me, nullptr);
            EXPECT_EQ(me->stageX, 120);
        }));
    click();
    EXPECT_EQ(log, (std::vector<std::string>{"inner.a", "inner.b", "middle.a", "middle.b",
                                             "outer.a", "outer.b"}));
    // A single entry shows that the stage listener ran once, with inner still the target while
    // currentTarget had moved on to the stage.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"inner", "stage"}}));
}

TEST_F(PropagationTest, StopPropagationFinishesTheCurrentNodeOnly) {
    stopAt = "middle.a";
    stop = [](Event& e) { e.stopPropagation(); };
    click();
    // middle.b still runs because it sits on the node where the event was stopped; outer hears
    // nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"inner.a", "inner.b", "middle.a", "middle.b"}));
}

TEST_F(PropagationTest, StopImmediatePropagationEndsAtOnce) {
    stopAt = "middle.a";
    stop = [](Event& e) { e.stopImmediatePropagation(); };
    click();
    // Here middle.b is cut off too, although it is on the same node as the listener that stopped
    // the event.
    EXPECT_EQ(log, (std::vector<std::string>{"inner.a", "inner.b", "middle.a"}));
}

}  // namespace
