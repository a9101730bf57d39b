// The documents hold texts in the form that their case mode turns into what a reader
// expects: the upper-first mode raises only the first letter, and Turkish upper-cases
// with its dotted capital I.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "localization/CaseConversion.h"
#include "localization/DocumentFiles.h"
#include "localization/ShownTexts.h"
#include "tests/support/SourceAssets.h"

namespace fs = std::filesystem;

namespace {

// Reads a document into key and text pairs without the game's own parser. Lines that do not start
// with IDS_ or have no = are passed over, and a repeated key keeps its last text.
std::map<std::string, std::string> textsOf(const fs::path& file) {
    std::map<std::string, std::string> out;
    const std::string body = loc::readDocument(file);
    // A last line without a line end stops at body.size(), which puts pos one past it and ends the
    // loop. An empty body never enters it.
    for (std::size_t pos = 0, end; pos < body.size(); pos = end + 1) {
        end = body.find('\n', pos);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto eq = line.find('=');
        if (line.starts_with("IDS_") && eq != std::string::npos) {
            std::string t = line.substr(eq + 1);
            // A backslash stands for a line break in the documents, so the case functions get the
            // text with the real break in it.
            for (char& c : t)
                if (c == '\\') c = '\n';
            out[line.substr(0, eq)] = t;
        }
    }
    return out;
}

TEST(CaseForms, UpperFirstTextsGainOnlyTheirFirstCapital) {
    int checked = 0;
    for (const auto& e : fs::directory_iterator(testsupport::sourceDocuments())) {
        const std::string name = e.path().filename().string();
        if (!name.starts_with("TranslateClass_")) continue;
        const auto texts = textsOf(e.path());
        for (const loc::ShownText& s : loc::shownTextList()) {
            if (std::string(s.toCase) != "caseUpFirst") continue;
            SCOPED_TRACE(name + " " + s.key);
            const std::string& text = texts.at(s.key);
            const std::string shown = loc::upFirstAsciiAfterWhitespace(text, false);
            // Equal sizes keep the two substr(1) calls comparable byte by byte. An empty text
            // would make substr(1) throw, so each of these texts needs at least one byte.
            ASSERT_EQ(shown.size(), text.size());
            // Nothing but the very first letter may change.
            EXPECT_EQ(shown.substr(1), text.substr(1)) << shown;
            ++checked;
        }
    }
    // Without the total of 52 the test would pass when no document or no text matched the filters.
    EXPECT_EQ(checked, 2 * 26);
}

TEST(CaseForms, TurkishUpperCaseTextsKeepTheDotOnI) {
    for (const char* doc : {"TranslateClass_TR.txt", "LocORBIVANTA_TR.txt"}) {
        const auto texts = textsOf(testsupport::sourceDocuments() / doc);
        std::vector<std::string> keys;
        for (const loc::ShownText& s : loc::shownTextList())
            if (std::string(s.toCase) == "caseUp") keys.push_back(s.key);
        // The promo document is checked for these two keys only; the list gathered above is
        // replaced, because at() throws for a key the document lacks.
        if (std::string(doc).starts_with("LocORBIVANTA"))
            keys = {"IDS_TR_MORE_GAMES", "IDS_TR_NEW"};
        for (const std::string& key : keys) {
            SCOPED_TRACE(std::string(doc) + " " + key);
            // The one mapping for every language turns a dotted i into a dotless I.
            EXPECT_EQ(texts.at(key).find('i'), std::string::npos) << texts.at(key);
        }
    }
    const auto game = textsOf(testsupport::sourceDocuments() / "TranslateClass_TR.txt");
    EXPECT_EQ(loc::toUpperCase(game.at("IDS_TR_MORE_GAMES")), "DİĞER OYUNLAR");
    EXPECT_EQ(loc::toUpperCase(game.at("IDS_TR_RESET")), "TEMİZLE");
    EXPECT_EQ(loc::toUpperCase(game.at("IDS_TR_LOADING")), "YÜKLENİYOR");
}

}  // namespace
