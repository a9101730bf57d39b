/*
 * Runs a language picker without a screen: an engine, its combo box with one button per language,
 * and a simulated stage that the tests drive by pointer moves and ticks. The fixture owns the
 * library, the stage and the engine, and a callback it registers hands the current engine's picker
 * to hosts built from the library. A typical test creates the engine, places the picker on the
 * stage, points at it and then ticks, because a pointer move changes what is wanted while the
 * fading waits for a tick. Other tests leave the stage out and compare fitted font sizes with a
 * separate measurement, or with an engine that fits at once. One test runs child processes to
 * check that no thread started with the engine outlives it into process exit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "localization/CaseConversion.h"
#include "localization/McComboBox.h"
#include "localization/TranslateClass.h"
#include "runtime/display/TextField.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/text/TextLayout.h"
#include "runtime/util/DebugLog.h"
#include "tests/runtime/RuntimeWorld.h"
#include "tests/support/SourceAssets.h"

namespace {

namespace fs = std::filesystem;
using loc::LocalizationEngine;
using loc::McComboBox;

// Holds pointers only, so the texts must outlive the row; the literals in the tables here do.
struct Row {
    const char* document;
    const char* iconLabel;
    const char* code;
    const char* name;
};

// A game engine with a few languages of the shipped documents.
class SmallPicker : public loc::Localization {
  public:
    // Passes 3 for the columns: in the alignment test the fourth button starts a second row.
    SmallPicker(const loc::LocContext& context, const std::vector<Row>& rows,
                const std::string& alignment)
        : Localization(context, 3, alignment) {
        for (const Row& r : rows) addLanguage(r.document, r.iconLabel, r.code, r.name);
        // Comes after the loop, so the start language is chosen when the rows are already added.
        loadCookiesOrUseOSlangOrSetDefault();
    }
};

// Four rows are enough to fill one line of three and start the next. The French name is split into
// two literals because a hex escape takes in as many hex digits as follow, and the "a" of "ais"
// would count as one.
const std::vector<Row> kFour = {
    {"TranslateClass_EN", "en_us", "EN", "English"},
    {"TranslateClass_DE", "de", "DE", "Deutsch"},
    {"TranslateClass_FR", "fr", "FR",
     "Fran\xC3\xA7"
     "ais"},
    {"TranslateClass_SV", "sv", "SV", "Svenska"},
};

// The largest size from start down at which the text stands on one line in the field's
// box, measured apart from the engine.
int fittedSize(const rt::TextField& tf, const std::string& text, int start) {
    // A separate field takes the trial sizes, so the field under test keeps the size the engine
    // gave it.
    auto probe = std::make_shared<rt::TextField>(tf.boxWidth(), tf.boxHeight());
    probe->setLanguage(tf.language());
    probe->setText(text);
    rt::TextFormat f = tf.format();
    // Measured in bold whatever the field's own format says; a regular weight would usually be
    // narrower and let a larger size pass.
    f.bold = true;
    const int W = static_cast<int>(tf.width()), H = static_cast<int>(tf.height());
    // Tries 100 whole sizes at most: from 12 it goes down to -87 before giving up.
    for (int s = start; s > start - 100; --s) {
        f.size = s;
        probe->setFormat(f);
        // Five units must stay free in both directions, so in a box 100 wide a text of 95 fits and
        // one of 96 does not.
        if (probe->textWidth() + 5 <= W && probe->textHeight() + 5 <= H) return s;
    }
    return INT_MIN;
}

class Picker : public ::testing::Test {
  protected:
    // The callback looks up the engine when it is called, not when it is registered. A host built
    // before startGame therefore gets null, and one built later gets the picker of the engine held
    // at that moment. The log is shared by the whole process, so it is cleared last, to keep
    // earlier lines out of a test that counts them.
    Picker() {
        lib.loadSymbols();
        loc::registerPickerClasses(lib, [this](rt::DisplayObject&) -> std::shared_ptr<McComboBox> {
            return engine ? engine->mcComboBox() : nullptr;
        });
        rt::DebugLog::clear();
    }

    // Contexts made in one test share the library and the storage paths and differ in the device
    // language alone.
    loc::LocContext on(const std::string& device) {
        return {world.paths, &lib, device, lib.documentsDir()};
    }
    // The fixture keeps the engine, replacing an earlier one, so that the registered callback and
    // pick() work on the same engine as the returned picker.
    std::shared_ptr<McComboBox> startGame(const std::string& device) {
        engine = loc::TranslateClass::create(on(device));
        return engine->mcComboBox();
    }
    // Reports a missing button with ADD_FAILURE because FAIL contains a bare return, which does
    // not compile in a function that returns a value.
    std::shared_ptr<loc::LocBtnMc> button(const McComboBox& picker, const std::string& iconLabel) {
        for (const auto& b : picker.buttons())
            if (b->lang->iconLabel == iconLabel) return b;
        ADD_FAILURE() << "no button " << iconLabel;
        return nullptr;
    }
    // The return inside the loop skips the FAIL, which is reached when no label matches. FAIL
    // leaves this helper alone; the calling test goes on.
    void pick(const std::string& iconLabel) {
        for (const auto& l : engine->languages())
            if (l->iconLabel == iconLabel) return engine->pick(l);
        FAIL() << "no language " << iconLabel;
    }
    // Uses the node's bounds on the stage at the time of the call, so the picker has to be placed
    // before this is used.
    void pointAt(const rt::DisplayObject& node) {
        const rt::Rect b = node.stageBounds();
        world.stage->pointerMove(b.x + b.w / 2, b.y + b.h / 2);
    }

    // The order matters at the end of a test: members are destroyed in reverse, so the fixture
    // lets go of the engine before the stage and the library that its context refers to.
    rt::Library lib{testsupport::sourceAssets()};
    rt_test::RuntimeWorld world;
    std::shared_ptr<loc::Localization> engine;
};

// With three columns, 26 buttons give eight full rows and a ninth of two. The ninth has row index
// 8, hence -26 - 30 * 8 = -266.
TEST_F(Picker, GameLanguagesMakeNineRowsGrowingUpward) {
    auto picker = startGame("de");
    const auto& buttons = picker->buttons();
    ASSERT_EQ(buttons.size(), 26u);
    std::set<double> rows;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        const int row = static_cast<int>(i) / 3, column = static_cast<int>(i) % 3;
        const int w = static_cast<int>(buttons[i]->width());
        EXPECT_EQ(buttons[i]->y(), -26 - 30 * row);
        // Three columns are centred in a width of 150. Were a button 48 wide, the columns would
        // start at 3, 51 and 99.
        EXPECT_EQ(buttons[i]->x(), (150 - 3 * w) / 2.0 + column * w);
        rows.insert(buttons[i]->y());
    }
    EXPECT_EQ(rows.size(), 9u);
    // The set is sorted, so its first element is the smallest y, which is the topmost row as y
    // grows downward.
    EXPECT_EQ(*rows.begin(), -266);
    std::vector<std::string> top;
    for (const auto& b : buttons)
        if (b->y() == -266) top.push_back(b->lang->iconLabel);
    EXPECT_EQ(top, (std::vector<std::string>{"th", "hi"}));
    // The short top row is not centred by itself: its two buttons stand over the first two
    // columns.
    EXPECT_EQ(buttons[24]->x(), buttons[0]->x());
    EXPECT_EQ(buttons[25]->x(), buttons[1]->x());
    // Each button goes beneath the earlier ones.
    EXPECT_EQ(picker->selectPopUp()->getChildAt(0), buttons.back());
    EXPECT_EQ(picker->selectPopUp()->getChildAt(25), buttons.front());
}

// A child's finger lands anywhere in a row: the press areas tile the list with no gap,
// and the pointer on its way from the pill to the list keeps it open.
TEST_F(Picker, PressAreasCoverEveryRowWholeAndTheWayUpToThem) {
    auto picker = startGame("de");
    picker->setPosition(400, 500);
    world.stage->addChild(picker);
    pointAt(*picker->need("txt"));
    // Two ticks bring the list to full opacity before the pointer visits its rows.
    world.tick(2);
    const auto& buttons = picker->buttons();
    const int w = static_cast<int>(buttons[0]->width());
    std::optional<double> lowestBottom;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(buttons[i]->lang->iconLabel);
        const rt::Rect cell = buttons[i]->need("msk")->stageBounds();
        EXPECT_EQ(cell.w, w);
        EXPECT_EQ(cell.h, 30);  // the row step
        // The picker stands at x 400, so a press area has to begin exactly at its button's own x,
        // with no inset.
        EXPECT_EQ(cell.x, 400 + buttons[i]->x());
        if (i >= 3) {  // the row below ends where this one starts
            // Three places earlier in the list is the same column one row lower, since the rows
            // grow upward.
            EXPECT_EQ(buttons[i - 3]->need("msk")->stageBounds().y, cell.y + cell.h);
        }
        // The first button is in the lowest row, so its bottom edge is where a pointer coming up
        // from the pill enters the list.
        if (i == 0) lowestBottom = cell.y + cell.h;
        // Half a unit inside the corner keeps the point within this cell; on the shared edge
        // itself it could count for a neighbour.
        const double in = 0.5;
        const std::pair<double, double> edges[] = {{cell.x + in, cell.y + in},
                                                   {cell.x + cell.w - in, cell.y + in},
                                                   {cell.x + in, cell.y + cell.h - in},
                                                   {cell.x + cell.w - in, cell.y + cell.h - in}};
        for (const auto& [x, y] : edges) {
            world.stage->pointerMove(x, y);
            // Frame 2 is the button's look under the pointer. It must show at once, as no tick
            // runs between the moves.
            EXPECT_EQ(buttons[i]->currentFrame(), 2) << x << " " << y;
            EXPECT_TRUE(picker->listWanted()) << x << " " << y;
        }
    }
    // Straight up from the middle of the pill to the lowest row.
    const rt::Rect pill = picker->need("txt")->stageBounds();
    // Goes up one unit at a time and ends just inside the lowest row, so a gap of a unit or more
    // between pill and list would show up as a point where the list is no longer wanted.
    for (double y = pill.y; y >= *lowestBottom - 1; y -= 1) {
        world.stage->pointerMove(pill.x + pill.w / 2, y);
        EXPECT_TRUE(picker->listWanted()) << y;
    }
}

// "sideways" stands for a value the engine does not know, and it must give the same layout as left
// alignment.
TEST_F(Picker, AnyAlignmentButCentreStartsTheFirstColumnAtZero) {
    const char* alignments[] = {LocalizationEngine::MENU_ALIGNMENT_LEFT, "sideways",
                                LocalizationEngine::MENU_ALIGNMENT_CENTER};
    for (const char* alignment : alignments) {
        SCOPED_TRACE(alignment);
        SmallPicker small(on("en"), kFour, alignment);
        const auto& b = small.mcComboBox()->buttons();
        ASSERT_EQ(b.size(), 4u);
        const int w = static_cast<int>(b[0]->width());
        // The conversion to std::string makes this compare the characters; two plain char pointers
        // would compare as addresses.
        const double first = alignment == std::string(LocalizationEngine::MENU_ALIGNMENT_CENTER)
                                 ? (150 - 3 * w) / 2.0
                                 : 0;
        EXPECT_EQ(b[0]->x(), first);
        EXPECT_EQ(b[1]->x(), first + w);
        EXPECT_EQ(b[3]->x(), first);
        // The fourth button opens the second row: -26 - 30 = -56.
        EXPECT_EQ(b[3]->y(), -56);
    }
}

// The same name is shown in two ways: the picker's own field converts it to upper case, while the
// list keeps its spelling, also after another language is picked.
TEST_F(Picker, OwnNameReadsUpperCasedAndListNamesAsWritten) {
    auto picker = startGame("de");
    auto txt = picker->need<rt::TextField>("txt");
    EXPECT_EQ(txt->text(), "DEUTSCH");
    EXPECT_EQ(picker->need<rt::Clip>("flag")->currentLabel(), "de");
    for (const auto& b : picker->buttons()) {
        SCOPED_TRACE(b->lang->iconLabel);
        EXPECT_EQ(b->need<rt::TextField>("txt")->text(), b->lang->long_);
        EXPECT_EQ(b->need<rt::Clip>("flag")->currentLabel(), b->lang->iconLabel);
    }
    EXPECT_EQ(button(*picker, "ru")->need<rt::TextField>("txt")->text(),
              "P\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9");
    pick("ru");
    // The first letter is an ASCII P and the others take two bytes each in UTF-8, so the
    // conversion has to work on characters, not bytes: D1 83 becomes D0 A3.
    EXPECT_EQ(txt->text(), "P\xD0\xA3\xD0\xA1\xD0\xA1\xD0\x9A\xD0\x98\xD0\x99");  // "PУССКИЙ"
    EXPECT_EQ(picker->need<rt::Clip>("flag")->currentLabel(), "ru");
}

// A size is the largest that fits plus the adjustment of the language in use, which applies to the
// whole list and not just to that language's own name. A name that fits at 12 stands at 10 under
// "sv".
TEST_F(Picker, NamesAreFittedThenTakeTheLanguagesAdjustment) {
    auto picker = startGame("de");
    auto txt = picker->need<rt::TextField>("txt");
    struct Step {
        const char* iconLabel;
        int adjustment;
    };
    // "sv" comes twice, with other languages between, to show that adjustments do not add up: the
    // second visit must give -2 again, counted from a new fit.
    const Step steps[] = {{"sv", -2}, {"fr", -1}, {"pl", -1}, {"sv", -2}, {"de", 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.iconLabel);
        pick(s.iconLabel);
        for (const auto& b : picker->buttons()) {
            SCOPED_TRACE(b->lang->iconLabel);
            auto name = b->need<rt::TextField>("txt");
            EXPECT_EQ(name->text(), b->lang->long_);
            EXPECT_EQ(name->format().size, fittedSize(*name, b->lang->long_, 12) + s.adjustment);
        }
        // The picker's own name is measured in upper case, as it is shown, because capitals
        // usually need more width and may force a smaller size.
        const std::string own = loc::toUpperCase(engine->current()->long_);
        EXPECT_EQ(txt->text(), own);
        EXPECT_EQ(txt->format().size, fittedSize(*txt, own, 20) + s.adjustment);
    }
}

TEST_F(Picker, NamesLeftToWaitAtTheStartAreFittedAsAtOnceOneAtATimeOrByARedraw) {
    // Fitted as each language is added, then again for the start language.
    std::vector<Row> rows;
    // Takes the rows of the game's own table, so both engines hold the same languages and differ
    // in when they fit the names.
    for (const loc::LanguageRow& r : loc::TranslateClass::languageRows())
        rows.push_back({r.document, r.iconLabel, r.code, r.name});
    SmallPicker atOnce(on("th"), rows, LocalizationEngine::MENU_ALIGNMENT_CENTER);
    const auto expected = atOnce.areaFields();
    ASSERT_EQ(expected.size(), 27u);  // the names and the picker's own

    // Compares field by field in list order. The ASSERT on the count ends this lambda before an
    // index could run past the shorter list.
    auto sameAsAtOnce = [&](const loc::Localization& waited) {
        const auto fields = waited.areaFields();
        ASSERT_EQ(fields.size(), expected.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            SCOPED_TRACE(expected[i]->text());
            EXPECT_EQ(fields[i]->text(), expected[i]->text());
            EXPECT_EQ(fields[i]->format().size, expected[i]->format().size);
            EXPECT_EQ(fields[i]->format().bold, expected[i]->format().bold);
            EXPECT_EQ(fields[i]->language(), expected[i]->language());
            EXPECT_EQ(fields[i]->y(), expected[i]->y());
        }
    };
    {
        SCOPED_TRACE("one at a time");
        auto cat = loc::TranslateClass::create(on("th"));
        int steps = 0;
        while (cat->fitWaitingArea()) ++steps;
        // A call that returns true has fitted one field, and the false that ends the loop is not
        // counted, so 26 names and the picker's own make 27.
        EXPECT_EQ(steps, 27);
        sameAsAtOnce(*cat);
    }
    {
        SCOPED_TRACE("one, then a redraw");
        auto cat = loc::TranslateClass::create(on("th"));
        EXPECT_TRUE(cat->fitWaitingArea());
        // The redraw has to fit the 26 fields still waiting, which is why the next call finds
        // nothing left to do.
        cat->redrawAreas();
        EXPECT_FALSE(cat->fitWaitingArea());
        sameAsAtOnce(*cat);
    }
}

// The thread that loads their fonts early must make the fits the frames make, or it
// loads fonts for sizes and languages nobody asks for.
TEST_F(Picker, TheFitsMadeAheadAreTheOnesTheWaitingNamesGet) {
    for (const char* language : {"th", "de", "ja"}) {
        SCOPED_TRACE(language);
        auto cat = loc::TranslateClass::create(on(language));
        std::vector<loc::FitRequest> asked;
        // Set after the engine exists and before the loop, so it records the requests made for the
        // waiting names as they are fitted one by one.
        cat->fitter().setObserver([&](const loc::FitRequest& r) { asked.push_back(r); });
        while (cat->fitWaitingArea()) {
        }
        const auto& ahead = cat->fitsAhead();
        ASSERT_EQ(ahead.size(), 27u);
        ASSERT_EQ(asked.size(), ahead.size());
        // Requests are compared by position, so the fits made ahead must also come in the order in
        // which the names are fitted.
        for (std::size_t i = 0; i < asked.size(); ++i) {
            SCOPED_TRACE(asked[i].text);
            EXPECT_EQ(ahead[i].text, asked[i].text);
            EXPECT_EQ(ahead[i].format, asked[i].format);
            EXPECT_EQ(ahead[i].boxWidth, asked[i].boxWidth);
            EXPECT_EQ(ahead[i].boxHeight, asked[i].boxHeight);
            EXPECT_EQ(ahead[i].maxLines, asked[i].maxLines);
            EXPECT_EQ(ahead[i].size, asked[i].size);
            EXPECT_EQ(ahead[i].dSclX, asked[i].dSclX);
            EXPECT_EQ(ahead[i].language, asked[i].language);
        }
    }
}

// On Linux this directory has one entry per thread of the process, named by its id. The sorted set
// also gives set_difference the order it needs.
std::set<std::string> threadIds() {
    std::set<std::string> ids;
    for (const auto& t : fs::directory_iterator("/proc/self/task"))
        ids.insert(t.path().filename().string());
    return ids;
}

// Kept at namespace scope because an exit handler takes no arguments. It is built before the
// handler is registered and so is destroyed after the handler has run.
std::set<std::string> threadsStarted;  // by the engine's start

// Registered after the text libraries' exit handlers, so it runs just before them.
void failIfAThreadStartedStillRuns() {
    const std::set<std::string> now = threadIds();
    for (const std::string& id : threadsStarted) {
        // An id that is gone means the thread has ended, which is the wanted outcome.
        if (!now.count(id)) continue;
        std::fprintf(stderr, "thread %s still runs as the text libraries' exit handlers begin\n",
                     id.c_str());
        // Ends the process on the spot, without running further handlers, and the code 3 fails the
        // expected exit code of 0.
        std::_Exit(3);
    }
}

// The text libraries free what layouts use in their exit handlers, so the fits made ahead
// must be stopped and their thread joined before those run, however the process ends: with
// the engine alive, held by a static that exit destroys after those handlers (as the fuzz
// targets hold their game), in the middle of a frame (which the fits wait for), or with the
// engine gone first (as a game that ends).
TEST_F(Picker, ExitingWhileTheFitsAreMadeAheadLeavesNoThreadToTheTextLibrariesExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, as a game's
    enum class Owner { Local, Static, InAFrame, GoneFirst };
    const struct {
        const char* language;
        Owner owner;
    } cases[] = {{"th", Owner::Local},
                 {"ja", Owner::Static},
                 {"ar", Owner::InAFrame},
                 {"de", Owner::GoneFirst}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Exit handlers run in reverse order of registration, so the steps in the child are
        // ordered with care: fonts first, then the check, which thereby runs before the text
        // libraries' handlers. The thread ids are taken just before the engine is created, so the
        // difference names the threads that creation added. std::exit does not destroy local
        // variables, so the engine, and in one case the frame, is still held when the handlers
        // begin, unless the case has dropped it.
        EXPECT_EXIT(
            {
                static std::shared_ptr<loc::Localization> held;  // goes after them
                rt::TextLayout::loadFonts();  // the text libraries register their handlers
                std::atexit(failIfAThreadStartedStillRuns);
                const auto before = threadIds();
                auto cat = loc::TranslateClass::create(on(c.language));
                std::ranges::set_difference(threadIds(), before,
                                            std::inserter(threadsStarted, threadsStarted.end()));
                if (c.owner == Owner::Static) held = cat;
                std::optional<rt::TextLayout::Busy> frame;
                if (c.owner == Owner::InAFrame) frame.emplace();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));  // mid-way
                if (c.owner == Owner::GoneFirst) cat.reset();
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A tick moves the opacity by one half, so opening takes two ticks and closing two more, with a
// further one to hide the list.
TEST_F(Picker, ListFadesOutOverTwoTicksAndHidesOnTheThird) {
    auto picker = startGame("de");
    picker->setPosition(400, 500);
    world.stage->addChild(picker);
    world.tick();
    const auto& list = picker->selectPopUp();
    EXPECT_FALSE(list->visible());
    EXPECT_EQ(picker->currentFrame(), 1);

    pointAt(*picker->need("txt"));
    // The wish changes with the pointer move itself; the opacity follows from the next tick on.
    ASSERT_TRUE(picker->listWanted());
    world.tick();
    EXPECT_DOUBLE_EQ(list->alpha(), 0.5);
    EXPECT_TRUE(list->visible());
    EXPECT_EQ(picker->currentFrame(), 2);
    world.tick();
    EXPECT_DOUBLE_EQ(list->alpha(), 1);

    world.stage->pointerMove(5, 5);
    ASSERT_FALSE(picker->listWanted());
    struct Tick {
        double alpha;
        bool visible;
        int frame;
    };
    // At the second tick the list is fully transparent but still visible and the picker still on
    // frame 2. The third tick hides it and returns to frame 1, and the fourth shows that this
    // state holds.
    const Tick closing[] = {{0.5, true, 2}, {0, true, 2}, {0, false, 1}, {0, false, 1}};
    int n = 0;
    for (const Tick& t : closing) {
        SCOPED_TRACE(++n);
        world.tick();
        EXPECT_DOUBLE_EQ(list->alpha(), t.alpha);
        EXPECT_EQ(list->visible(), t.visible);
        EXPECT_EQ(picker->currentFrame(), t.frame);
    }
}

TEST_F(Picker, RestsOffTheDisplayAndRefitsAreaTextsWhenShown) {
    auto picker = startGame("de");
    rt::MouseEvent over(rt::events::MOUSE_OVER, 0, 0);
    // Sent straight to the picker, which is not on the stage and so out of the pointer's reach. On
    // the stage two ticks would open the list fully; here the opacity stays 0.
    picker->dispatchEvent(over);
    world.tick(2);
    EXPECT_DOUBLE_EQ(picker->selectPopUp()->alpha(), 0);

    auto name = button(*picker, "fr")->need<rt::TextField>("txt");
    const int size = name->format().size;
    rt::TextFormat shrunk = name->format();
    shrunk.size = 3;
    // Puts a wrong size on the field behind the engine's back. It must be put right by addChild
    // alone, as no tick comes before the check.
    name->setFormat(shrunk);
    world.stage->addChild(picker);
    EXPECT_EQ(name->format().size, size);
    world.tick();
    // The earlier mouse-over was kept: with no new pointer event, the first tick on the stage
    // begins to open the list.
    EXPECT_DOUBLE_EQ(picker->selectPopUp()->alpha(), 0.5);
}

TEST_F(Picker, PickClosesTheListAtOnceAndSwitchesTheGame) {
    auto picker = startGame("de");
    auto label = std::make_shared<rt::TextField>(300, 60);
    // Ties the label to a key, which lets the later pick rewrite it without the test touching it
    // again.
    engine->locText(*label, loc::TranslateClass::IDS_TR_PLAY, 1, true, LocalizationEngine::CASE_UP);
    ASSERT_EQ(label->text(), "SPIELEN");
    picker->setPosition(400, 500);
    world.stage->addChild(picker);
    pointAt(*picker->need("txt"));
    world.tick(2);
    ASSERT_DOUBLE_EQ(picker->selectPopUp()->alpha(), 1);

    auto french = button(*picker, "fr");
    auto msk = french->need("msk");
    pointAt(*msk);
    EXPECT_TRUE(picker->listWanted());
    EXPECT_EQ(french->currentFrame(), 2);
    // The bounds are read once before the press, so that press and release hit the same point
    // whatever the pick does to the list.
    const rt::Rect b = msk->stageBounds();
    world.stage->pointerDown(b.x + b.w / 2, b.y + b.h / 2);
    world.stage->pointerUp(b.x + b.w / 2, b.y + b.h / 2);

    // No tick has run since the release, so the list has closed at once instead of fading over two
    // ticks.
    EXPECT_DOUBLE_EQ(picker->selectPopUp()->alpha(), 0);
    EXPECT_FALSE(picker->selectPopUp()->visible());
    EXPECT_FALSE(picker->listWanted());
    EXPECT_EQ(engine->current()->iconLabel, "fr");
    EXPECT_EQ(label->text(), "JOUER");
    EXPECT_EQ(picker->need<rt::TextField>("txt")->text(),
              "FRAN\xC3\x87"
              "AIS");
    // The stored value is the language's code, "FR", and not its icon label, "fr".
    EXPECT_EQ(rt::KeyValueStore::open(world.paths, "localization")->get("loc"), "FR");
    // The pointer still rests where the button was, and a tick must not open the list again.
    world.tick();
    EXPECT_EQ(picker->currentFrame(), 1);
    EXPECT_FALSE(picker->selectPopUp()->visible());
}

TEST_F(Picker, SecondHostTakesThePickerFromTheFirst) {
    // The host gets its parent before init runs, and the checks on the returned host rely on both
    // steps being done.
    auto place = [&](rt::Container& screen) {
        auto host =
            std::dynamic_pointer_cast<loc::TranslationBox_14>(lib.instantiate("TranslationBox_14"));
        EXPECT_NE(host, nullptr);
        screen.addChild(host);
        host->init();
        return host;
    };
    auto first = std::make_shared<rt::Container>();
    auto second = std::make_shared<rt::Container>();
    world.stage->addChild(first);
    world.stage->addChild(second);

    // Without a picker a host only clears what the editor put in it.
    auto empty = place(*first);
    EXPECT_EQ(empty->locBox, nullptr);
    EXPECT_EQ(empty->numChildren(), 0);

    auto picker = startGame("de");
    auto label = std::make_shared<rt::TextField>(300, 60);
    engine->locText(*label, loc::TranslateClass::IDS_TR_PLAY, 1, true, LocalizationEngine::CASE_UP);
    // Changes the text without the engine, so finding "SPIELEN" again later proves that the label
    // was rewritten.
    label->setText("stale");
    auto one = place(*first);
    EXPECT_EQ(one->locBox, picker);
    EXPECT_EQ(one->rt, first.get());
    EXPECT_EQ(picker->parent(), one.get());
    EXPECT_EQ(one->numChildren(), 1);
    EXPECT_EQ(label->text(), "SPIELEN");  // reading the picker re-writes the keyed texts

    auto two = place(*second);
    EXPECT_EQ(two->locBox, picker);
    EXPECT_EQ(picker->parent(), two.get());
    // A display object has one parent at a time, so the second host's gain empties the first.
    EXPECT_EQ(one->numChildren(), 0);
    EXPECT_EQ(two->numChildren(), 1);
}

// The second row pairs a real document with a label that has no flag, so its texts load and the
// picture alone is missing.
TEST_F(Picker, MissingFlagShowsTheStandInAndIsReportedOnce) {
    const std::vector<Row> rows = {{"TranslateClass_DE", "de", "DE", "Deutsch"},
                                   {"TranslateClass_EN", "xx", "XX", "Nowhere"}};
    auto countFlagLines = [] {
        int n = 0;
        for (const auto& line : rt::DebugLog::lines())
            if (line.find("flag") != std::string::npos) ++n;
        return n;
    };
    SmallPicker small(on("xx"), rows, LocalizationEngine::MENU_ALIGNMENT_CENTER);
    auto picker = small.mcComboBox();
    EXPECT_EQ(picker->buttons()[0]->need<rt::Clip>("flag")->currentLabel(), "de");
    EXPECT_EQ(picker->buttons()[1]->need<rt::Clip>("flag")->currentLabel(), "gg");
    EXPECT_EQ(countFlagLines(), 1);

    // The picker's own flag keeps its picture, silently.
    auto flag = picker->need<rt::Clip>("flag");
    // The start language has no flag, so the picker's own clip has not left its first frame,
    // unlike the button's, which moved to "gg".
    EXPECT_EQ(flag->currentFrame(), 1);
    small.pick(small.languages()[0]);
    EXPECT_EQ(flag->currentLabel(), "de");
    small.pick(small.languages()[1]);
    // Going back to the language without a flag leaves the previous picture in place, while the
    // name does change.
    EXPECT_EQ(flag->currentLabel(), "de");
    EXPECT_EQ(picker->need<rt::TextField>("txt")->text(), "NOWHERE");
    EXPECT_EQ(countFlagLines(), 1);
}

}  // namespace
