// The banner operations of the client: the carousel, the strip and their reports.
#include <algorithm>
#include <stdexcept>

#include "localization/LocORBIVANTA.h"
#include "promo/MoreGamesApp.h"
#include "promo/OrbiVanta.h"
#include "promo/Routes.h"
#include "promo/StorageInstalledGames.h"
#include "promo/StoreLinks.h"
#include "promo/construct/Background.h"
#include "promo/construct/Frame1.h"
#include "promo/utils/Path.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"
#include "runtime/util/DebugLog.h"

namespace promo {
namespace {

// placeBannerClip divides the container's size by this box to get the clip's scale, and
// showNextBannerIcon gives the picture the thumb size on both sides.
constexpr double kBoxW = 290, kBoxH = 240, kCarouselThumb = 140;
// Total length left free when the strip picks its own thumb size. Split over four gaps, it gives a
// separation of 1.25.
constexpr double kStripMargin = 5;

// Accepts a null clip and passes the null on, so lookups can be chained for parts the art may
// lack.
std::shared_ptr<rt::Clip> part(const std::shared_ptr<rt::Clip>& mc, const char* name) {
    return mc ? mc->child<rt::Clip>(name) : nullptr;
}

}  // namespace

void OrbiVanta::show(const std::string& type, double x, double y, double width, double height,
                     rt::Container& _this, double container_x, double container_y,
                     double container_width, double container_height, double thumb_size) {
    // An existing holder marks a banner that was built; it is taken down first, which also closes
    // the more-games overlay.
    if (back) hide();
    root = std::static_pointer_cast<rt::Container>(_this.shared_from_this());
    const std::string key = params.key;
    // The fields are filled by position, so this list must follow the order of OrbiVantaParams.
    // The key is copied out first because the whole struct is replaced.
    params = Params{key,
                    true,
                    type,
                    x,
                    y,
                    width,
                    height,
                    container_x,
                    container_y,
                    container_width,
                    container_height,
                    thumb_size};
    // The step takes no arguments and reads params when it fires. Two shows within 100 ms
    // therefore both use the geometry of the second.
    showTimers_.push_back(
        host().platform.loop.timers().setTimeout(SHOW_DELAY_MS, &OrbiVanta::delayedShow));
}

void OrbiVanta::delayedShow() {
    // The front id is taken as the one that just fired, since the waits all have the same length
    // and are added at the back.
    if (!showTimers_.empty()) showTimers_.erase(showTimers_.begin());
    // Without a waiting set nothing is built now: the request at the end fetches one, and it
    // appears at a later show.
    if (dataNextLoaded && !dataNextLoaded->games.empty()) {
        dataLoaded = std::move(dataNextLoaded);
        // Needed after the move: a moved-from optional still holds a value, and the reset is what
        // marks that no set is waiting.
        dataNextLoaded.reset();
        // The thumbnails change over together with their set, because showNextBannerIcon matches
        // them to its entries by id. The former ones are then released.
        std::swap(icons, iconsNext);
        iconsNext.clear();
        try {
            if (bannerVersion == 1)
                constructV1();
            else
                constructV2();
        } catch (...) {
            // The step runs once more; it finds no waiting set and asks for the next one.
            showTimers_.push_back(
                host().platform.loop.timers().setTimeout(SHOW_DELAY_MS, &OrbiVanta::delayedShow));
            throw;
        }
    }
    // Fetches the set for the following show; the one just built is not changed by the answer.
    getCampaign();
}

bool OrbiVanta::hide() {
    if (moreGamesApp) moreGamesApp->hide();
    // Without a loaded set showNextBannerIcon returns at once, so a late icon or an arrow press
    // changes nothing.
    dataLoaded.reset();
    // Thumbnails are detached before the list is cleared, so that none stays behind in the
    // carousel clip, which is kept for the next show.
    for (const auto& f : icons)
        if (f->parent()) f->parent()->removeChild(f.get());
    icons.clear();
    for (const char* n : {"bee", "fx"})
        if (auto c = part(bannerMc, n)) c->stop();
    removeHolder();
    return false;
}

void OrbiVanta::removeHolder() {
    // Does nothing without a holder, so hide, endSession and both builders can call it freely. The
    // carousel clip leaves the stage along with the holder.
    if (!back) return;
    if (_thumbsContainer) back->removeChild(_thumbsContainer.get());
    if (back->parent()) back->parent()->removeChild(back.get());
    back.reset();
    _thumbsContainer.reset();
}

void OrbiVanta::buildHolder() {
    // The thumbs container is not put into the holder here: the strip has to add its background
    // first, so that the thumbnails lie above it.
    back = std::make_shared<rt::Container>();
    back->setPosition(params.x, params.y);
    _thumbsContainer = std::make_shared<rt::Container>();
    _thumbsContainer->setPosition(params.cont_x, params.cont_y);
    // Transparent but pressable, so presses on the banner do not reach what is below.
    _thumbsContainer->addChild(std::make_shared<rt::Graphic>(
        rt::Rect{0, 0, params.cont_width, params.cont_height}, 0xFFFFFF, 0));
}

void OrbiVanta::loadBannerImages(const BannerSet& set) {
    // The strip uses the size of the last show, which is 0 before the first one;
    // setThumbDimentions settles the final size when the strip is built.
    const double size = bannerVersion == 1 ? params.thumb_size : kCarouselThumb;
    // A set that arrives while another still waits supersedes it before any show. A shown
    // entry picks the first thumbnail of its pair in list order, so a waiting one of a pair
    // the new set lists is the one that would show: it stands in for a new one. The others
    // could never show; they go, with their pictures.
    std::vector<std::shared_ptr<Frame1>> waiting = std::move(iconsNext);
    iconsNext.clear();
    // The first withThumbs entries get a thumbnail; the others can still appear in the carousel by
    // name.
    for (std::size_t i = 0; i < set.withThumbs; ++i) {
        const BannerEntry& e = set.games[i];
        // Reusing a thumbnail moves it out and leaves a null in waiting, hence the test of f. A
        // pair listed twice takes the waiting one first and gets a new one, or another waiting
        // one, for the second.
        const auto same = std::find_if(waiting.begin(), waiting.end(), [&e](const auto& f) {
            return f && f->campaign_id() == e.campaign_id && f->game_id() == e.game_id;
        });
        if (same != waiting.end())
            iconsNext.push_back(std::move(*same));
        else
            iconsNext.push_back(Frame1::create(e.game_id, e.icon, udid, e.campaign_id, e.market_url,
                                               master_id, size));
    }
}

void OrbiVanta::getCampaign() {
    // An empty list is sent when no session has made the store of installed games, as when a show
    // timer runs without an init.
    const std::string list = storageInstalledGames ? storageInstalledGames->istalledGames() : "";
    request(routes::view(params.key, list), Transport::Kind::Api, &OrbiVanta::onCampaignAnswer);
}

void OrbiVanta::onCampaignAnswer(const TransportAnswer& a) {
    const auto j = answers::parse(a.body);
    const auto reject = [&a] {
        return std::runtime_error(REJECT_CAMPAIGN + answers::quoted(a.body));
    };
    // The checks throw before anything is assigned, so a rejected answer leaves an earlier waiting
    // set and its thumbnails untouched.
    if (!j || !j->is_object() || !j->contains("games")) throw reject();
    BannerSet set;
    try {
        set = answers::bannerSet(*j);
    } catch (const std::invalid_argument&) {
        throw reject();
    }
    dataNextLoaded = set;
    loadBannerImages(set);
}

// The carousel.

void OrbiVanta::makeBannerClip() {
    // Runs once per session, since constructV2 keeps a clip that already exists. Its listeners
    // stay attached between shows.
    bannerMc = host().platform.library.create("McOrbivantaBanner");
    if (!bannerMc) throw std::runtime_error("the library has no McOrbivantaBanner");
    const auto arrow = [](const char* name, int step) {
        auto btn = bannerMc->need<rt::Clip>(name);
        btn->setButtonMode(true);
        btn->addEventListener(rt::events::MOUSE_DOWN,
                              rt::listener(bannerMc.get(), name, [step](rt::Event&) {
                                  showNextBannerIcon(step);
                                  // Holds the automatic change back after a press, so the entry
                                  // the player chose is not replaced at once.
                                  bannerCarouselPause = bannerCarouselPauseMax;
                              }));
    };
    arrow("btnRight", 1);
    arrow("btnLeft", -1);
    // The carousel has no timer of its own; it counts time frame by frame in carouselTick.
    bannerMc->addEventListener(
        rt::events::ENTER_FRAME,
        rt::listener(bannerMc.get(), "carousel", [](rt::Event&) { carouselTick(); }));
    if (auto mg = bannerMc->child<rt::TextField>("txtMG"))
        host().catalogue()->locText(*mg, loc::LocORBIVANTA::IDS_TR_MORE_GAMES, 1, true,
                                    loc::LocalizationEngine::CASE_UP);
    for (const char* n : {"osv", "bee", "fx"}) {
        auto c = part(bannerMc, n);
        // The shine clip may sit directly in the banner or inside icoCont. All these animations
        // stay stopped until showNextBannerIcon plays them.
        if (!c && std::string(n) == "osv")
            if (auto ico = part(bannerMc, "icoCont")) c = ico->child<rt::Clip>("osv");
        if (c) c->stop();
    }
}

void OrbiVanta::placeBannerClip() {
    rt::Clip& mc = *bannerMc;
    const Params& p = params;
    // The clip is scaled to the container's width and placed by its top centre. With cont_width
    // 145 the scale is 0.5 and the box 120 high; in a height of 400, alignments -1, 0 and 1 give y
    // = 0, 140 and 280. Another alignment leaves y as it was.
    if (p.type == "vertical") {
        const double s = p.cont_width / kBoxW;
        mc.setScaleX(s), mc.setScaleY(s);
        mc.setX(p.width / 2);
        if (bannerAlign == -1) mc.setY(0);
        if (bannerAlign == 0) mc.setY(p.height / 2 - kBoxH / 2 * s);
        if (bannerAlign == 1) mc.setY(p.height - kBoxH * s);
    } else {
        // The box comes out 1.15 times as high as the container. With cont_height 240 and width
        // 800 the scale is 1.15 and half the box is 166.75 wide, so alignments -1, 0 and 1 give x
        // = 166.75, 400 and 633.25.
        const double s = 1.15 * p.cont_height / kBoxH;
        mc.setScaleX(s), mc.setScaleY(s);
        mc.setY(0);
        if (bannerAlign == -1) mc.setX(kBoxW / 2 * s);
        if (bannerAlign == 0) mc.setX(p.width / 2);
        if (bannerAlign == 1) mc.setX(p.width - kBoxW / 2 * s);
    }
}

void OrbiVanta::constructV2() {
    removeHolder();
    buildHolder();
    back->addChild(_thumbsContainer);
    // The parent is held weakly, so the banner does not keep a closed screen alive; if it has
    // gone, the holder is built but not attached.
    if (auto r = root.lock()) r->addChild(back);
    if (!bannerMc) makeBannerClip();
    placeBannerClip();
    back->addChild(bannerMc);
    // The sent list covers one showing: after a rebuild the same entries are reported again.
    bannerAlreadySendedImpressions.clear();
    bannerCarouselPause = 0;
    bannerCarouselTime = 0;
    iconInxNow = 0;
    // Step 0 stays on the first entry and starts the opening animations.
    showNextBannerIcon(0);
}

void OrbiVanta::showNextBannerIcon(int step, bool effect) {
    if (!dataLoaded || dataLoaded->games.empty() || !bannerMc) return;
    const auto bee = part(bannerMc, "bee");
    // A step of 0 redraws the current entry and restarts these two animations; effect has no say
    // in them and governs osv further down.
    if (step == 0 && bee) {
        bee->gotoAndPlay(1);
        if (auto fx = part(bannerMc, "fx")) fx->gotoAndPlay(1);
    }
    const int n = static_cast<int>(dataLoaded->games.size());
    iconInxNow += step;
    // Wraps at both ends: with three entries, stepping on from 2 gives 3 and so 0, and stepping
    // back from 0 gives -1 and so 2.
    if (iconInxNow >= n) iconInxNow = 0;
    if (iconInxNow < 0) iconInxNow = n - 1;
    const BannerEntry& e = dataLoaded->games[static_cast<std::size_t>(iconInxNow)];
    std::shared_ptr<Frame1> picked;
    // The loop runs on after a match because the remaining thumbnails must also leave the clip. If
    // a pair occurs twice, the first in the list is shown.
    for (const auto& f : icons) {
        if (f->parent()) f->parent()->removeChild(f.get());
        if (!picked && f->campaign_id() == e.campaign_id && f->game_id() == e.game_id) picked = f;
    }
    auto cat = host().catalogue();
    if (auto txt = bannerMc->child<rt::TextField>("txt"))
        cat->writeInArea(*txt, cat->convertCase(e.name, loc::LocalizationEngine::CASE_UP), 1, 15);
    // Sent whether or not a thumbnail was found; redraws of the same entry are filtered out there.
    impressionBannerV2(iconInxNow);
    auto ico = part(bannerMc, "icoCont");
    if (picked && ico) {
        ico->addChild(picked);
        picked->setWidth(kCarouselThumb);
        picked->setHeight(kCarouselThumb);
    }
    if (auto osv = ico ? ico->child<rt::Clip>("osv") : nullptr; osv && effect) {
        // The thumbnail was just added on top, so the shine is raised above it before it plays.
        ico->setChildIndex(osv.get(), ico->numChildren() - 1);
        osv->gotoAndPlay(1);
    }
}

void OrbiVanta::carouselTick() {
    if (appDeactivatedNow || !bannerMc || !bannerMc->visible() || !bannerMc->parent() ||
        !bannerMc->stage())
        return;
    // Time is reckoned from the loop's frame rate, not measured: at 60 frames a second a step is
    // about 0.0167 s, and 5 s take about 300 frames. The small addend avoids a division by zero.
    const double dt = 1.0 / (host().platform.loop.frameRate() + 0.001);
    // The running time stands still during a pause. If 3 of the 5 s had passed at an arrow press,
    // the next automatic change comes after the pause plus the remaining 2 s.
    if (bannerCarouselPause > 0) {
        bannerCarouselPause -= dt;
        return;
    }
    bannerCarouselTime += dt;
    if (bannerCarouselTime >= bannerCarouselTimeMax) {
        bannerCarouselTime = 0;
        showNextBannerIcon(1);
    }
}

void OrbiVanta::iconLoadedUpdBanner(Frame1&) {
    // Redraws the current entry so a picture that has just loaded can appear, without replaying
    // the shine or moving the carousel on.
    if (bannerMc && bannerMc->visible() && bannerMc->parent()) showNextBannerIcon(0, false);
}

// The strip.

void OrbiVanta::setThumbDimentions() {
    // Works on a reference, so the adjusted size stays in params, where constructV1 and later
    // loadBannerImages read it.
    Params& p = params;
    const bool h = p.type == "horizontal";
    const double along = h ? p.cont_width : p.cont_height;
    const double across = h ? p.cont_height : p.cont_width;
    // Three thumbs must fit along the strip. For a length of 305, a size of 0 or 120 becomes 100,
    // while 80 is kept.
    if (p.thumb_size == 0 || 3 * p.thumb_size > along) p.thumb_size = (along - kStripMargin) / 3;
    if (p.thumb_size > across) p.thumb_size = across;
    // Computed after both limits, so it fits the final size. Four gaps surround three thumbs:
    // length 305 and size 80 leave 65, or 16.25 for a gap.
    _thumbSeparation = (along - 3 * p.thumb_size) / 4;
    for (const auto& f : icons)
        for (const auto& c : f->thumb()->children())
            if (dynamic_cast<rt::Bitmap*>(c.get())) {
                c->setWidth(p.thumb_size);
                c->setHeight(p.thumb_size);
            }
}

void OrbiVanta::constructV1() {
    removeHolder();
    impressionBannerV1();
    // Must run before the positions below, which use the size and separation it sets.
    setThumbDimentions();
    const Params& p = params;
    const bool h = p.type == "horizontal";
    buildHolder();
    const auto bg = h ? bgH : bgV;
    if (bg) back->addChild(bg);
    back->addChild(_thumbsContainer);
    // The half-built holder is dropped before throwing, because a set back would tell the next
    // show that a banner is up.
    if (!h && p.type != "vertical") {
        back.reset();
        _thumbsContainer.reset();
        throw std::runtime_error(REJECT_TYPE);
    }
    const double s = p.thumb_size + _thumbSeparation;
    const double along = h ? p.cont_width : p.cont_height;
    // Works out equal to the separation, so the outer gaps match the inner ones. With length 305,
    // size 80 and separation 16.25, the thumbs start at 16.25, 112.5 and 208.75.
    const double offset = (along - 3 * s + _thumbSeparation) / 2;
    // The strip has three places; further thumbnails are left unplaced, and fewer leave the last
    // places empty.
    for (std::size_t k = 0; k < std::min<std::size_t>(3, icons.size()); ++k) {
        const auto& f = icons[k];
        if (h)
            f->setPosition(s * static_cast<double>(k) + offset, (p.cont_height - p.thumb_size) / 2);
        else
            f->setPosition((p.cont_width - p.thumb_size) / 2, s * static_cast<double>(k) + offset);
        f->setWidth(p.thumb_size);
        f->setHeight(p.thumb_size);
        _thumbsContainer->addChild(f);
    }
    if (auto r = root.lock()) r->addChild(back);
    // Both backgrounds are sized, though the holder contains at most the one for this type.
    for (const auto& b : {bgH, bgV})
        if (b) {
            b->setWidth(p.width);
            b->setHeight(p.height);
        }
}

// Reports.

void OrbiVanta::impressionBannerV1() {
    if (!dataLoaded) return;
    std::string pairs;
    // One report covers the entries with thumbnails, as campaign and game ids: 12 with 34 and 56
    // with 78 become "12_34,56_78".
    for (std::size_t i = 0; i < dataLoaded->withThumbs; ++i) {
        const BannerEntry& e = dataLoaded->games[i];
        if (!pairs.empty()) pairs += ',';
        pairs += std::to_string(e.campaignId) + "_" + std::to_string(e.gameId);
    }
    request(routes::impressionV1(pairs, master_id, udid), Transport::Kind::Report,
            [](const TransportAnswer& a) { log("Impression: " + a.body); });
}

void OrbiVanta::impressionBannerV2(int index) {
    if (!dataLoaded || index < 0 || index >= static_cast<int>(dataLoaded->games.size())) return;
    const BannerEntry& e = dataLoaded->games[static_cast<std::size_t>(index)];
    const std::string pair = std::to_string(e.campaignId) + "_" + std::to_string(e.gameId);
    auto& sent = bannerAlreadySendedImpressions;
    // The carousel returns to the same entries again and again; a pair is reported once until
    // constructV2 or endSession clears the list.
    if (std::find(sent.begin(), sent.end(), pair) != sent.end()) return;
    // Recorded before sending, so a report that fails is not repeated in this showing.
    sent.push_back(pair);
    const std::string route = routes::impression(e.campaignId, master_id, udid, e.gameId);
    report(route);
    rt::trace("\t\t[banner Impression GAME_ID]:" + pair);
    rt::trace("\t\t[banner Impression url]:" + Path::url() + route);
}

void OrbiVanta::bannerThumbClicked(Frame1& f) {
    if (!isStoreLink(f.market())) {
        rt::trace("[orbivanta] banner click dropped: unsafe store link");
        return;
    }
    // Stays 0 when the campaign id cannot be read as an integer; the click is still reported.
    int creative = 0;
    if (auto c = answers::asInt(nlohmann::json(f.campaign_id()))) creative = *c;
    // The banner may be gone by the time an adult check is passed: the click keeps its own.
    host().platform.links.leaveApp(
        [fields = routes::clickFields(f.game_id(), f.udid(), creative, f.masterId()),
         market = f.market()] {
            DISPACHER.dispatchEvent(BANNER_CLICKED);
            // Goes to the transport directly, because request() makes a get and this is a form
            // post. A failure is traced here and does not keep the store link from opening.
            host().transport->postForm(Path::url() + routes::CLICK, fields,
                                       [](const TransportAnswer& a) {
                                           if (!a.ok) rt::trace("Error: " + a.error);
                                       });
            openStoreLink(host().platform.links, market);
        });
}

}  // namespace promo
