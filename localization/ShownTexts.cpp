/*
 * Keeps one fixed table of texts and turns it into a list in which each entry has a box and a font
 * size. The table is built on the first call and shared by reference from then on. The second
 * function works on its own copy, so measurements from one library never leak into the table or
 * into a later call with another library.
 */
#include "localization/ShownTexts.h"

#include <stdexcept>

#include "runtime/display/Symbol.h"
#include "runtime/library/Library.h"

namespace loc {

const std::vector<ShownText>& shownTextList() {
    using enum ShownIn;
    // The leave and resume dialogs are laid out in code for their boxes.
    static const std::vector<ShownText> texts = {
        {"IDS_TR_PLAY", "caseUp", 1, LabelButton, "EL_75126_3102_13"},
        {"IDS_TR_MORE_GAMES", "caseUp", 1, LabelButton, "EL_58470_3228_11"},
        {"IDS_TR_SHOW", "caseUp", 1, LabelButton, "show复制_1000"},
        {"IDS_TR_SAVE", "caseUp", 1, LabelButton, "save_1042"},
        {"IDS_TR_RESET", "caseUp", 1, LabelButton, "reset复制_1001"},
        {"IDS_TR_REPLAY", "caseUp", 1, LabelButton, "replay_1039"},
        {"IDS_TR_PRINT", "caseUp", 1, LabelButton, "print_1040"},
        {"IDS_TR_LOADING", "caseUp", 1, SymbolField, "LoadingMc", "loading_txt"},
        {"IDS_TR_PLEASE_WAIT", "caseLow", 1, SymbolField, "LoadingMc", "wait_txt"},
        {"IDS_TR_LEAVE_THE_GAME", "caseUpFirst", 2, Code, nullptr, nullptr, 520, 130, 40},
        {"IDS_TR_YES", "caseUp", 1, Code, nullptr, nullptr, 200, 60, 34},
        {"IDS_TR_NO", "caseUp", 1, Code, nullptr, nullptr, 200, 60, 34},
        {"IDS_TR_TAP_HERE_TO_RESUME", "caseUpFirst", 2, Code, nullptr, nullptr, 520, 130, 40},
        {"IDS_TR_RATE_US", "caseNo", 1, SymbolField, "RatingDialogMc", "title_txt"},
        {"IDS_TR_RATE_AND_COMMENT", "caseNo", 3, SymbolField, "RatingDialogMc", "message_txt"},
        {"IDS_TR_RATE_NOW", "caseNo", 1, SymbolField, "RatingChoiceRate"},
        {"IDS_TR_NOT_NOW", "caseNo", 1, SymbolField, "RatingChoiceLater"},
        {"IDS_TR_DO_NOT_ASK_AGAIN", "caseNo", 1, SymbolField, "RatingChoiceNever"},
    };
    return texts;
}

std::vector<ShownText> shownTexts(const rt::Library& library) {
    std::vector<ShownText> texts = shownTextList();
    for (ShownText& t : texts) {
        // Code entries already carry their box, such as 520 by 130 at size 40, and their symbol is
        // null, so they must not reach the lookup.
        if (t.in == ShownIn::Code) continue;
        const rt::Symbol* s = library.symbol(t.symbol);
        const rt::Placement* field = nullptr;
        // The scan doesn't stop at a match, so the last text placement of that name wins. Entries
        // that name no field, such as RatingChoiceRate, are searched for "txt".
        if (s)
            for (const rt::Placement& p : s->placements)
                if (p.kind == rt::Placement::Kind::Text && p.name == t.field) field = &p;
        // An unknown symbol also ends here, since field then stays null; one bad entry abandons
        // the whole list.
        if (!field)
            throw std::runtime_error(std::string("shown text ") + t.key + ": symbol " + t.symbol +
                                     " has no text field " + t.field);
        t.width = field->text.width;
        t.height = field->text.height;
        t.size = field->text.format.size;
    }
    return texts;
}

}  // namespace loc
