#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "promo/Answers.h"
#include "promo/PromoHost.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/time/TimerManager.h"

namespace rt {
class Clip;
class Container;
class DisplayObject;
class Event;
class KeyboardEvent;
}  // namespace rt

namespace promo {

class Background;
class Frame1;
class GameInfo;
class MoreGamesApp;
class StorageInstalledGames;
class View;

// The game key and the geometry of the last banner show.
struct OrbiVantaParams {
    std::string key;
    bool hasGeometry = false;
    std::string type;
    double x = 0, y = 0, width = 0, height = 0;
    double cont_x = 0, cont_y = 0, cont_width = 0, cont_height = 0, thumb_size = 0;
};

// The client of the maker's cross-promotion service: registration, the two lists,
// reports, the banner and the more-games overlay. Class-level state only; the app
// attaches it to a platform once and calls init with the game key.
class OrbiVanta {
  public:
    static constexpr const char* MOREAPPS_CLICKED = "moreAppsClicked";
    static constexpr const char* MOREAPPS_DISMISSED = "moreAppsDismissed";
    static constexpr const char* BANNER_CLICKED = "bannerClicked";
    static constexpr const char* EXTERNAL_LOG = "externalLog";
    static constexpr double AUTH_HOLD_OFF_MS = 6000;
    static constexpr double LIST_HOLD_OFF_MS = 1500;
    static constexpr double SHOW_DELAY_MS = 100;
    static constexpr int KEY_PRIORITY = 100;
    static constexpr const char* REJECT_AUTH =
        "Cant't load the OrbiVanta API. Put a correct game key.";
    static constexpr const char* REJECT_LIST = "OrbiVanta.getMoreApps: ";
    static constexpr const char* REJECT_CAMPAIGN = "OrbiVanta.getCampaign: ";
    static constexpr const char* REJECT_TYPE =
        "OrbiVanta.construct: You need enter a valid type, it can be 'horizontal' or "
        "'vertical'.";

    using Params = OrbiVantaParams;

    OrbiVanta() = delete;

    // Binds the client to its platform; before init.
    static void attach(std::shared_ptr<PromoHost> host);
    // Forgets all class-level state: the app is closing, or a test starts afresh.
    static void reset();
    // Ends the session and stays attached, with the app's event listeners: the next init
    // registers as at a fresh start of the game. The overlay's screen, built from the art,
    // is kept rewound for it, which spares most of a start.
    static void signOut();
    static PromoHost& host();
    static bool attached() { return static_cast<bool>(host_); }

    static void init(const std::string& key, int bannerVersionA = 2, int bannerAlignA = 0);
    static void showMoreGamesApp(rt::DisplayObject& parent);

    // Banner.
    static void show(const std::string& type, double x, double y, double width, double height,
                     rt::Container& _this, double container_x, double container_y,
                     double container_width, double container_height, double thumb_size = 0);
    static bool hide();
    static void iconLoadedUpdBanner(Frame1& frame);

    // Used by the client's own nodes.
    static void bannerThumbClicked(Frame1& frame);
    static void moreAppSendClick(const GameInfo& entry);
    static void debugLog(const std::string& text);
    // The silent hook: takes a text and discards it.
    static void log(const std::string& text);

    // The state scenarios check, as JSON.
    static nlohmann::json stateJson();

    static inline bool inited = false;
    static inline Params params;
    static inline int getAuthLoaded = 0;
    static inline rt::TimerId getAuthLoadTimer = 0;
    static inline int moreGameListloaded = -1;
    static inline rt::TimerId moreGameListloadTimer = 0;
    static inline std::string udid;
    static inline int master_id = 0;
    static inline bool start = false;
    static inline nlohmann::json banner_id;
    static inline std::shared_ptr<StorageInstalledGames> storageInstalledGames;
    static inline std::shared_ptr<MoreGamesApp> moreGamesApp;
    static inline bool moreGamesEnable = false;
    static inline std::string moreGamesAppList;
    static inline bool appDeactivatedNow = false;
    static inline int bannerVersion = 2;
    static inline int bannerAlign = 0;
    static inline std::string testEventText;
    static rt::EventDispatcher DISPACHER;

    // Banner state.
    static inline std::optional<BannerSet> dataLoaded, dataNextLoaded;
    static inline std::vector<std::shared_ptr<Frame1>> icons, iconsNext;
    static inline std::weak_ptr<rt::Container> root;
    static inline std::shared_ptr<rt::Container> back, _thumbsContainer;
    static inline double _thumbSeparation = 0;
    static inline std::shared_ptr<rt::Clip> bannerMc;
    static inline std::shared_ptr<Background> bgH, bgV;
    static inline int iconInxNow = 0;
    static inline double bannerCarouselPause = 0;
    static inline double bannerCarouselPauseMax = 5;
    static inline double bannerCarouselTime = 0;
    static inline double bannerCarouselTimeMax = 5;
    static inline std::vector<std::string> bannerAlreadySendedImpressions;

  private:
    static void endSession();
    static void getAuthHnd();
    static void getAuth(const std::string& key);
    static void canSendRequstAgainGetAuth();
    static void onAuthAnswer(const TransportAnswer& a);
    static void loadListForMoreGamesApp();
    static void getMoreApps(const TransportAnswer& a);
    static void canSendRequstAgain();
    static void getCampaign();
    static void onCampaignAnswer(const TransportAnswer& a);
    static void makeMoreGamesAppList(const std::vector<std::string>& keys);
    static void moreAppSendImpressions();
    static void impressionBannerV1();
    static void impressionBannerV2(int index);
    static void hndNewWork();
    static void onKey(rt::KeyboardEvent& e);
    static void request(const std::string& route, Transport::Kind kind, Transport::Done done);
    static void report(const std::string& route);

    static void delayedShow();
    static void loadBannerImages(const BannerSet& set);
    static void removeHolder();
    static void buildHolder();
    static void constructV1();
    static void constructV2();
    static void makeBannerClip();
    static void placeBannerClip();
    static void showNextBannerIcon(int step, bool effect = true);
    static void setThumbDimentions();
    static void carouselTick();

    static inline std::shared_ptr<PromoHost> host_;
    static std::unique_ptr<View> keptScreen_;
    static inline std::vector<rt::TimerId> showTimers_;
};

}  // namespace promo
