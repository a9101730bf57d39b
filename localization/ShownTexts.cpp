#include "localization/ShownTexts.h"

#include <stdexcept>

#include "runtime/display/Symbol.h"
#include "runtime/library/Library.h"

namespace loc {

const std::vector<ShownText>& shownTextList() {
    // Label buttons name their editor symbols; the loading screens and the leave and resume
    // dialogs are laid out in code for these boxes.
    static const std::vector<ShownText> texts = {
        {"IDS_TR_PLAY", "caseUp", 1, "EL_75126_3102_13"},
        {"IDS_TR_MORE_GAMES", "caseUp", 1, "EL_58470_3228_11"},
        {"IDS_TR_SHOW", "caseUp", 1, "show复制_1000"},
        {"IDS_TR_SAVE", "caseUp", 1, "save_1042"},
        {"IDS_TR_RESET", "caseUp", 1, "reset复制_1001"},
        {"IDS_TR_REPLAY", "caseUp", 1, "replay_1039"},
        {"IDS_TR_PRINT", "caseUp", 1, "print_1040"},
        {"IDS_TR_LOADING", "caseUp", 1, nullptr, 420, 70, 44},
        {"IDS_TR_PLEASE_WAIT", "caseLow", 1, nullptr, 420, 50, 30},
        {"IDS_TR_LEAVE_THE_GAME", "caseUpFirst", 2, nullptr, 520, 130, 40},
        {"IDS_TR_YES", "caseUp", 1, nullptr, 200, 60, 34},
        {"IDS_TR_NO", "caseUp", 1, nullptr, 200, 60, 34},
        {"IDS_TR_TAP_HERE_TO_RESUME", "caseUpFirst", 2, nullptr, 520, 130, 40},
        {"IDS_TR_RATE_US", "caseNo", 1, nullptr, 420, 60, 36},
        {"IDS_TR_RATE_AND_COMMENT", "caseNo", 3, nullptr, 520, 140, 30},
        {"IDS_TR_RATE_NOW", "caseNo", 1, nullptr, 220, 56, 28},
        {"IDS_TR_NOT_NOW", "caseNo", 1, nullptr, 220, 56, 28},
        {"IDS_TR_DO_NOT_ASK_AGAIN", "caseNo", 1, nullptr, 220, 56, 28},
    };
    return texts;
}

std::vector<ShownText> shownTexts(const rt::Library& library) {
    std::vector<ShownText> texts = shownTextList();
    for (ShownText& t : texts) {
        if (!t.symbol) continue;
        const rt::Symbol* s = library.symbol(t.symbol);
        const rt::Placement* field = nullptr;
        if (s)
            for (const rt::Placement& p : s->placements)
                if (p.kind == rt::Placement::Kind::Text && p.name == kShownTextField) field = &p;
        if (!field)
            throw std::runtime_error(std::string("shown text ") + t.key + ": symbol " + t.symbol +
                                     " has no text field " + kShownTextField);
        t.width = field->text.width;
        t.height = field->text.height;
        t.size = field->text.format.size;
    }
    return texts;
}

}  // namespace loc
