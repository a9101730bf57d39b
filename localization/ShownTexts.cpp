#include "localization/ShownTexts.h"

namespace loc {

const std::vector<ShownText>& shownTexts() {
    // Label buttons have the boxes of their editor symbols; the loading screens and the
    // leave and resume dialogs are laid out for these boxes.
    static const std::vector<ShownText> texts = {
        {"IDS_TR_PLAY", "caseUp", 1, 280, 70, 46},
        {"IDS_TR_MORE_GAMES", "caseUp", 1, 250, 58, 30},
        {"IDS_TR_SHOW", "caseUp", 1, 200, 56, 30},
        {"IDS_TR_SAVE", "caseUp", 1, 200, 56, 30},
        {"IDS_TR_RESET", "caseUp", 1, 200, 56, 30},
        {"IDS_TR_REPLAY", "caseUp", 1, 200, 56, 30},
        {"IDS_TR_PRINT", "caseUp", 1, 200, 56, 30},
        {"IDS_TR_LOADING", "caseUp", 1, 420, 70, 44},
        {"IDS_TR_PLEASE_WAIT", "caseLow", 1, 420, 50, 30},
        {"IDS_TR_LEAVE_THE_GAME", "caseUpFirst", 2, 520, 130, 40},
        {"IDS_TR_YES", "caseUp", 1, 200, 60, 34},
        {"IDS_TR_NO", "caseUp", 1, 200, 60, 34},
        {"IDS_TR_TAP_HERE_TO_RESUME", "caseUpFirst", 2, 520, 130, 40},
        {"IDS_TR_RATE_US", "caseNo", 1, 420, 60, 36},
        {"IDS_TR_RATE_AND_COMMENT", "caseNo", 3, 520, 140, 30},
        {"IDS_TR_RATE_NOW", "caseNo", 1, 220, 56, 28},
        {"IDS_TR_NOT_NOW", "caseNo", 1, 220, 56, 28},
        {"IDS_TR_DO_NOT_ASK_AGAIN", "caseNo", 1, 220, 56, 28},
    };
    return texts;
}

}  // namespace loc
