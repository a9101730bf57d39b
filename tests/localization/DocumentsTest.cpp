/*
 * Checks the translation documents in the source tree against lists of language codes and keys
 * written out here. Names are built from a catalogue prefix and a code, then each document is
 * either read as raw bytes for its format or passed through readDocument into a fresh
 * TestDictionary. Much of the evidence comes from rt::DebugLog, which the dictionary writes to
 * while parsing and checking. That log is shared by the tests, so it has to be cleared just before
 * the step whose lines are compared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "localization/DocumentFiles.h"
#include "localization/TestDictionary.h"
#include "localization/TranslateClass.h"
#include "runtime/util/DebugLog.h"
#include "tests/support/SourceAssets.h"

namespace loc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 26 codes. The promotion list holds the same ones in another order, plus CS, so a language added
// to one catalogue does not have to exist in the other.
const std::vector<std::string> kGameCodes = {"EN", "DA", "DE", "UK", "ES", "AR",  "MX", "FR", "IT",
                                             "PL", "HU", "NL", "NB", "BR", "PT",  "RU", "SV", "FI",
                                             "TR", "MS", "ZH", "JA", "KO", "ARA", "TH", "HI"};

const std::vector<std::string> kPromoCodes = {
    "EN", "UK", "RU", "FR", "AR",  "MX", "BR", "PT", "NL", "ZH", "DE", "ES", "IT", "JA",
    "PL", "SV", "TR", "KO", "ARA", "MS", "TH", "DA", "FI", "HU", "NB", "HI", "CS"};

// The keys the game declares, in declaration order.
const std::vector<std::string> kGameDeclaredKeys = {"IDS_TR_PLAY",
                                                    "IDS_TR_MORE_GAMES",
                                                    "IDS_TR_NEXT",
                                                    "IDS_TR_SKIP",
                                                    "IDS_TR_PLAY_MORE",
                                                    "IDS_TR_SHOW",
                                                    "IDS_TR_RESET",
                                                    "IDS_TR_REPLAY",
                                                    "IDS_TR_PRINT",
                                                    "IDS_TR_SAVE",
                                                    "IDS_TR_MORE_GIRL_GAMES",
                                                    "IDS_TR_HELP",
                                                    "IDS_TR_MENU",
                                                    "IDS_TR_START",
                                                    "IDS_TR_TIME",
                                                    "IDS_TR_SCORE",
                                                    "IDS_TR_HINT",
                                                    "IDS_TR_HINTS",
                                                    "IDS_TR_COOKING_GAMES",
                                                    "IDS_TR_DRESS_UP_GAMES",
                                                    "IDS_TR_TIMES_UP",
                                                    "IDS_TR_WELL_DONE",
                                                    "IDS_TR_BACK",
                                                    "IDS_TR_TRY_AGAIN",
                                                    "IDS_TR_ON",
                                                    "IDS_TR_OFF",
                                                    "IDS_TR_DONE",
                                                    "IDS_TR_PLAY_AGAIN",
                                                    "IDS_TR_HAPPINESS_BAR",
                                                    "IDS_TR_RANDOM",
                                                    "IDS_TR_RATE_US",
                                                    "IDS_TR_RATE_AND_COMMENT",
                                                    "IDS_TR_RATE_NOW",
                                                    "IDS_TR_NOT_NOW",
                                                    "IDS_TR_DO_NOT_ASK_AGAIN",
                                                    "IDS_TR_WALLPAPER_SUCCESS",
                                                    "IDS_TR_LOADING",
                                                    "IDS_TR_PLEASE_WAIT",
                                                    "IDS_TR_EXIT_THE_GAME",
                                                    "IDS_TR_YES",
                                                    "IDS_TR_NO",
                                                    "IDS_TR_RESUME_THE_GAME",
                                                    "IDS_TR_LEAVE_THE_GAME",
                                                    "IDS_TR_TAP_HERE_TO_RESUME",
                                                    "IDS_TR_TAP",
                                                    "IDS_TR_LEVEL",
                                                    "IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME",
                                                    "IDS_TR_RATE_SORRY_TEXT",
                                                    "IDS_TR_RATE_LEAVE_YOUR_MESSAGE",
                                                    "IDS_TR_CANCEL",
                                                    "IDS_TR_SEND",
                                                    "IDS_TR_THANK_YOU",
                                                    "IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME",
                                                    "IDS_TR_RATE_SEND_COMMENT",
                                                    "IDS_TR_RATE_TYPE_YOUR_MESSAGE",
                                                    "IDS_TR_HISTORY",
                                                    "IDS_TR_LOAD",
                                                    "IDS_TR_WALLPAPER",
                                                    "IDS_TR_PHOTO_ALBUM",
                                                    "IDS_TR_OK",
                                                    "IDS_TR_CLOSE",
                                                    "IDS_TR_EASY",
                                                    "IDS_TR_HARD",
                                                    "IDS_TR_MEDIUM",
                                                    "IDS_TR_CHOOSE_A_SLOT",
                                                    "IDS_TR_CONTINUE",
                                                    "IDS_TR_STORE",
                                                    "IDS_TR_MARKET",
                                                    "IDS_TR_CHOOSE_AN_IMAGE",
                                                    "IDS_TR_BACKGROUND",
                                                    "IDS_TR_FANTASTIC",
                                                    "IDS_TR_FABULOUS",
                                                    "IDS_TR_GREAT_JOB",
                                                    "IDS_TR_VERY_GOOD",
                                                    "IDS_TR_NICE",
                                                    "IDS_TR_AMAZING",
                                                    "IDS_TR_AWESOME",
                                                    "IDS_TR_EXCELLENT",
                                                    "IDS_TR_GREAT_WORK",
                                                    "IDS_TR_VERY_NICE",
                                                    "IDS_TR_OVERWRITE"};

// Held without line breaks; the format test adds CR LF on both sides, so the text must stand alone
// as the last line.
const std::string kEndLine = "// end of document DO NOT REMOVE THAT LINE";

// Builds the line the dictionary logs for a key when declaration lines are on. IDS_TR_NEW gives:
// public const IDS_TR_NEW:String = "IDS_TR_NEW"; and the comparison is exact, spaces and semicolon
// included.
std::string declaration(const std::string& key) {
    return "public const " + key + ":String = \"" + key + "\";";
}

// Joins prefix and code in the order of the codes: TranslateClass with EN gives
// TranslateClass_EN.txt. Duplicates are kept, so callers that need distinct names put the result
// in a set.
std::vector<std::string> documentNames(const std::string& catalogue,
                                       const std::vector<std::string>& codes) {
    std::vector<std::string> names;
    for (const std::string& code : codes) names.push_back(catalogue + "_" + code + ".txt");
    return names;
}

// Parses with declaration lines on, so the log lists the content lines in document order.
std::vector<std::string> parseListingKeys(TestDictionary& dict, const std::string& name) {
    // Lines left by an earlier document would otherwise be counted as keys of this one.
    rt::DebugLog::clear();
    // Has to be set before parsing, because the lines are logged while the text is being parsed.
    dict._generateConstByTrace = true;
    dict.parseAndFillDic(readDocument(testsupport::sourceDocuments() / name));
    // Diagnostics land in the same log, so a faulty document shows up as extra lines. The result
    // is returned by value and survives a later clear of the log.
    return rt::DebugLog::lines();
}

// Checks the parsed texts, not the raw file. The bytes EF BF BD are U+FFFD, the replacement
// character, which usually means that a text was damaged in an earlier encoding conversion.
void expectEveryTextNonEmpty(const TestDictionary& dict, const std::string& name) {
    for (const auto& [key, text] : dict.dic()) {
        EXPECT_FALSE(text.empty()) << name << " " << key;
        EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << name << " " << key;
    }
}

// Compares whole sets, so the test fails for a document that is absent and equally for a stray
// file in the folder. A new language therefore needs its code in the list above as well as its
// file.
TEST(Documents, FolderHoldsExactlyBothCatalogues) {
    std::set<std::string> expected;
    for (const auto& n : documentNames("TranslateClass", kGameCodes)) expected.insert(n);
    for (const auto& n : documentNames("LocORBIVANTA", kPromoCodes)) expected.insert(n);
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::sourceDocuments()))
        present.insert(entry.path().filename().string());
    EXPECT_EQ(present, expected);
    // 26 game names and 27 promotion names. A code listed twice would vanish silently in the set
    // and leave fewer than 53.
    EXPECT_EQ(expected.size(), 53u);
}

// Reads the bytes directly instead of through readDocument, which drops the byte-order mark and
// would hide its absence.
TEST(Documents, EveryFileHasTheMarkCrLfLineEndsAndTheEndLine) {
    auto names = documentNames("TranslateClass", kGameCodes);
    for (const auto& n : documentNames("LocORBIVANTA", kPromoCodes)) names.push_back(n);
    for (const std::string& name : names) {
        // Binary mode keeps CR LF pairs as they are on platforms where text mode would turn them
        // into a bare LF. A file that cannot be opened gives no bytes and then fails the check for
        // the mark.
        std::ifstream in(testsupport::sourceDocuments() / name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << name;
        // Visits each LF and looks at the byte before it; the test lf > 0 keeps the index valid
        // when the file starts with one. The assertion ends the whole test at the first bad line
        // end, so later documents are not examined in that run. A CR without an LF is not noticed
        // here.
        for (std::size_t lf = bytes.find('\n'); lf != std::string::npos;
             lf = bytes.find('\n', lf + 1))
            ASSERT_TRUE(lf > 0 && bytes[lf - 1] == '\r') << name << " LF without CR at " << lf;
        // The leading CR LF proves that the end line starts a line of its own, and the trailing
        // one that nothing follows it, not even a blank line.
        EXPECT_TRUE(bytes.ends_with("\r\n" + kEndLine + "\r\n")) << name;
    }
}

// Vectors are compared, so order counts too: moving a declared key requires the same move in the
// list above.
TEST(Documents, TheKeyListHereIsTheCataloguesOwn) {
    EXPECT_EQ(kGameDeclaredKeys, loc::TranslateClass::declaredKeys());
}

// Each game document must hold the 81 declared keys and the same three undeclared ones, no more
// and no fewer. The undeclared three are then expected to be reported as useless by checkForError.
TEST(Documents, GameDocumentsHoldTheDeclaredKeysAndThreeMore) {
    std::set<std::string> expected(kGameDeclaredKeys.begin(), kGameDeclaredKeys.end());
    expected.insert({"IDS_TR_WALLPAPER_SAVED", "IDS_TR_NEW", "IDS_TR_INSTALL"});
    // Guards the lists themselves. 84 distinct keys from 81 listed ones plus three means that no
    // key is listed twice and that none of the three is already declared.
    ASSERT_EQ(expected.size(), 84u);
    ASSERT_EQ(kGameDeclaredKeys.size(), 81u);
    const std::string e = "[!!!LOCALISATION ERROR!!!] ";

    for (const std::string& name : documentNames("TranslateClass", kGameCodes)) {
        // A new dictionary for each document, so keys of the previous language cannot fill a gap
        // in this one.
        TestDictionary dict;
        const std::vector<std::string> lines = parseListingKeys(dict, name);
        // The set built below cannot show a key that appears twice; the number of logged lines
        // can, since a repeat or a diagnostic would make it differ from 84.
        EXPECT_EQ(lines.size(), 84u) << name << ": a diagnostic or a repeated key";
        std::set<std::string> keys;
        for (const auto& [key, text] : dict.dic()) keys.insert(key);
        EXPECT_EQ(keys, expected) << name;
        expectEveryTextNonEmpty(dict, name);

        // Drops the 84 declaration lines, leaving only what checkForError writes.
        rt::DebugLog::clear();
        dict.checkForError(kGameDeclaredKeys);
        // The reports are expected in alphabetical order of the keys, not in document order.
        // Matching is exact, so a report about a declared key would fail here as well.
        EXPECT_THAT(rt::DebugLog::lines(),
                    ElementsAre(e + "useless text: IDS_TR_INSTALL", e + "useless text: IDS_TR_NEW",
                                e + "useless text: IDS_TR_WALLPAPER_SAVED"))
            << name;
    }
}

// Unlike the game documents, these are held to an exact order: the log lists keys as they were
// parsed, so swapping two lines in a document fails. An extra key or a diagnostic fails too.
TEST(Documents, PromotionDocumentsHoldThreeKeysInOrder) {
    for (const std::string& name : documentNames("LocORBIVANTA", kPromoCodes)) {
        TestDictionary dict;
        EXPECT_THAT(parseListingKeys(dict, name),
                    ElementsAre(declaration("IDS_TR_MORE_GAMES"), declaration("IDS_TR_NEW"),
                                declaration("IDS_TR_INSTALL")))
            << name;
        expectEveryTextNonEmpty(dict, name);
    }
}

TEST(Documents, UnitedKingdomPromotionTexts) {
    TestDictionary dict;
    dict.parseAndFillDic(readDocument(testsupport::sourceDocuments() / "LocORBIVANTA_UK.txt"));
    // Cleared after parsing, so the final check covers the three lookups alone: finding a key that
    // exists must log nothing.
    rt::DebugLog::clear();
    // getTxt gives an optional. Comparing it directly with a literal makes an absent key a plain
    // failure rather than an access to an empty value.
    EXPECT_EQ(dict.getTxt("IDS_TR_MORE_GAMES"), "more games");
    EXPECT_EQ(dict.getTxt("IDS_TR_NEW"), "New");
    EXPECT_EQ(dict.getTxt("IDS_TR_INSTALL"), "Install");
    EXPECT_THAT(rt::DebugLog::lines(), IsEmpty());
}

// The documents write a line break inside a text as a backslash. Both halves are checked: a
// newline is present and no backslash remains.
TEST(Documents, BackslashInADocumentReachesCallersAsALineBreak) {
    TestDictionary dict;
    dict.parseAndFillDic(readDocument(testsupport::sourceDocuments() / "TranslateClass_EN.txt"));
    const auto text = dict.getTxt("IDS_TR_TAP_HERE_TO_RESUME");
    // Ends the test here if the key is absent, since the next lines dereference the optional.
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find('\n'), std::string::npos);
    EXPECT_EQ(text->find('\\'), std::string::npos);
}

// XX is in neither code list, and the folder test keeps such a file from appearing.
TEST(Documents, MissingDocumentThrows) {
    EXPECT_THROW(readDocument(testsupport::sourceDocuments() / "TranslateClass_XX.txt"),
                 std::runtime_error);
}

}  // namespace
}  // namespace loc::test
