// Reviewers' contact sheets: every text the game shows, in every language, fitted into
// boxes of its field's size, with the fitted size under each box. One PNG per language,
// and a report of every text fitted under 75 % of its English size or wrapped with a word
// alone on a line; a flag that tools/locsheet/allowed.txt does not list fails the run.
//   loc_sheet OUT_DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "localization/ShownTexts.h"
#include "localization/TranslateClass.h"
#include "runtime/app/Platform.h"
#include "runtime/backend/headless/RecordingSound.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/library/Library.h"
#include "runtime/render/Renderer.h"
#include "runtime/storage/StoragePaths.h"

namespace {

// kMargin is both the side margin and the gap between boxes. kCaptionH is the strip kept under
// each row; a caption starts 2 below its box and is 20 high, so it fits into the 34.
constexpr double kSheetW = 1280, kMargin = 20, kCaptionH = 34;

// Members are built in the order they are declared, so loop has to stand before sound, which takes
// its clock, and platform after everything it is made from.
struct World {
    World(const std::filesystem::path& data)
        : library(std::filesystem::path(NEST_SOURCE_DIR) / "assets"),
          sound(loop.clock(), [](const std::string&) { return std::filesystem::path(); }),
          paths(data),
          platform{loop, library, sound, app, links, paths, settings, extensions, {}} {}
    rt::Loop loop;
    rt::Library library;
    rt::RecordingSound sound;
    rt::AppEvents app;
    rt::RecordingLinkOpener links;
    rt::StoragePaths paths;
    rt::Settings settings;
    rt::ExtensionRegistry extensions;
    rt::Platform platform;
    // Null until main has laid out the texts, because the stage's height comes from the layout.
    std::shared_ptr<rt::Stage> stage;
};

std::shared_ptr<rt::TextField> caption(const std::string& text, double x, double y,
                                       std::uint32_t color) {
    auto t = std::make_shared<rt::TextField>(540, 20);
    rt::TextFormat f;
    f.size = 13;
    f.color = color;
    t->setFormat(f);
    t->setText(text);
    t->setPosition(x, y);
    return t;
}

// The top left corner of a box; cells and texts share their index.
struct Cell {
    double x, y;
};

// Boxes left to right in rows, each with its caption below; the sheet grows to hold them.
std::vector<Cell> layOut(const std::vector<loc::ShownText>& texts, double& sheetH) {
    std::vector<Cell> cells;
    // Starting at 40 keeps the strip at the top free for the sheet's heading, which sits at 8 and
    // is 20 high.
    double x = kMargin, y = 40, rowH = 0;
    for (const loc::ShownText& s : texts) {
        // The right edge is 1280 - 20 = 1260. With boxes 600 wide the second starts at 640 and
        // ends at 1240, so it fits; the third would start at 1260 and wraps. After a row 100 high
        // the next one starts at 40 + 100 + 34 = 174.
        if (x + s.width > kSheetW - kMargin) x = kMargin, y += rowH + kCaptionH, rowH = 0;
        cells.push_back({x, y});
        x += s.width + kMargin;
        rowH = std::max(rowH, s.height);
    }
    // The last row has not been added to y yet, so its height and caption strip are added here.
    sheetH = y + rowH + kCaptionH;
    return cells;
}

// "LANGUAGE KEY reason..." lines; '#' starts a comment.
std::set<std::string> allowedFlags() {
    std::set<std::string> out;
    // If the file cannot be opened the loop reads nothing and the set stays empty, so any flag
    // then fails the run.
    std::ifstream in(std::filesystem::path(NEST_SOURCE_DIR) / "tools/locsheet/allowed.txt");
    for (std::string line; std::getline(in, line);) {
        // Without a '#', find gives npos and substr keeps the whole line. Lines with fewer than
        // two words left are skipped, and the reason after the key is not read.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string lang, key;
        if (words >> lang >> key) out.insert(lang + " " + key);
    }
    return out;
}

// A line the fitting made (beyond the document's own breaks) that holds a single word.
bool wordAloneOnALine(const std::string& fitted, const std::string& document) {
    const auto lines = [](const std::string& t) { return std::count(t.begin(), t.end(), '\n'); };
    // Only added breaks count: "Play now" fitted as "Play\nnow" goes from none to one and is
    // searched, while a document that breaks there itself is not. Once a break was added, the
    // document's own lines are searched too.
    if (lines(fitted) <= lines(document)) return false;
    std::istringstream in(fitted);
    for (std::string line; std::getline(in, line);)
        if (line.find(' ') == std::string::npos) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "contact-sheets";
    std::filesystem::create_directories(out);
    World w(std::filesystem::temp_directory_path() / "nestorine-sheets");
    w.library.loadSymbols();
    const auto texts = loc::shownTexts(w.library);
    double sheetH = 0;
    // Laid out once, before the languages, so a text has the same place on each sheet and the
    // sheets can be compared side by side.
    const std::vector<Cell> cells = layOut(texts, sheetH);
    w.stage = std::make_shared<rt::Stage>(kSheetW, sheetH, w.loop);
    auto cat = loc::TranslateClass::create({w.paths, nullptr, "en", w.library.documentsDir()});
    int problems = 0;
    // Filled while the first language is drawn, so the comparison is with English only if the
    // catalogue lists English first.
    std::map<std::string, int> englishSize;  // the first language's fitted sizes
    const std::set<std::string> allowed = allowedFlags();
    std::ostringstream report;
    int unexplained = 0;
    for (const auto& lang : cat->languages()) {
        cat->pick(lang);
        while (w.stage->numChildren()) w.stage->removeChildAt(0);
        w.stage->addChild(
            std::make_shared<rt::Graphic>(rt::Rect{0, 0, kSheetW, sheetH}, 0xFFFFFF, 1));
        w.stage->addChild(caption(lang->iconLabel + "  " + lang->long_, 20, 8, 0x3E4A6B));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const loc::ShownText& s = texts[i];
            const auto [x, y] = cells[i];
            w.stage->addChild(
                std::make_shared<rt::Graphic>(rt::Rect{x, y, s.width, s.height}, 0x4FC3F7, 0.35));
            auto tf = std::make_shared<rt::TextField>(s.width, s.height);
            rt::TextFormat f;
            f.size = s.size;
            f.color = 0x3E2A1E;
            f.align = rt::TextAlign::Center;
            tf->setFormat(f);
            tf->setPosition(x, y);
            w.stage->addChild(tf);
            // This fits the text into the field, so the glyph count, the size and the broken lines
            // below must be read after it.
            cat->locText(*tf, s.key, s.maxLines, true, s.toCase, true);
            const int missing = tf->missingGlyphs();
            const bool tooSmall = tf->format().size < 12;
            // A field counts once even when it has both faults.
            problems += missing > 0 || tooSmall;
            // New sizes are taken until there is one per text, which relies on the keys being
            // distinct; later languages then only read them.
            if (englishSize.size() < texts.size()) englishSize[s.key] = tf->format().size;
            const int english = englishSize[s.key];
            const std::string document = cat->getTxt(s.key).value_or("");
            std::string flag;
            // With an English size of 40 the limit is 30: 29 is flagged, 30 is not.
            if (tf->format().size < 0.75 * english) flag = "under 75 % of English";
            if (wordAloneOnALine(tf->text(), document))
                flag += flag.empty() ? "a word alone on a line" : ", a word alone on a line";
            if (!flag.empty()) {
                const bool ok = allowed.count(lang->iconLabel + " " + s.key) > 0;
                unexplained += !ok;
                report << lang->iconLabel << " " << s.key << " " << tf->format().size
                       << "pt (English " << english << "pt): " << flag << (ok ? " [allowed]" : "")
                       << "\n";
            }
            char info[200];
            // The caption leaves out the key's first seven characters, so a key must be at least
            // that long. snprintf cuts a caption that would overrun the buffer.
            std::snprintf(info, sizeof info, "%s  %dpt%s%s", s.key + 7, tf->format().size,
                          missing ? "  MISSING GLYPHS" : "", tooSmall ? "  TOO SMALL" : "");
            w.stage->addChild(
                caption(info, x, y + s.height + 2, missing || tooSmall ? 0xD00000 : 0x5B4636));
        }
        rt::Renderer r(static_cast<int>(kSheetW), static_cast<int>(sheetH));
        r.render(*w.stage);
        const auto file = out / ("contact_" + lang->iconLabel + ".png");
        r.savePng(file);
        std::cout << file.string() << "\n";
    }
    std::cout << problems << " fields with missing glyphs or below 12 pt\n";
    std::ofstream(out / "report.txt") << report.str();
    std::cout << report.str() << unexplained
              << " flagged texts not on tools/locsheet/allowed.txt\n";
    // Allowed flags do not fail the run, but missing glyphs and sizes below 12 do, as the allowed
    // list is not consulted for them.
    return problems || unexplained ? 1 : 0;
}
