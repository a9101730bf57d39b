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

// Splits a document into its texts by key. Lines that do not start with IDS_ or have no equals
// sign are skipped, and a repeated key keeps its last text.
std::map<std::string, std::string> textsOf(const fs::path& file) {
    std::map<std::string, std::string> out;
    const std::string body = loc::readDocument(file);
    // A last line without a newline ends at the body's size, which puts pos past the end and stops
    // the loop. For "A\nB" the lines end at 1 and 3, and pos goes 0, 2, 4.
    for (std::size_t pos = 0, end; pos < body.size(); pos = end + 1) {
        end = body.find('\n', pos);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(pos, end - pos);
        // Documents may have Windows line ends; a carriage return left in place would become part
        // of the text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first equals sign divides the line, so a text may contain more of them: IDS_X=a=b
        // gives "a=b".
        const auto eq = line.find('=');
        if (line.starts_with("IDS_") && eq != std::string::npos) {
            std::string t = line.substr(eq + 1);
            // A backslash in a document marks a line break. Going byte by byte is sound in UTF-8,
            // where that byte does not occur inside a longer character.
            for (char& c : t)
                if (c == '\\') c = '\n';
            out[line.substr(0, eq)] = t;
        }
    }
    return out;
}

// Runs the conversion on each matching text of each game document and compares the result with the
// source. A key missing from a document makes at() throw, which fails the test.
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
            // Equal byte lengths come first, so that the rest can be compared from the second byte
            // on. An empty text would make substr(1) throw.
            ASSERT_EQ(shown.size(), text.size());
            // Nothing but the very first letter may change.
            EXPECT_EQ(shown.substr(1), text.substr(1)) << shown;
            ++checked;
        }
    }
    // Two texts in each of 26 documents. Without the count, a renamed case mode or an empty folder
    // would let the loops pass with nothing checked; a new language or a further text in this mode
    // changes the number.
    EXPECT_EQ(checked, 2 * 26);
}

// The reviewed leave and resume texts as each language shows them. Word joiners are
// invisible and left out here.
TEST(CaseForms, LeaveAndResumeTextsReadAsReviewed) {
    // The document is what follows TranslateClass_ in the file name. The line breaks here stand
    // where the document has a backslash, so a moved break fails as a changed word does.
    const struct {
        const char* document;
        const char* leave;
        const char* resume;
    } reviewed[] = {
        {"AR", "¿Querés salir\ndel juego?", "Tocá acá\npara seguir"},
        {"ARA", "هل تريد\nمغادرة اللعبة؟", "المس هنا\nللمتابعة"},
        {"BR", "Você quer sair\ndo jogo?", "Toque aqui\npara continuar"},
        {"DA", "Vil du forlade\nspillet?", "Tryk her\nfor at fortsætte"},
        {"DE", "Möchtest du das\nSpiel verlassen?", "Tippe hier,\num weiterzuspielen"},
        {"EN", "Do you want to\nleave the game?", "Tap here\nto resume"},
        {"ES", "¿Quieres salir\ndel juego?", "Pulsa aquí\npara continuar"},
        {"FI", "Haluatko poistua\npelistä?", "Napauta tästä\njatkaaksesi"},
        {"FR", "Veux-tu quitter\nle jeu\u00A0?", "Touche ici\npour reprendre"},
        {"HI", "क्या आप गेम\nछोड़ना चाहते हैं?", "जारी रखने के लिए\nयहाँ टैप करें"},
        {"HU", "Ki szeretnél lépni\na játékból?", "Koppints ide\na folytatáshoz"},
        {"IT", "Vuoi uscire\ndal gioco?", "Tocca qui\nper riprendere"},
        {"JA", "ゲームを\nやめますか？", "ここをタップして\nつづける"},
        {"KO", "게임에서\n나갈까요?", "여기를 눌러\n계속하세요"},
        {"MS", "Adakah anda mahu\nkeluar dari permainan?", "Ketik di sini\nuntuk teruskan"},
        {"MX", "¿Quieres salir\ndel juego?", "Toca aquí\npara continuar"},
        {"NB", "Vil du avslutte\nspillet?", "Trykk her\nfor å fortsette"},
        {"NL", "Wil je het spel\nverlaten?", "Tik hier\nom verder te gaan"},
        {"PL", "Czy chcesz\nwyjść z gry?", "Dotknij tutaj,\naby grać dalej"},
        {"PT", "Queres sair\ndo jogo?", "Toca aqui\npara continuar"},
        {"RU", "Хочешь выйти\nиз игры?", "Нажми здесь,\nчтобы продолжить"},
        {"SV", "Vill du lämna\nspelet?", "Tryck här\nför att fortsätta"},
        {"TH", "ต้องการออก\nจากเกมไหม?", "แตะที่นี่\nเพื่อเล่นต่อ"},
        {"TR", "Oyundan çıkmak\nistiyor musun?", "Devam etmek için\nburaya dokun"},
        {"UK", "Do you want to\nleave the game?", "Tap here\nto resume"},
        {"ZH", "你想离开\n游戏吗？", "点击这里\n继续游戏"},
    };
    // Capitalises as the case mode does, then drops each word joiner, which takes three bytes in
    // UTF-8. Erasing one shortens the text, so the search ends when none is left.
    auto shown = [](const std::string& text) {
        std::string out = loc::upFirstAsciiAfterWhitespace(text, false);
        for (std::size_t at; (at = out.find("\u2060")) != std::string::npos;) out.erase(at, 3);
        return out;
    };
    std::size_t documents = 0;
    // Each comparison adds 0 or 1. Matching this count with the table makes a new language fail
    // here until it has a row of its own.
    for (const auto& e : fs::directory_iterator(testsupport::sourceDocuments()))
        documents += e.path().filename().string().starts_with("TranslateClass_");
    EXPECT_EQ(std::size(reviewed), documents);
    for (const auto& r : reviewed) {
        SCOPED_TRACE(r.document);
        const auto texts = textsOf(testsupport::sourceDocuments() /
                                   (std::string("TranslateClass_") + r.document + ".txt"));
        EXPECT_EQ(shown(texts.at("IDS_TR_LEAVE_THE_GAME")), r.leave);
        EXPECT_EQ(shown(texts.at("IDS_TR_TAP_HERE_TO_RESUME")), r.resume);
    }
}

// Looks for the plain ASCII i in texts that will be upper-cased. The dotted capital İ and the
// dotless ı are other characters, two bytes each, and do not match.
TEST(CaseForms, TurkishUpperCaseTextsKeepTheDotOnI) {
    for (const char* doc : {"TranslateClass_TR.txt", "LocORBIVANTA_TR.txt"}) {
        const auto texts = textsOf(testsupport::sourceDocuments() / doc);
        std::vector<std::string> keys;
        for (const loc::ShownText& s : loc::shownTextList())
            if (std::string(s.toCase) == "caseUp") keys.push_back(s.key);
        // The promotion's document does not follow the game's list of shown texts, so the keys
        // gathered above are replaced by the two checked in it.
        if (std::string(doc).starts_with("LocORBIVANTA"))
            keys = {"IDS_TR_MORE_GAMES", "IDS_TR_NEW"};
        for (const std::string& key : keys) {
            SCOPED_TRACE(std::string(doc) + " " + key);
            // The one mapping for every language turns a dotted i into a dotless I.
            EXPECT_EQ(texts.at(key).find('i'), std::string::npos) << texts.at(key);
        }
    }
    // Whole results for three texts, where the check above looks for a single letter. The İ in
    // each has to come from the document and pass through the mapping unchanged, since an i would
    // have come out as I.
    const auto game = textsOf(testsupport::sourceDocuments() / "TranslateClass_TR.txt");
    EXPECT_EQ(loc::toUpperCase(game.at("IDS_TR_MORE_GAMES")), "DİĞER OYUNLAR");
    EXPECT_EQ(loc::toUpperCase(game.at("IDS_TR_RESET")), "TEMİZLE");
    EXPECT_EQ(loc::toUpperCase(game.at("IDS_TR_LOADING")), "YÜKLENİYOR");
}

}  // namespace
