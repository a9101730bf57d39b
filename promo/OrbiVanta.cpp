/*
 * Runs the session of the cross-promotion client: registration, the more-games list, the overlay,
 * and the clicks and impressions of that list. The order is attach, then init, which registers
 * with the service; the answer hands its banner set to the banner code and its game list to the
 * overlay. Two class-level flags, getAuthLoaded and moreGameListloaded, decide whether a request
 * may go out, and one-shot timers reopen them after a hold-off. Answers throw when their content
 * is rejected, while a failed transfer goes no further than the silent log. Ending a session puts
 * this shared state back so that init can run again.
 */
#include "promo/OrbiVanta.h"

#include <stdexcept>

#include "promo/GameInfo.h"
#include "promo/MoreGamesApp.h"
#include "promo/Routes.h"
#include "promo/StorageInstalledGames.h"
#include "promo/StoreLinks.h"
#include "promo/View.h"
#include "promo/construct/Background.h"
#include "promo/construct/Frame1.h"
#include "promo/extension/Orbivanta.h"
#include "promo/utils/Data.h"
#include "promo/utils/LoadThumb.h"
#include "promo/utils/Path.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/events/InputEvents.h"
#include "runtime/util/DebugLog.h"

namespace promo {

rt::EventDispatcher OrbiVanta::DISPACHER;
// Defined here and not inline in the header, because destroying the pointer needs the complete
// View type, which the header only declares forward.
std::unique_ptr<View> OrbiVanta::keptScreen_;

namespace {

using nlohmann::json;
using Bridge = extension::Orbivanta;

// Listener identities of the client's platform handlers.
const int kOwner = 0;
// The address serves as a key: init adds its handlers under this owner and the event type, and
// endSession finds them again by the same pair.
const void* owner() {
    return &kOwner;
}

// Gives a shared null for a missing key or a non-object, so callers can test and convert without
// exceptions. The reference otherwise points into j, which must outlive its use.
const json& member(const json& j, const char* key) {
    static const json none;
    if (!j.is_object()) return none;
    auto it = j.find(key);
    return it == j.end() ? none : *it;
}

// An id of 0 means no timer. A second call during a running hold-off keeps the first deadline:
// asked again 4000 ms into a 6000 ms wait, it still ends at 6000.
void startTimer(rt::TimerId& id, double ms, void (*tick)()) {
    rt::TimerManager& timers = OrbiVanta::host().platform.loop.timers();
    if (id && timers.active(id)) return;  // a running hold-off is not restarted
    id = timers.setTimeout(ms, tick);
}

// The check for a host comes first because host() throws without one; the id is zeroed either way.
void stopTimer(rt::TimerId& id) {
    if (id && OrbiVanta::attached()) OrbiVanta::host().platform.loop.timers().clear(id);
    id = 0;
}

}  // namespace

// The helpers receive callbacks and raw pointers into the platform, which is why reset takes them
// back before it lets the host go.
void OrbiVanta::attach(std::shared_ptr<PromoHost> host) {
    host_ = std::move(host);
    LoadThumb::hooks = {host_->transport, host_->background, &OrbiVanta::iconLoadedUpdBanner};
    Data::configure(&host_->platform.paths);
    Bridge::configure(&host_->platform.extensions);
}

PromoHost& OrbiVanta::host() {
    if (!host_) throw std::logic_error("the cross-promotion client is not attached");
    return *host_;
}

// endSession has to come first, since it needs the host to remove listeners and timers; the host
// is dropped last. Listeners on DISPACHER are removed here and not in endSession, so they survive
// a signOut.
void OrbiVanta::reset() {
    endSession();
    DISPACHER.removeAllListeners();
    keptScreen_.reset();
    Bridge::configure(nullptr);
    Data::configure(nullptr);
    Path::reset();
    LoadThumb::hooks = {};
    host_.reset();
}

void OrbiVanta::signOut() {
    // The screen must be taken out before endSession destroys the overlay that owns it. The next
    // init moves it into the new overlay.
    if (moreGamesApp)
        if (auto screen = moreGamesApp->releaseScreen()) keptScreen_ = std::move(screen);
    endSession();
}

// Also works when no host was ever attached: the listener and timer removal is then skipped and
// the state is still put back.
void OrbiVanta::endSession() {
    if (host_) {
        rt::AppEvents& app = host_->platform.app;
        for (const char* type : {rt::events::NETWORK_CHANGE, rt::events::ACTIVATE,
                                 rt::events::DEACTIVATE, rt::events::KEY_DOWN})
            app.removeEventListener(type, rt::keyOf(owner(), type));
        // Pending banner shows are cancelled, or delayedShow would run against the emptied state.
        for (rt::TimerId id : showTimers_) host_->platform.loop.timers().clear(id);
    }
    showTimers_.clear();
    stopTimer(getAuthLoadTimer);
    stopTimer(moreGameListloadTimer);
    if (bannerMc) bannerMc->removeAllListeners();
    removeHolder();
    moreGamesApp.reset();
    storageInstalledGames.reset();
    inited = false;
    params = {};
    // The two flags restart differently: 0 lets the next init register at once, while -1 keeps the
    // list request closed until its hold-off ends.
    getAuthLoaded = 0;
    moreGameListloaded = -1;
    udid.clear();
    master_id = 0;
    start = false;
    banner_id = json();
    moreGamesEnable = false;
    moreGamesAppList.clear();
    appDeactivatedNow = false;
    bannerVersion = 2;
    bannerAlign = 0;
    testEventText.clear();
    dataLoaded.reset(), dataNextLoaded.reset();
    icons.clear(), iconsNext.clear();
    root.reset();
    bannerMc.reset();
    bgH.reset(), bgV.reset();
    iconInxNow = 0;
    bannerCarouselPause = bannerCarouselTime = 0;
    bannerAlreadySendedImpressions.clear();
    _thumbSeparation = 0;
    if (Bridge::hasInstance()) Bridge::service()->dispose();
}

void OrbiVanta::init(const std::string& key, int bannerVersionA, int bannerAlignA) {
    bannerVersion = bannerVersionA;
    bannerAlign = bannerAlignA;
    params = Params{};
    params.key = key;
    // A repeated init still replaces the key, the banner settings and the stored geometry above,
    // but starts nothing a second time.
    if (inited) {
        log("already initiated");
        return;
    }
    log("init [v1.02]");
    inited = true;
    PromoHost& h = host();
    storageInstalledGames = std::make_shared<StorageInstalledGames>(h.platform.paths, key);
    moreGamesApp =
        std::make_shared<MoreGamesApp>(key, &OrbiVanta::moreAppSendClick, std::move(keptScreen_));
    // Must follow the two objects made above: registration sends the list of installed games, and
    // its answer is passed to the overlay.
    getAuthHnd();
    rt::AppEvents& app = h.platform.app;
    const auto on = [&app](const char* type, std::function<void(rt::Event&)> fn, int priority) {
        app.addEventListener(type, rt::listener(owner(), type, std::move(fn)), priority);
    };
    on(
        rt::events::NETWORK_CHANGE, [](rt::Event&) { hndNewWork(); }, 0);
    // A bridge that fails to start does not stop init; the handlers below are still added.
    try {
        Bridge::init();
    } catch (const std::exception& e) {
        log(std::string("ERROR::") + e.what());
    }
    // The list request stays closed for the first 1500 ms. A registration answer in that time
    // brings the list itself and sets the flag to 1, which the timer then leaves alone.
    moreGameListloaded = -1;
    startTimer(moreGameListloadTimer, LIST_HOLD_OFF_MS, &OrbiVanta::canSendRequstAgain);
    on(
        rt::events::DEACTIVATE, [](rt::Event&) { appDeactivatedNow = true; }, KEY_PRIORITY);
    on(
        rt::events::ACTIVATE, [](rt::Event&) { appDeactivatedNow = false; }, KEY_PRIORITY);
    on(
        rt::events::KEY_DOWN, [](rt::Event& e) { onKey(static_cast<rt::KeyboardEvent&>(e)); },
        KEY_PRIORITY);
}

// Back loses its default action whether or not the overlay is open; Menu keeps its own. The event
// is withheld from later listeners when hide reports that it closed an open overlay.
void OrbiVanta::onKey(rt::KeyboardEvent& e) {
    if (e.key != rt::Key::Back && e.key != rt::Key::Menu) return;
    if (e.key == rt::Key::Back) e.preventDefault();
    if (moreGamesApp && moreGamesApp->hide()) e.stopImmediatePropagation();
}

// A failed transfer never reaches done, so the flags stay at -1 until their hold-off timer reopens
// them. An empty done is allowed and means the answer's body is of no interest.
void OrbiVanta::request(const std::string& route, Transport::Kind kind, Transport::Done done) {
    host().transport->get(Path::url() + route, kind,
                          [done = std::move(done)](const TransportAnswer& a) {
                              if (!a.ok) return log(a.error);
                              if (done) done(a);
                          });
}

void OrbiVanta::report(const std::string& route) {
    request(route, Transport::Kind::Report, nullptr);
}

// Registration.

void OrbiVanta::getAuthHnd() {
    // 0 means a request may go out, -1 that one was started, 1 that an answer came. Repeated
    // network changes therefore send nothing during the hold-off.
    if (getAuthLoaded != 0) return;
    getAuthLoaded = -1;
    startTimer(getAuthLoadTimer, AUTH_HOLD_OFF_MS, &OrbiVanta::canSendRequstAgainGetAuth);
    getAuth(params.key);
}

// Goes back to 0 even after an answer, so a network change later than 6000 ms after the request
// registers again.
void OrbiVanta::canSendRequstAgainGetAuth() {
    stopTimer(getAuthLoadTimer);
    getAuthLoaded = 0;
}

void OrbiVanta::getAuth(const std::string& key) {
    bool install = false;
    const auto stored = Data::load("UDID");
    if (!stored || stored->empty()) {
        // Tells the service that this device had no stored id. Once the id is saved below, later
        // calls take the other branch and send false.
        install = true;
        std::string id;
        try {
            id = Bridge::service()->uniqueId(Bridge::VENDOR);
        } catch (const std::exception& e) {
            // Without an identifier nothing is sent; a later network change tries again.
            rt::trace(std::string("[orbivanta] no device identifier: ") + e.what());
            return;
        }
        if (id.empty()) {
            rt::trace("[orbivanta] no device identifier: the bridge gave an empty one");
            return;
        }
        log("Orbivanta DEVICE ID: " + id);
        Data::save("UDID", id);
        log("Registered Device");
        udid = id;
    } else {
        udid = *stored;
    }
    start = true;
    request(routes::getAuth(key, install, udid, start, storageInstalledGames->istalledGames()),
            Transport::Kind::Api, &OrbiVanta::onAuthAnswer);
}

void OrbiVanta::onAuthAnswer(const TransportAnswer& a) {
    if (getAuthLoaded == 1) return;
    // Set before the body is checked, so a rejected answer also counts as answered until the
    // hold-off timer clears the flag.
    getAuthLoaded = 1;
    debugLog(" [++++++++ANSWER  FROM  SERVER]:getAuth: ");
    auto j = answers::parse(a.body);
    if (!j) throw std::runtime_error(REJECT_AUTH);
    if (auto m = answers::asInt(member(*j, "master_id"))) master_id = *m;
    // The value must be the JSON boolean true; the number 1 or the text "true" compares unequal
    // and is rejected.
    if (member(*j, "success") != json(true)) throw std::runtime_error(REJECT_AUTH);
    BannerSet banners;
    MoreAppsList more;
    // Both lists are parsed before either is used, so a malformed second one cannot leave the
    // banners replaced and the game list old.
    try {
        banners = answers::bannerSet(member(*j, "banners"));
        more = answers::moreApps(member(*j, "moreapps"));
    } catch (const std::invalid_argument&) {
        throw std::runtime_error(REJECT_AUTH);
    }
    bgH = std::make_shared<Background>("horizontal", *j);
    bgV = std::make_shared<Background>("vertical", *j);
    dataNextLoaded = banners;
    // Comes after master_id is read, because new thumbnails are created with it.
    loadBannerImages(banners);
    moreGameListloaded = 1;
    if (moreGamesApp) moreGamesApp->newGamesListFromServer(more);
    // With no games on offer the overlay is switched off, and closed if the player has it open.
    if (more.total <= 0) {
        moreGamesEnable = false;
        if (moreGamesApp) moreGamesApp->hide();
    } else {
        moreGamesEnable = true;
        makeMoreGamesAppList(more.keys);
    }
    // A missing or zero value keeps what init was given: with an alignment of -1 from init, an
    // answered 0 leaves -1 in place.
    if (auto v = answers::asInt(member(*j, "banner_version")); v && *v != 0) bannerVersion = *v;
    if (auto v = answers::asInt(member(*j, "banner_align")); v && *v != 0) bannerAlign = *v;
    // Kept whole, once every check has passed.
    banner_id = std::move(*j);
}

void OrbiVanta::hndNewWork() {
    if (!params.key.empty()) getAuthHnd();
    debugLog("[NTWORK EVENT]:");
}

// The more-games list.

void OrbiVanta::loadListForMoreGamesApp() {
    if (moreGameListloaded != 0) return;
    moreGameListloaded = -1;
    startTimer(moreGameListloadTimer, LIST_HOLD_OFF_MS, &OrbiVanta::canSendRequstAgain);
    request(routes::viewMoreapps(params.key, storageInstalledGames->istalledGames()),
            Transport::Kind::Api, &OrbiVanta::getMoreApps);
}

void OrbiVanta::canSendRequstAgain() {
    stopTimer(moreGameListloadTimer);
    // An answered list stays at 1, so it is not requested again in this session.
    if (moreGameListloaded != 1) moreGameListloaded = 0;
}

void OrbiVanta::getMoreApps(const TransportAnswer& a) {
    // Marked as answered before parsing, so the timer does not reopen the request after a rejected
    // body. moreGamesEnable is left as registration set it.
    moreGameListloaded = 1;
    const auto j = answers::parse(a.body);
    if (!j || member(*j, "games").is_null())
        throw std::runtime_error(REJECT_LIST + answers::quoted(a.body));
    MoreAppsList more;
    try {
        more = answers::moreApps(*j);
    } catch (const std::invalid_argument&) {
        throw std::runtime_error(REJECT_LIST + answers::quoted(a.body));
    }
    makeMoreGamesAppList(more.keys);
    if (moreGamesApp) moreGamesApp->newGamesListFromServer(more);
}

// Joins the keys for the impression report: "a" and "b" become "a,b", and an empty list gives an
// empty text.
void OrbiVanta::makeMoreGamesAppList(const std::vector<std::string>& keys) {
    moreGamesAppList.clear();
    for (const auto& k : keys) {
        if (!moreGamesAppList.empty()) moreGamesAppList += ',';
        moreGamesAppList += k;
    }
}

void OrbiVanta::showMoreGamesApp(rt::DisplayObject& parent) {
    if (!inited) return;
    // Asked for even while the overlay is not enabled; the request goes out when the flag is 0,
    // and its answer can arrive after the overlay has opened.
    loadListForMoreGamesApp();
    if (!moreGamesEnable) return;
    // The impression counts an overlay the player saw.
    if (moreGamesApp->show(parent)) moreAppSendImpressions();
}

void OrbiVanta::moreAppSendImpressions() {
    report(routes::moreappsImpression(moreGamesAppList, master_id, udid));
}

void OrbiVanta::moreAppSendClick(const GameInfo& entry) {
    // A link that is no web or store address is dropped whole: no event, no open, no report.
    if (!isStoreLink(entry.market_url)) {
        rt::trace("[orbivanta] more-games click dropped: unsafe store link");
        return;
    }
    // The whole click waits for an adult check when one is set: a failed one reports nothing.
    host().platform.links.leaveApp([entry] {
        DISPACHER.dispatchEvent(MOREAPPS_CLICKED);
        openStoreLink(host().platform.links, entry.market_url);
        report(routes::moreappsClick(entry.campaign_id, entry.id_game, master_id, udid));
    });
}

// Logging.

void OrbiVanta::debugLog(const std::string& text) {
    rt::trace(text);
    // Stored before the event goes out, so a listener can read the text from testEventText.
    testEventText = text;
    DISPACHER.dispatchEvent(EXTERNAL_LOG);
}

void OrbiVanta::log(const std::string&) {}

// The braces become a JSON object because each element is a pair that starts with a string.
json OrbiVanta::stateJson() {
    return {{"inited", inited},
            {"getAuthLoaded", getAuthLoaded},
            {"moreGameListloaded", moreGameListloaded},
            {"master_id", master_id},
            {"moreGamesEnable", moreGamesEnable},
            {"moreGamesAppList", moreGamesAppList},
            {"bannerVersion", bannerVersion}};
}

}  // namespace promo
