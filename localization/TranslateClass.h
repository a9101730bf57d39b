#pragma once
#include <memory>
#include <string>

#include "localization/Localization.h"

namespace loc {

// The game's catalogue: its text keys and its 26 languages.
class TranslateClass : public Localization {
public:
    static constexpr const char* IDS_TR_PLAY = "IDS_TR_PLAY";
    static constexpr const char* IDS_TR_MORE_GAMES = "IDS_TR_MORE_GAMES";
    static constexpr const char* IDS_TR_NEXT = "IDS_TR_NEXT";
    static constexpr const char* IDS_TR_SKIP = "IDS_TR_SKIP";
    static constexpr const char* IDS_TR_PLAY_MORE = "IDS_TR_PLAY_MORE";
    static constexpr const char* IDS_TR_SHOW = "IDS_TR_SHOW";
    static constexpr const char* IDS_TR_RESET = "IDS_TR_RESET";
    static constexpr const char* IDS_TR_REPLAY = "IDS_TR_REPLAY";
    static constexpr const char* IDS_TR_PRINT = "IDS_TR_PRINT";
    static constexpr const char* IDS_TR_SAVE = "IDS_TR_SAVE";
    static constexpr const char* IDS_TR_MORE_GIRL_GAMES = "IDS_TR_MORE_GIRL_GAMES";
    static constexpr const char* IDS_TR_HELP = "IDS_TR_HELP";
    static constexpr const char* IDS_TR_MENU = "IDS_TR_MENU";
    static constexpr const char* IDS_TR_START = "IDS_TR_START";
    static constexpr const char* IDS_TR_TIME = "IDS_TR_TIME";
    static constexpr const char* IDS_TR_SCORE = "IDS_TR_SCORE";
    static constexpr const char* IDS_TR_HINT = "IDS_TR_HINT";
    static constexpr const char* IDS_TR_HINTS = "IDS_TR_HINTS";
    static constexpr const char* IDS_TR_COOKING_GAMES = "IDS_TR_COOKING_GAMES";
    static constexpr const char* IDS_TR_DRESS_UP_GAMES = "IDS_TR_DRESS_UP_GAMES";
    static constexpr const char* IDS_TR_TIMES_UP = "IDS_TR_TIMES_UP";
    static constexpr const char* IDS_TR_WELL_DONE = "IDS_TR_WELL_DONE";
    static constexpr const char* IDS_TR_BACK = "IDS_TR_BACK";
    static constexpr const char* IDS_TR_TRY_AGAIN = "IDS_TR_TRY_AGAIN";
    static constexpr const char* IDS_TR_ON = "IDS_TR_ON";
    static constexpr const char* IDS_TR_OFF = "IDS_TR_OFF";
    static constexpr const char* IDS_TR_DONE = "IDS_TR_DONE";
    static constexpr const char* IDS_TR_PLAY_AGAIN = "IDS_TR_PLAY_AGAIN";
    static constexpr const char* IDS_TR_HAPPINESS_BAR = "IDS_TR_HAPPINESS_BAR";
    static constexpr const char* IDS_TR_RANDOM = "IDS_TR_RANDOM";
    static constexpr const char* IDS_TR_RATE_US = "IDS_TR_RATE_US";
    static constexpr const char* IDS_TR_RATE_AND_COMMENT = "IDS_TR_RATE_AND_COMMENT";
    static constexpr const char* IDS_TR_RATE_NOW = "IDS_TR_RATE_NOW";
    static constexpr const char* IDS_TR_NOT_NOW = "IDS_TR_NOT_NOW";
    static constexpr const char* IDS_TR_DO_NOT_ASK_AGAIN = "IDS_TR_DO_NOT_ASK_AGAIN";
    static constexpr const char* IDS_TR_WALLPAPER_SUCCESS = "IDS_TR_WALLPAPER_SUCCESS";
    static constexpr const char* IDS_TR_LOADING = "IDS_TR_LOADING";
    static constexpr const char* IDS_TR_PLEASE_WAIT = "IDS_TR_PLEASE_WAIT";
    static constexpr const char* IDS_TR_EXIT_THE_GAME = "IDS_TR_EXIT_THE_GAME";
    static constexpr const char* IDS_TR_YES = "IDS_TR_YES";
    static constexpr const char* IDS_TR_NO = "IDS_TR_NO";
    static constexpr const char* IDS_TR_RESUME_THE_GAME = "IDS_TR_RESUME_THE_GAME";
    static constexpr const char* IDS_TR_LEAVE_THE_GAME = "IDS_TR_LEAVE_THE_GAME";
    static constexpr const char* IDS_TR_TAP_HERE_TO_RESUME = "IDS_TR_TAP_HERE_TO_RESUME";
    static constexpr const char* IDS_TR_TAP = "IDS_TR_TAP";
    static constexpr const char* IDS_TR_LEVEL = "IDS_TR_LEVEL";
    static constexpr const char* IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME = "IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME";
    static constexpr const char* IDS_TR_RATE_SORRY_TEXT = "IDS_TR_RATE_SORRY_TEXT";
    static constexpr const char* IDS_TR_RATE_LEAVE_YOUR_MESSAGE = "IDS_TR_RATE_LEAVE_YOUR_MESSAGE";
    static constexpr const char* IDS_TR_CANCEL = "IDS_TR_CANCEL";
    static constexpr const char* IDS_TR_SEND = "IDS_TR_SEND";
    static constexpr const char* IDS_TR_THANK_YOU = "IDS_TR_THANK_YOU";
    static constexpr const char* IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME = "IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME";
    static constexpr const char* IDS_TR_RATE_SEND_COMMENT = "IDS_TR_RATE_SEND_COMMENT";
    static constexpr const char* IDS_TR_RATE_TYPE_YOUR_MESSAGE = "IDS_TR_RATE_TYPE_YOUR_MESSAGE";
    static constexpr const char* IDS_TR_HISTORY = "IDS_TR_HISTORY";
    static constexpr const char* IDS_TR_LOAD = "IDS_TR_LOAD";
    static constexpr const char* IDS_TR_WALLPAPER = "IDS_TR_WALLPAPER";
    static constexpr const char* IDS_TR_PHOTO_ALBUM = "IDS_TR_PHOTO_ALBUM";
    static constexpr const char* IDS_TR_OK = "IDS_TR_OK";
    static constexpr const char* IDS_TR_CLOSE = "IDS_TR_CLOSE";
    static constexpr const char* IDS_TR_EASY = "IDS_TR_EASY";
    static constexpr const char* IDS_TR_HARD = "IDS_TR_HARD";
    static constexpr const char* IDS_TR_MEDIUM = "IDS_TR_MEDIUM";
    static constexpr const char* IDS_TR_CHOOSE_A_SLOT = "IDS_TR_CHOOSE_A_SLOT";
    static constexpr const char* IDS_TR_CONTINUE = "IDS_TR_CONTINUE";
    static constexpr const char* IDS_TR_STORE = "IDS_TR_STORE";
    static constexpr const char* IDS_TR_MARKET = "IDS_TR_MARKET";
    static constexpr const char* IDS_TR_CHOOSE_AN_IMAGE = "IDS_TR_CHOOSE_AN_IMAGE";
    static constexpr const char* IDS_TR_BACKGROUND = "IDS_TR_BACKGROUND";
    static constexpr const char* IDS_TR_FANTASTIC = "IDS_TR_FANTASTIC";
    static constexpr const char* IDS_TR_FABULOUS = "IDS_TR_FABULOUS";
    static constexpr const char* IDS_TR_GREAT_JOB = "IDS_TR_GREAT_JOB";
    static constexpr const char* IDS_TR_VERY_GOOD = "IDS_TR_VERY_GOOD";
    static constexpr const char* IDS_TR_NICE = "IDS_TR_NICE";
    static constexpr const char* IDS_TR_AMAZING = "IDS_TR_AMAZING";
    static constexpr const char* IDS_TR_AWESOME = "IDS_TR_AWESOME";
    static constexpr const char* IDS_TR_EXCELLENT = "IDS_TR_EXCELLENT";
    static constexpr const char* IDS_TR_GREAT_WORK = "IDS_TR_GREAT_WORK";
    static constexpr const char* IDS_TR_VERY_NICE = "IDS_TR_VERY_NICE";
    static constexpr const char* IDS_TR_OVERWRITE = "IDS_TR_OVERWRITE";

    // The first instance made (none once it is gone); a later one does not replace it.
    static std::weak_ptr<TranslateClass> instance;
    static std::shared_ptr<TranslateClass> create(const LocContext& context);
    // The declared keys, in order.
    static const std::vector<std::string>& declaredKeys();

    explicit TranslateClass(const LocContext& context);
};

}  // namespace loc
