/*
 * Exercises the translation dictionary from raw document to looked-up text, with small documents
 * written in place. Decoding drops a leading byte order mark and mends malformed bytes, parsing
 * fills the map line by line, and a lookup turns to a reserve dictionary when its own text is
 * empty or absent. Problems are reported through the shared debug log rather than thrown, so the
 * tests compare exact log lines as well as texts. Parsing again replaces the former contents.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "localization/DocumentFiles.h"
#include "localization/LocLanguage.h"
#include "localization/TestDictionary.h"
#include "runtime/util/DebugLog.h"

namespace loc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The UTF-8 byte order mark, three bytes that make one character.
const std::string kBom = "\xEF\xBB\xBF";

// The exact line getTxt logs for an empty or absent text, once for each dictionary that lacks it.
std::string absentLine(const std::string& key) {
    return "[!!!LOCALISATION ERROR!!!] ::getTxt text is absent: " + key;
}

// Looks into the map directly, so neither the reserve nor the log is touched. No value means the
// key was not stored, which differs from a stored empty text.
std::optional<std::string> stored(const TestDictionary& d, const std::string& key) {
    const auto it = d.dic().find(key);
    if (it == d.dic().end()) return std::nullopt;
    return it->second;
}

// The log is shared by the whole process, so it is emptied before each test; lines left by an
// earlier one would break the exact comparisons.
class DictionaryTest : public ::testing::Test {
  protected:
    void SetUp() override { rt::DebugLog::clear(); }
    std::vector<std::string> log() { return rt::DebugLog::lines(); }
    TestDictionary dict;
};

// A row without a text expects the key to be missing from the map, not to be stored empty.
struct ParseCase {
    const char* what;
    std::string document;
    std::string key;
    std::optional<std::string> text;
};

class ParseRules : public DictionaryTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseRules, StoresWhatTheLineRulesSay) {
    const ParseCase& c = GetParam();
    dict.parseAndFillDic(c.document);
    EXPECT_EQ(stored(dict, c.key), c.text) << c.what;
    // Lines that are skipped or shortened are no errors and must leave the log empty.
    EXPECT_THAT(log(), IsEmpty()) << c.what;
}

// Lines are split at LF, and the last character of each is dropped as if it were the CR.
// "IDS_A=abc" with CR LF therefore gives "abc", but with LF alone gives "ab". The length test
// counts that last character too, in code points: "A=b" and its CR make 4 and are skipped, "AB=c"
// and its CR make 5 and are parsed. The row with two Chinese characters has 8 bytes but only 4
// code points, so it is skipped as well.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseRules,
    ::testing::Values(
        ParseCase{"CR LF line end", "IDS_A=abc\r\n", "IDS_A", "abc"},
        ParseCase{"LF-only line end loses the last letter", "IDS_A=abc\n", "IDS_A", "ab"},
        ParseCase{"last line without line end", "IDS_B=x\r\nIDS_A=abc", "IDS_A", "ab"},
        ParseCase{"removal takes a whole multi-byte character", "IDS_A=\xE6\x96\xB0\xE5\xB9\xB4\n",
                  "IDS_A", "\xE6\x96\xB0"},
        ParseCase{"4 characters with the CR are skipped", "A=b\r\n", "A", std::nullopt},
        ParseCase{"4 characters with an empty text are skipped", "AB=\r\n", "AB", std::nullopt},
        ParseCase{"5 characters are parsed", "AB=c\r\n", "AB", "c"},
        ParseCase{"5 characters with an empty text", "ABC=\r\n", "ABC", ""},
        ParseCase{"4 code points of 8 bytes are skipped", "\xE6\x96\xB0=\xE5\xB9\xB4\r\n",
                  "\xE6\x96\xB0", std::nullopt},
        ParseCase{"space-led line is skipped despite its =", " IDS_A=abc\r\n", " IDS_A",
                  std::nullopt},
        ParseCase{"comment line is skipped", "/IDS_A=abc\r\n", "/IDS_A", std::nullopt},
        ParseCase{"blank lines and the end line around content",
                  "\r\n\r\nIDS_A=abc\r\n\r\n// end of document DO NOT REMOVE THAT LINE\r\n",
                  "IDS_A", "abc"},
        ParseCase{"space inside a key is kept", "IDS A=abc\r\n", "IDS A", "abc"},
        ParseCase{"space inside a key: underscore finds nothing", "IDS A=abc\r\n", "IDS_A",
                  std::nullopt},
        ParseCase{"space at the end of a key is kept", "IDS_A =abc\r\n", "IDS_A ", "abc"},
        ParseCase{"spaces at the end of a text are kept", "IDS_A=abc  \r\n", "IDS_A", "abc  "},
        ParseCase{"backslash becomes a line break", "IDS_A=Tap here\\to resume\r\n", "IDS_A",
                  "Tap here\nto resume"},
        ParseCase{"every backslash becomes a line break", "IDS_A=\\a\\\\b\\\r\n", "IDS_A",
                  "\na\n\nb\n"},
        ParseCase{"only the first = separates", "IDS_A=x=y==z=\r\n", "IDS_A", "x=y==z="},
        ParseCase{"a repeated key keeps its last text", "IDS_A=one\r\nIDS_B=two\r\nIDS_A=three\r\n",
                  "IDS_A", "three"},
        ParseCase{"a repeated key keeps its last text even when empty", "IDS_A=one\r\nIDS_A=\r\n",
                  "IDS_A", ""}));

TEST_F(DictionaryTest, LineWithoutEqualsIsReportedWithItsNumberAndParsingGoesOn) {
    std::string doc = "// comment\r\n\r\n";  // lines 1-2
    for (int i = 3; i <= 11; ++i) doc += "IDS_L" + std::to_string(i) + "=t\r\n";
    doc += "ABCDEF\r\n";  // line 12
    doc += "ABC\r\n";     // short: skipped silently
    doc += "IDS_AFTER=ok\r\n";
    dict.parseAndFillDic(doc);
    EXPECT_THAT(log(), ElementsAre("[!!!LOCALISATION ERROR!!!] sign '=' not exist in line:12"));
    EXPECT_EQ(stored(dict, "IDS_AFTER"), "ok");
    // The nine numbered entries and IDS_AFTER; the two lines without = add nothing.
    EXPECT_EQ(dict.dic().size(), 10u);
}

// Numbering starts at 1, and the text after the final line end counts as a line of its own.
TEST_F(DictionaryTest, LastLineWithoutLineEndIsNumberedToo) {
    dict.parseAndFillDic("IDS_A=x\r\nno equals");
    EXPECT_THAT(log(), ElementsAre("[!!!LOCALISATION ERROR!!!] sign '=' not exist in line:2"));
}

TEST_F(DictionaryTest, SecondParseLeavesNothingOfTheFirst) {
    dict.parseAndFillDic("IDS_A=a1\r\nIDS_B=b1\r\n");
    dict.parseAndFillDic("IDS_C=c2\r\n");
    EXPECT_EQ(dict.dic().size(), 1u);
    EXPECT_EQ(stored(dict, "IDS_C"), "c2");
    // An empty document clears the map as well, rather than leaving the old texts in place.
    dict.parseAndFillDic("");
    EXPECT_THAT(dict.dic(), IsEmpty());
}

TEST_F(DictionaryTest, DecodingDropsTheByteOrderMarkTheParserAloneWouldKeep) {
    const std::string asset = kBom + "IDS_A=x1\r\n";
    dict.parseAndFillDic(decodeDocument(asset));
    EXPECT_EQ(stored(dict, "IDS_A"), "x1");

    // Parsed undecoded, the mark becomes part of the first key, so a lookup of the plain key
    // misses. Only the first line of a document is affected.
    dict.parseAndFillDic(asset);
    EXPECT_EQ(stored(dict, "IDS_A"), std::nullopt);
    EXPECT_EQ(stored(dict, kBom + "IDS_A"), "x1");
}

// A byte that cannot be UTF-8 becomes the replacement character U+FFFD, bytes EF BF BD. The
// cut-off sequence E6 96 gives one replacement, not one for each byte.
TEST(DecodeDocument, KeepsValidTextAndReplacesMalformedBytes) {
    EXPECT_EQ(decodeDocument(kBom + kBom + "a"), kBom + "a");  // only the leading mark goes
    EXPECT_EQ(decodeDocument("Espa\xC3\xB1ol"), "Espa\xC3\xB1ol");
    // The literals are split because b is a hex digit and would be read as part of the escape
    // before it.
    EXPECT_EQ(decodeDocument("a\xFF"
                             "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(decodeDocument("a\xE6\x96"), "a\xEF\xBF\xBD");
}

// absentLines is the number of times the lookup must report the key: 0 when found at once, 1 when
// one dictionary lacks it, 2 when the reserve lacks it too.
struct LookupCase {
    const char* what;
    std::string main;
    std::optional<std::string> reserve;  // no reserve dictionary when empty
    std::string key;
    std::optional<std::string> result;
    std::size_t absentLines;
};

class Lookup : public DictionaryTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(Lookup, AnswersAndReportsAsSpecified) {
    const LookupCase& c = GetParam();
    dict.parseAndFillDic(c.main);
    // The reserve takes a raw document, mark included. If it were not decoded, the key on its
    // first line could not be found.
    if (c.reserve) dict.reserveDictionary(kBom + *c.reserve);
    // Cleared after both parses, so only lines from the lookup itself are compared.
    rt::DebugLog::clear();

    const std::optional<std::string> result = dict.getTxt(c.key);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(log(), std::vector<std::string>(c.absentLines, absentLine(c.key))) << c.what;
}

// An empty text is reported and sent to the reserve just like an absent one. The two differ only
// when nothing better is found: an empty entry gives the empty string, an absent key gives no
// value. With "IDS_A=" in both documents the result is "" and the log has two lines.
INSTANTIATE_TEST_SUITE_P(
    Texts, Lookup,
    ::testing::Values(LookupCase{"present", "IDS_A=Play\r\n", std::nullopt, "IDS_A", "Play", 0},
                      LookupCase{"empty, no reserve: the empty string", "IDS_A=\r\n", std::nullopt,
                                 "IDS_A", "", 1},
                      LookupCase{"absent, no reserve: no text", "IDS_A=Play\r\n", std::nullopt,
                                 "IDS_B", std::nullopt, 1},
                      LookupCase{"present: the reserve is not asked", "IDS_A=Jouer\r\n",
                                 "IDS_A=Play\r\n", "IDS_A", "Jouer", 0},
                      LookupCase{"empty: the reserve's text", "IDS_A=\r\n", "IDS_A=Play\r\n",
                                 "IDS_A", "Play", 1},
                      LookupCase{"absent: the reserve's text", "IDS_B=x\r\n", "IDS_A=Play\r\n",
                                 "IDS_A", "Play", 1},
                      LookupCase{"absent from both: two lines, no text", "IDS_B=x\r\n",
                                 "IDS_C=y\r\n", "IDS_A", std::nullopt, 2},
                      LookupCase{"empty in both: two lines, the empty string", "IDS_A=\r\n",
                                 "IDS_A=\r\n", "IDS_A", "", 2}));

TEST_F(DictionaryTest, ReserveIsCreatedOnceAndReparsedWhenSetAgain) {
    EXPECT_EQ(dict._reserveDictionary, nullptr);
    dict.reserveDictionary(kBom + "IDS_A=first\r\n");
    // The address is kept to show that the second call fills the same object again instead of
    // making a new one.
    const LocalizationDictionary* reserve = dict._reserveDictionary.get();
    ASSERT_NE(reserve, nullptr);

    dict.reserveDictionary(kBom + "IDS_B=second\r\n");
    EXPECT_EQ(dict._reserveDictionary.get(), reserve);
    EXPECT_EQ(dict.getTxt("IDS_B"), "second");
    // The reserve's first document is gone after the second, and the empty main map below shows
    // that reserve texts are not copied into it.
    EXPECT_EQ(dict.getTxt("IDS_A"), std::nullopt);
    EXPECT_THAT(dict.dic(), IsEmpty());
}

// The flag makes the parser log a constant declaration for each entry, in document order and with
// the key unchanged, even with a space in it. Comment lines give none, and errors appear among the
// declarations.
TEST_F(DictionaryTest, DeclarationLinesOnlyForTheParseThatAskedForThem) {
    dict._generateConstByTrace = true;
    dict.parseAndFillDic("IDS_TR_PLAY=Play\r\n// c\r\nIDS_TR_A B=x\r\nbad line\r\n");
    EXPECT_THAT(log(), ElementsAre("public const IDS_TR_PLAY:String = \"IDS_TR_PLAY\";",
                                   "public const IDS_TR_A B:String = \"IDS_TR_A B\";",
                                   "[!!!LOCALISATION ERROR!!!] sign '=' not exist in line:4"));
    // The parse switches the flag off itself, so the next one logs nothing unless it is set again.
    EXPECT_FALSE(dict._generateConstByTrace);

    rt::DebugLog::clear();
    dict.parseAndFillDic("IDS_TR_PLAY=Play\r\n");
    EXPECT_THAT(log(), IsEmpty());
}

// Repeated keys are reported first: IDS_TR_A is declared three times, which gives two lines. Then
// come keys without a text, from the last declared to the first: D, C, B. B is in the document,
// but its empty text counts as absent. Texts that no key declares come last, E before F although
// the document has F first.
TEST_F(DictionaryTest, ConsistencyReportWalksDeclaredKeysFromTheLast) {
    dict.parseAndFillDic("IDS_TR_A=a\r\nIDS_TR_B=\r\nIDS_TR_F=f\r\nIDS_TR_E=e\r\n");
    dict.checkForError({"IDS_TR_A", "IDS_TR_B", "IDS_TR_A", "IDS_TR_C", "IDS_TR_A", "IDS_TR_D"});
    const std::string e = "[!!!LOCALISATION ERROR!!!] ";
    EXPECT_THAT(log(), ElementsAre(e + "same constant value: IDS_TR_A IDS_TR_A",
                                   e + "same constant value: IDS_TR_A IDS_TR_A",
                                   e + "text absent for constant: IDS_TR_D",
                                   e + "text absent for constant: IDS_TR_C",
                                   e + "text absent for constant: IDS_TR_B",
                                   e + "useless text: IDS_TR_E", e + "useless text: IDS_TR_F"));
}

// The keys are declared in the opposite order to the document, which is no inconsistency.
TEST_F(DictionaryTest, ConsistencyReportIsSilentWhenKeysAndTextsMatch) {
    dict.parseAndFillDic("IDS_TR_A=a\r\nIDS_TR_B=b\r\n");
    dict.checkForError({"IDS_TR_B", "IDS_TR_A"});
    EXPECT_THAT(log(), IsEmpty());
}

// All four arguments are strings, so the compiler would not notice two of them swapped. Four
// different values make such a mix-up show.
TEST(LocLanguageTest, KeepsItsFourStringsInConstructorOrder) {
    const LocLanguage language("IDS_TR_PLAY=Spielen\r\n", "de", "DE", "Deutsch");
    EXPECT_EQ(language.strFile, "IDS_TR_PLAY=Spielen\r\n");
    EXPECT_EQ(language.iconLabel, "de");
    EXPECT_EQ(language.short_, "DE");
    EXPECT_EQ(language.long_, "Deutsch");
}

}  // namespace
}  // namespace loc::test
