/*
 * Drives the two localization engines, Localization and LocalizationOrb, over small documents
 * written to a temporary folder, and inspects the fields they write and the records they keep. The
 * fixture writes the documents first, the engine then registers five languages, and start() makes
 * one current; only after that do locText and writeInArea register fields. Cases that hold for
 * both engines are typed tests, while those about exact sizes and scaling run on the game engine
 * alone. Several tests switch language afterwards to see fields re-fitted from their stored
 * records.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "localization/Localization.h"
#include "localization/LocalizationOrb.h"
#include "runtime/display/Container.h"
#include "runtime/display/TextField.h"
#include "runtime/storage/StoragePaths.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using loc::LocalizationEngine;

using Lines = std::vector<std::pair<std::string, std::string>>;

// A document as the catalogues ship them: byte-order mark, CR LF line ends, end line.
void writeDocument(const fs::path& file, const Lines& lines) {
    // Binary mode, so that the CR LF written below is not expanded to CR CR LF where text mode
    // translates line ends.
    std::ofstream out(file, std::ios::binary);
    out << "\xEF\xBB\xBF// test document\r\n";
    for (const auto& [key, text] : lines) out << key << '=' << text << "\r\n";
    out << "// end of document DO NOT REMOVE THAT LINE\r\n";
}

// The same texts go into each language's document, so a size that changes with the language comes
// from the language and not from the wording. IDS_WIDE has no space to wrap at, and IDS_EMPTY is
// present but without text.
const Lines kShared = {
    {"IDS_TWO", "Hello world"},      {"IDS_WIDE", "Supercalifragilistic"},
    {"IDS_CAP", "Hello world"},      {"IDS_ACC", "\xC3\xA9t\xC3\xA9 chaud"},  // "été chaud"
    {"IDS_THREE", "one two\\three"}, {"IDS_EMPTY", ""},
};

struct TestLanguage {
    const char* code;
    const char* iconLabel;
    const char* longText;  // IDS_LONG: short in English, long in German
};
const TestLanguage kLanguages[] = {
    {"EN", "en_us", "Hi"}, {"DE", "de", "Donaudampfschifffahrtsgesellschaft"},
    {"SV", "sv", "Hi"},    {"FR", "fr", "Hi"},
    {"PL", "pl", "Hi"},
};

// An engine with the five small test languages of the context's documents folder, driven
// by hand.
template <class Base>
class TinyEngine : public Base {
  public:
    // Only registers the languages. None is current until start() is called, which the test of
    // locText before any language depends on.
    explicit TinyEngine(const loc::LocContext& context) : Base(context) {
        for (const TestLanguage& l : kLanguages)
            this->addLanguage(l.code, l.iconLabel, l.code, std::string("Name ") + l.code);
    }
    void start() { this->loadCookiesOrUseOSlangOrSetDefault(); }
    // Looks up by icon label, not by code: "en_us" works and "EN" does not. An unknown label is
    // recorded as a failure and leaves the language unchanged.
    void switchTo(const std::string& iconLabel) {
        for (const auto& l : this->languages())
            if (l->iconLabel == iconLabel) return this->changeLang(l);
        FAIL() << "no language " << iconLabel;
    }
};

// Makes a field with no parent, so its y is also its place for the tests that work out a centre.
// The size is set through the format because that is where the engines take the starting size for
// locText.
std::shared_ptr<rt::TextField> field(double w, double h, int size, double y = 0) {
    auto tf = std::make_shared<rt::TextField>(w, h);
    rt::TextFormat f;
    f.size = size;
    tf->setFormat(f);
    tf->setY(y);
    return tf;
}

class EngineFixture : public ::testing::Test {
  protected:
    // The documents exist before the engines of the derived fixtures are made.
    EngineFixture() {
        fs::create_directories(docs);
        for (const TestLanguage& l : kLanguages) {
            Lines lines = kShared;
            lines.emplace_back("IDS_LONG", l.longText);
            writeDocument(docs / (std::string(l.code) + ".txt"), lines);
        }
    }
    // Runs while the engine members still exist. The error_code overload keeps a failed removal
    // from throwing out of the clean-up.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The order of these four members matters: each initializer uses those above it, and the
    // constructor body that writes the documents runs after them all.
    fs::path dir = testsupport::freshTempDir("loc-engine");
    fs::path docs = dir / "docs";
    rt::StoragePaths paths{dir / "data"};
    loc::LocContext context{paths, nullptr, "en", docs};
};

// Runs each typed test once per engine. Derived members are reached through this-> in those tests
// because the base depends on the type parameter.
template <class Base>
class BothEngines : public EngineFixture {
  protected:
    TinyEngine<Base> tested{context};
    // Picks the expected column in tests where the two engines differ.
    static constexpr bool kGame = std::is_same_v<Base, loc::Localization>;
};
using EngineTypes = ::testing::Types<loc::Localization, loc::LocalizationOrb>;
TYPED_TEST_SUITE(BothEngines, EngineTypes);

// For cases whose expected numbers are stated for loc::Localization only.
class GameEngine : public EngineFixture {
  protected:
    TinyEngine<loc::Localization> engine{context};
};

// A field is registered once, by its first locText. A second call with other arguments re-applies
// the stored record instead of replacing it.
TYPED_TEST(BothEngines, LaterLocTextOnAFieldKeepsTheFirstCallsKeyLinesCaseAndPlace) {
    auto& engine = this->tested;
    engine.start();
    auto tf = field(300, 80, 20, 100);
    engine.locText(*tf, "IDS_CAP", 2, true, LocalizationEngine::CASE_UP);
    ASSERT_EQ(tf->text(), "HELLO WORLD");
    const int size = tf->format().size;
    // locText starts one point above the field's own size, so 20 becomes 21, and this text fits
    // without shrinking.
    EXPECT_EQ(size, 21);
    const double y = tf->y();
    // The field starts at y 100 with height 80, so its centre is 140. The text is centred there
    // and raised by 2.
    EXPECT_DOUBLE_EQ(y, -2 + 140 - tf->textHeight() / 2);

    // Everything of the second call is ignored, its place and the field's grown size too.
    tf->setY(500);
    // The field now stands at 500 and has size 21. Were these taken afresh, the centre would be
    // 540 and the start size 22; the record keeps 140 and 21.
    engine.locText(*tf, "IDS_ACC", 1, true, LocalizationEngine::CASE_LOW, false);
    EXPECT_EQ(tf->text(), "HELLO WORLD");
    EXPECT_EQ(tf->format().size, size);
    EXPECT_DOUBLE_EQ(tf->y(), y);
    ASSERT_EQ(engine.keyedFields().size(), 1u);
    const auto* r = engine.keyedRecord(*tf);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->key, "IDS_CAP");
    EXPECT_EQ(r->centreY, 140);
    EXPECT_EQ(r->maxLine, 2);
    EXPECT_EQ(r->toCase, LocalizationEngine::CASE_UP);
    EXPECT_EQ(r->startSize, 21);
    EXPECT_TRUE(r->toCenter);
}

TYPED_TEST(BothEngines, LocTextBeforeAnyLanguageLeavesTheFieldAloneAndUnregistered) {
    auto& engine = this->tested;
    auto tf = field(300, 80, 20, 10);
    tf->setText("as placed");
    engine.locText(*tf, "IDS_TWO");
    EXPECT_EQ(tf->text(), "as placed");
    EXPECT_EQ(tf->format().size, 20);
    EXPECT_EQ(tf->y(), 10);
    EXPECT_TRUE(engine.keyedFields().empty());
    EXPECT_EQ(engine.keyedRecord(*tf), nullptr);

    // Not registered, so the first language does not write it either.
    engine.start();
    EXPECT_EQ(tf->text(), "as placed");
}

// Limits are clamped when stored, in both kinds of record: 0 and -3 become 1, and 1000 becomes
// 999.
TYPED_TEST(BothEngines, LineLimitsAreStoredWithinOneTo999) {
    auto& engine = this->tested;
    engine.start();
    const std::pair<int, int> cases[] = {{0, 1},     {-3, 1},     {1, 1},
                                         {999, 999}, {1000, 999}, {123456, 999}};
    for (const auto& [given, stored] : cases) {
        SCOPED_TRACE(given);
        // A fresh field for each case, since a second locText on the same one would keep the first
        // limit.
        auto keyed = field(300, 60, 14);
        engine.locText(*keyed, "IDS_TWO", given);
        ASSERT_NE(engine.keyedRecord(*keyed), nullptr);
        EXPECT_EQ(engine.keyedRecord(*keyed)->maxLine, stored);
        auto area = field(300, 60, 14);
        engine.writeInArea(*area, "Hello world", given, 12);
        ASSERT_NE(engine.areaRecord(*area), nullptr);
        EXPECT_EQ(engine.areaRecord(*area)->maxLines, stored);
    }
}

// The marker is the key between exclamation marks, and the case mode applies to it as to any text.
// A key whose text is empty is treated like one that is absent.
TYPED_TEST(BothEngines, MissingTextShowsTheKeyMarkerInTheCaseMode) {
    auto& engine = this->tested;
    engine.start();
    struct Case {
        const char* key;
        const char* mode;
        const char* shown;
    };
    const Case cases[] = {
        {"IDS_TR_NOPE", LocalizationEngine::CASE_LOW, "!!!ids_tr_nope!!!"},
        {"IDS_TR_NOPE", LocalizationEngine::CASE_UP, "!!!IDS_TR_NOPE!!!"},
        {"IDS_TR_NOPE", LocalizationEngine::CASE_NO, "!!!IDS_TR_NOPE!!!"},
        {"IDS_EMPTY", LocalizationEngine::CASE_LOW, "!!!ids_empty!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.mode);
        auto tf = field(600, 60, 14);
        engine.locText(*tf, c.key, 1, true, c.mode);
        EXPECT_EQ(tf->text(), c.shown);
    }
}

// In the rows below, the game's CASE_UP_FIRST raises the first lowercase a-z letter that starts a
// word, so "Hello world" becomes "Hello World" but "one two" becomes "One two". The promotion
// engine raises the very first character, accented ones included. With CASE_UP_FIRST_ALL the game
// also raises the word after a line break, and the promotion engine does not. An unknown mode
// changes nothing.
TYPED_TEST(BothEngines, UpperFirstModesDifferBetweenTheEngines) {
    auto& engine = this->tested;
    engine.start();
    struct Case {
        const char* key;
        const char* mode;
        const char* game;
        const char* promo;
    };
    const Case cases[] = {
        {"IDS_CAP", LocalizationEngine::CASE_UP_FIRST, "Hello World", "Hello world"},
        {"IDS_ACC", LocalizationEngine::CASE_UP_FIRST, "\xC3\xA9t\xC3\xA9 Chaud",
         "\xC3\x89t\xC3\xA9 chaud"},
        {"IDS_ACC", LocalizationEngine::CASE_UP_FIRST_ALL, "\xC3\xA9t\xC3\xA9 Chaud",
         "\xC3\x89t\xC3\xA9 Chaud"},
        {"IDS_THREE", LocalizationEngine::CASE_UP_FIRST_ALL, "One Two\nThree", "One Two\nthree"},
        {"IDS_THREE", LocalizationEngine::CASE_UP_FIRST, "One two\nthree", "One two\nthree"},
        {"IDS_THREE", "noSuchMode", "one two\nthree", "one two\nthree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.mode);
        auto tf = field(600, 120, 14);
        engine.locText(*tf, c.key, 3, true, c.mode);
        EXPECT_EQ(tf->text(), this->kGame ? c.game : c.promo);
    }
}

// Three lines are allowed, yet a word without spaces must stay on one and shrink instead. Fitting
// starts at 31, hence the strict upper bound.
TEST_F(GameEngine, SingleWideWordShrinksToTheLargestSizeOnOneLineAndIsNeverBroken) {
    engine.start();
    auto tf = field(120, 40, 30);
    engine.locText(*tf, "IDS_WIDE", 3);
    EXPECT_EQ(tf->text(), "Supercalifragilistic");
    const int size = tf->format().size;
    EXPECT_LT(size, 31);
    // The fit leaves 5 units spare in width and in height, and the probe below uses the same
    // margin.
    EXPECT_LE(tf->textWidth() + 5, 120);
    EXPECT_LE(tf->textHeight() + 5, 40);

    // One point larger it would not have fitted.
    auto probe = std::make_shared<rt::TextField>(120, 40);
    // The language affects how text is shaped and so how wide it is; without it the probe could
    // measure something else.
    probe->setLanguage(tf->language());
    probe->setText(tf->text());
    rt::TextFormat f = tf->format();
    f.size = size + 1;
    probe->setFormat(f);
    // Exceeding the box in one direction is enough to make the larger size unfit.
    EXPECT_FALSE(probe->textWidth() + 5 <= 120 && probe->textHeight() + 5 <= 40);
}

TEST_F(GameEngine, FittingTextKeepsItsStartSizeThenTakesTheLanguagesAdjustment) {
    engine.start();
    auto keyed = field(300, 60, 20);
    engine.locText(*keyed, "IDS_TWO", 2);
    // The field's own 30 is not used: writeInArea takes its start size from the argument, 20,
    // without the extra point that locText adds.
    auto area = field(300, 60, 30);
    engine.writeInArea(*area, "Hello world", 1, 20);
    // The sequence also shows that each change re-fits from the stored start size.
    struct Step {
        const char* iconLabel;
        int keyedSize, areaSize;
    };
    // Against English, Swedish is two points smaller, French and Polish one, and German equal.
    // Going from pl to sv would give 18 if the shown 20 were reduced; the stored 21 gives 19.
    const Step steps[] = {{"en_us", 21, 20}, {"sv", 19, 18}, {"fr", 20, 19},   {"pl", 20, 19},
                          {"sv", 19, 18},    {"de", 21, 20}, {"en_us", 21, 20}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.iconLabel);
        engine.switchTo(s.iconLabel);
        EXPECT_EQ(keyed->text(), "Hello world");
        EXPECT_EQ(keyed->format().size, s.keyedSize);
        EXPECT_TRUE(keyed->format().bold);
        EXPECT_EQ(area->text(), "Hello world");
        EXPECT_EQ(area->format().size, s.areaSize);
    }
}

// The long German word forces a small size. Returning to the short English text must restore 25,
// that is 24 plus one, and not stay at the German size.
TEST_F(GameEngine, RefitAfterALanguageChangeStartsFromTheStoredStartSize) {
    engine.start();
    engine.switchTo("de");
    auto tf = field(150, 40, 24);
    engine.locText(*tf, "IDS_LONG", 1);
    ASSERT_EQ(tf->text(), "Donaudampfschifffahrtsgesellschaft");
    const int german = tf->format().size;
    ASSERT_LT(german, 25);
    engine.switchTo("en_us");
    EXPECT_EQ(tf->text(), "Hi");
    EXPECT_EQ(tf->format().size, 25);
    engine.switchTo("de");
    EXPECT_EQ(tf->format().size, german);
}

TEST_F(GameEngine, SquashedTransformFitsTextsAsIfTenPercentWider) {
    engine.start();
    const int start = 20;
    // Width of the text at the start size, and a box it fits only without the correction.
    auto probe = field(1000, 60, start);
    probe->setText("Hello world");
    rt::TextFormat bold = probe->format();
    bold.bold = true;
    probe->setFormat(bold);
    const double w = probe->textWidth();
    // Five percent wider than the text, plus the margin of 5. With a text width of 100 the box is
    // 110: uncorrected the text needs 105 and fits, while ten percent wider it needs 115 and must
    // shrink.
    const double box = std::round(w * 1.05) + 5;
    ASSERT_GT(w * 0.05, 2);  // room for the box to sit strictly between the two widths

    struct Case {
        double parentX, parentY, ownX, ownY;
        double dSclX;
    };
    // What counts is the horizontal scale divided by the vertical one, whether from the parent or
    // the field: 1.5/2 is 0.75 and corrected, 0.5/0.5 is 1 and not. The close pairs place the
    // edges between 0.7449 and 0.7451, and between 0.8049 and 0.8051.
    const Case cases[] = {
        {0.75, 1, 1, 1, 1.1},  {0.8, 1, 1, 1, 1.1}, {1, 1.25, 1, 1, 1.1},   {1.5, 2, 1, 1, 1.1},
        {1, 1, 0.75, 1, 1.1},  {1, 1, 0.8, 1, 1.1}, {0.7451, 1, 1, 1, 1.1}, {0.8049, 1, 1, 1, 1.1},
        {1, 1, 1, 1, 1.0},     {0.7, 1, 1, 1, 1.0}, {0.7449, 1, 1, 1, 1.0}, {0.8051, 1, 1, 1, 1.0},
        {0.5, 0.5, 1, 1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.parentX << "/" << c.parentY << " own " << c.ownX << "/" << c.ownY);
        auto parent = std::make_shared<rt::Container>();
        parent->setScaleX(c.parentX);
        parent->setScaleY(c.parentY);
        // The box is given in the parent's units, so the field's own scale divides it.
        auto tf = field(box / c.ownX, 60 / c.ownY, start, 10);
        tf->setScaleX(c.ownX);
        tf->setScaleY(c.ownY);
        parent->addChild(tf);
        // Taken before writeInArea, which moves the field.
        const double centreY = tf->y() + tf->height() / 2;
        engine.writeInArea(*tf, "Hello world", 1, start);
        EXPECT_DOUBLE_EQ(engine.dSclX(), c.dSclX);
        if (c.dSclX > 1)
            EXPECT_LT(tf->format().size, start);
        else
            EXPECT_EQ(tf->format().size, start);
        EXPECT_EQ(tf->text(), "Hello world");
        // The text height is multiplied by this ratio when the field is centred, so under a
        // squashed scale the text sits lower than its plain height would give.
        const double r = tf->scaleFactorA() / tf->scaleFactorD();
        EXPECT_NEAR(tf->y(), -2 + centreY - tf->textHeight() * r / 2, 1e-9);
    }
}

// Asking for a redraw stores one entry and touches no field. The period is seconds times frames
// with the fraction dropped: 1.99 at 30 gives 59.7, stored as 59.
TEST_F(GameEngine, RedrawEveryNSecondsOnlyRecordsAnEntry) {
    engine.start();
    auto tf = field(300, 60, 20);
    engine.locText(*tf, "IDS_TWO");
    tf->setText("left as is");
    struct Case {
        double seconds;
        int fps;
        int period;
    };
    const Case cases[] = {{2.5, 30, 75}, {1.99, 30, 59}, {0.5, 24, 12}, {1, -1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // A negative value in the table means that the argument is left out; the default then
        // gives 30 frames for one second.
        if (c.fps < 0)
            engine.redrawEveryNseconds(c.seconds);
        else
            engine.redrawEveryNseconds(c.seconds, c.fps);
        // Each call replaces the entry under the same name, so the count stays at one across the
        // cases.
        ASSERT_EQ(engine.redrawStack().size(), 1u);
        const auto it = engine.redrawStack().find("RedrawEveryNSec");
        ASSERT_NE(it, engine.redrawStack().end());
        EXPECT_EQ(it->second, (std::array<int, 3>{0, c.period, 999999999}));
    }
    EXPECT_EQ(tf->text(), "left as is");
}

// Screens register their labels on every visit: a field that went with its clip leaves
// the lists, one that lives on stays registered and is redrawn.
TYPED_TEST(BothEngines, FieldsGoneWithTheirClipLeaveTheListsAndLiveOnesStay) {
    auto& engine = this->tested;
    engine.start();
    auto kept = field(300, 80, 20);
    engine.locText(*kept, "IDS_TWO");
    for (int visit = 0; visit < 50; ++visit) {
        auto screen = std::make_shared<rt::Container>();
        auto label = field(300, 80, 20), area = field(300, 80, 20);
        screen->addChild(label);
        screen->addChild(area);
        engine.locText(*label, "IDS_TWO");
        engine.writeInArea(*area, "free text");
        // The kept field and this visit's label. If gone labels stayed listed, the second visit
        // would already count three.
        EXPECT_EQ(engine.keyedFields().size(), 2u);
        EXPECT_EQ(engine.areaFields().size(), 1u);
    }  // the screen and its fields are gone with the visit
    EXPECT_EQ(engine.keyedFields().size(), 1u);
    EXPECT_TRUE(engine.areaFields().empty());
    // Re-fits what is still registered, with fifty screens' fields already destroyed, so the
    // engine must not reach for them.
    engine.switchTo("de");
    EXPECT_EQ(kept->text(), "Hello world");
    ASSERT_NE(engine.keyedRecord(*kept), nullptr);
    EXPECT_EQ(engine.keyedRecord(*kept)->key, "IDS_TWO");
    // A new field may be given the memory of a destroyed one, and it must still not be found under
    // the old field's record.
    EXPECT_EQ(engine.keyedRecord(*field(10, 10, 10)), nullptr);
}

}  // namespace
