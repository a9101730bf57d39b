#include "shell/PrivacyPolicy.h"

#include <cctype>
#include <cmath>

#include "runtime/app/LinkOpener.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"
#include "runtime/storage/LengthPrefixedFile.h"
#include "runtime/storage/StoragePaths.h"
#include "runtime/text/OutsideText.h"
#include "runtime/text/TextLayout.h"
#include "runtime/util/DebugLog.h"
#include "shell/PolicyHtml.h"

namespace shell {

std::shared_ptr<PrivacyPolicy> PrivacyPolicy::_INS;

namespace {

// A page answer names a text type, or none at all; a picture or a program is no policy.
bool textPage(const std::string& contentType) {
    if (contentType.empty()) return true;
    std::string t;
    // The unsigned loop variable matters: tolower is undefined for negative values other than EOF.
    for (unsigned char c : contentType) t += static_cast<char>(std::tolower(c));
    // Tests the start alone, so a charset after the type does no harm: "text/html; charset=utf-8"
    // passes.
    return t.rfind("text/", 0) == 0 || t.rfind("application/xhtml+xml", 0) == 0;
}

// The text with its line breaks as newlines, as the dump shows it.
std::string plainLines(const std::string& text) {
    std::string out;
    const std::string_view br = kLineBreak;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, br.size(), br) == 0) {
            out += '\n';
            i += br.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Text length as the policy counts it: characters, not bytes.
std::size_t characters(const std::string& s) {
    std::size_t n = 0;
    // Skips UTF-8 continuation bytes, those of the form 10xxxxxx. An accented e stored as C3 A9
    // counts once: C3 is counted and A9 is not.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The panel's header carries the title, so a page that opens with the same heading
// starts below it; its spans and links move with the text.
void dropRepeatedTitle(StyledText& s, std::string_view title) {
    const std::string_view br = kLineBreak;
    const std::size_t end = std::min(s.text.find(br), s.text.size());
    const std::size_t start = s.text.find_first_not_of(' ');
    if (start >= end) return;
    const std::size_t last = s.text.find_last_not_of(' ', end - 1);  // >= start
    if (last + 1 - start != title.size()) return;
    for (std::size_t i = 0; i < title.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s.text[start + i])) !=
            std::tolower(static_cast<unsigned char>(title[i])))
            return;
    std::size_t cut = end;
    while (s.text.compare(cut, br.size(), br) == 0) cut += br.size();
    s.text.erase(0, cut);
    std::vector<rt::TextSpan> spans;
    std::vector<std::string> links;
    std::size_t link = 0;
    for (rt::TextSpan span : s.spans) {
        const bool isLink = span.color.has_value();
        const bool kept = span.end > cut;
        if (kept) {
            span.start = span.start > cut ? span.start - cut : 0;
            span.end -= cut;
            spans.push_back(span);
            if (isLink && link < s.links.size()) links.push_back(s.links[link]);
        }
        link += isLink;
    }
    s.spans = std::move(spans);
    s.links = std::move(links);
}

}  // namespace

std::shared_ptr<PrivacyPolicy> PrivacyPolicy::INS(rt::Platform& platform, rt::Stage& stage,
                                                  Fetch fetch) {
    if (!_INS) {
        auto p = std::make_shared<PrivacyPolicy>(platform, stage, std::move(fetch));
        platform.library.bind(*p, "PrivacyPolicy");
        p->init();
        _INS = p;
        p->construct();
    }
    return _INS;
}

PrivacyPolicy::PrivacyPolicy(rt::Platform& platform, rt::Stage& stage, Fetch fetch)
    : platform_(platform), stage_(stage), fetch_(std::move(fetch)) {
    setName("privacyPolicy");
}

PrivacyPolicy::~PrivacyPolicy() {
    // Both listeners sit on objects that can outlive the panel and are bound to its address.
    // shownOn_ is null if the panel was never shown.
    stage_.removeEventListener(rt::events::ENTER_FRAME, this, &PrivacyPolicy::tick);
    if (shownOn_) shownOn_->removeEventListener(rt::events::MOUSE_UP, this, &PrivacyPolicy::onUp);
}

std::string PrivacyPolicy::pageUrl(const rt::Platform& platform) {
    const std::string url = platform.settings.get("privacy.url");
    if (!url.empty()) return url;
    std::string host = platform.settings.get("promo.host");
    // Adds the slash if the setting lacks it. With no host the result is the scheme and the file
    // name alone, the exact string download() tests for, so the two must change together.
    if (!host.empty() && host.back() != '/') host += '/';
    return "https://" + host + "privacypolicy-apps.html";
}

std::filesystem::path PrivacyPolicy::cachePath() const {
    return platform_.paths.resolve(rt::StoragePaths::Dir::App,
                                   std::filesystem::path(DIRECTORY) / CACHE_FILE);
}

void PrivacyPolicy::construct() {
    txt = need<rt::TextField>("txt");
    btnScroll = need<rt::Clip>("btnScroll");
    btnClose = need<rt::Clip>("btnClose");
    // Off the stage too: the retries go on while the panel is hidden.
    stage_.addEventListener(rt::events::ENTER_FRAME, rt::listener(this, &PrivacyPolicy::tick));
    _txtYs = static_cast<int>(txt->y());
    if (!fetch_) {
        rt::HttpOptions o;
        o.caBundlePath = platform_.settings.get("promo.caFile");
        o.maxBodyBytes = MAX_PAGE_BYTES;
        http_ = std::make_unique<rt::HttpClient>(platform_.loop, o);
        fetch_ = [this](const std::string& url, rt::HttpClient::Callback cb) {
            http_->get(url, std::move(cb));
        };
    }
    const auto path = cachePath();
    std::error_code ec;
    // No file is the empty text; an unreadable one is no text.
    accept(std::filesystem::exists(path, ec) ? rt::LengthPrefixedFile::read(path)
                                             : std::optional<std::string>(""));
    download();
}

void PrivacyPolicy::accept(const std::optional<std::string>& html) {
    if (!html || characters(*html) < MIN_TEXT_LEN) {
        txt->setBoxSize(txt->boxWidth(), 600);
        rt::TextFormat f = txt->format();
        f.size = 35;
        f.bold = false;
        txt->setFormat(f);
        txt->setStyle({.wordWrap = true});
        txt->setText(TXT_PLEASE_CONNECT);
        policyOnShow_ = false;
        linkSpans_.clear();
        links_.clear();
        // At the top of the window, so the thumb stands at its top too: at _txtYm, after a
        // policy, the message was far above the window and the thumb at the bottom.
        txt->setY(_txtYs);
        placeThumb();
        return;
    }
    txt->setY(-340);
    placeThumb();
    txt->setBoxSize(txt->boxWidth(), 15000);
    // Laid out on the loop: a page shows at most MAX_SHOWN_CHARACTERS, marks bounded.
    StyledText styled =
        htmlToStyledText(rt::boundOutsideText(*html, MAX_SHOWN_CHARACTERS), LINK_COLOR);
    dropRepeatedTitle(styled, TXT_PRIVACY_POLICY);
    linkSpans_.clear();
    for (const auto& span : styled.spans)
        if (span.color) linkSpans_.push_back(span);
    links_ = std::move(styled.links);
    rt::TextFormat f = txt->format();
    f.size = 20;
    txt->setFormat(f);
    txt->setStyle({.spans = std::move(styled.spans), .wordWrap = true});
    txt->setText(std::move(styled.text));
    policyOnShow_ = true;
    // A record holds at most 65535 bytes: a longer policy shows but keeps the old cache,
    // and the file is replaced whole or not at all.
    if (html->size() <= rt::LengthPrefixedFile::maxBytes) {
        std::error_code ec;
        std::filesystem::create_directories(cachePath().parent_path(), ec);
        if (!rt::LengthPrefixedFile::write(cachePath(), *html))
            rt::DebugLog::write("[errorPrivacyLoad]: the cache could not be written");
    }
    const double h = txt->textHeight() + 100;
    txt->setBoxSize(txt->boxWidth(), h);
    _txtYm = 400 - static_cast<int>(h);
}

void PrivacyPolicy::placeThumb() {
    // Equal limits leave nothing to scroll and would make the division below divide by zero.
    if (_txtYm == _txtYs) {
        btnScroll->setY(-260);
        return;
    }
    // Maps the text's travel onto 555 units for the thumb, from -260 to 295. With limits -300 and
    // -1600, a text at -950 is halfway and puts the thumb at 17.5.
    btnScroll->setY(-260 + 555 * (txt->y() - _txtYs) / (_txtYm - _txtYs));
}

void PrivacyPolicy::download() {
    const std::string url = pageUrl(platform_);
    if (url == "https://privacypolicy-apps.html") {
        // Neither privacy.url nor promo.host is set: there is no page to ask for.
        rt::DebugLog::write("[errorPrivacyLoad]: no address (privacy.url, promo.host)");
        return;
    }
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    fetch_(url, [this, self, url](rt::HttpResponse r) {
        if (self.expired()) return;
        // A refused or failed answer is an I/O error: what is on show stays, nothing cached.
        if (!r.ok) {
            rt::DebugLog::write("[errorPrivacyLoad]: GET " + url + " " +
                                (r.error.empty() ? "status " + std::to_string(r.status) : r.error));
            return;
        }
        if (!textPage(r.contentType)) {
            rt::DebugLog::write("[errorPrivacyLoad]: GET " + url +
                                " is no page: " + r.contentType.substr(0, 60));
            return;
        }
        accept(r.body);
    });
}

void PrivacyPolicy::tick() {
    if (txt->text() == TXT_PLEASE_CONNECT && _callCount < CALL_TRY_MAX) {
        // The delay drops by one per frame. Each retry uses up one of CALL_TRY_MAX, and nothing
        // here sets the count back.
        if (--_callDelay <= 0) {
            _callDelay = CALL_TRY_EVERY_SEC;
            ++_callCount;
            download();
        }
    }
    if (_press) {
        const int mouseY = static_cast<int>(stage_.mouseY());
        const int d = mouseY - _lastMouseY;
        _lastMouseY = mouseY;
        // Once set, it stays set until the next press, so dragging away and back is not taken for
        // a tap.
        dragged_ |= std::abs(stage_.mouseX() - downX_) > TAP_SLOP ||
                    std::abs(stage_.mouseY() - downY_) > TAP_SLOP;
        txt->setY(txt->y() + d);
        // Keeps the text between the two limits, so the thumb computed next stays on its track.
        if (txt->y() > _txtYs) txt->setY(_txtYs);
        if (txt->y() < _txtYm) txt->setY(_txtYm);
        placeThumb();
    }
}

void PrivacyPolicy::onDown(rt::Event& e) {
    e.stopPropagation();
    _lastMouseY = static_cast<int>(stage_.mouseY());
    downX_ = stage_.mouseX();
    downY_ = stage_.mouseY();
    dragged_ = false;
    // Climbs from the pressed object to the panel, so a press on a part inside the close button
    // counts as the button. Closing returns before _press is set and starts no drag.
    for (auto* n = dynamic_cast<rt::DisplayObject*>(e.target()); n; n = n->parent()) {
        if (n == btnClose.get()) {
            hide();
            return;
        }
        if (n == this) break;
    }
    _press = true;
}

void PrivacyPolicy::onUp() {
    // Measures the distance again because the pointer may have moved since the last frame. The
    // result is worked out before _press is cleared, as it depends on it.
    const bool tap = _press && !dragged_ && std::abs(stage_.mouseX() - downX_) <= TAP_SLOP &&
                     std::abs(stage_.mouseY() - downY_) <= TAP_SLOP;
    _press = false;
    if (tap && policyOnShow_) openLinkAt(stage_.mouseX(), stage_.mouseY());
}

void PrivacyPolicy::openLinkAt(double stageX, double stageY) {
    const rt::Point p = txt->globalToLocal({stageX, stageY});
    const auto index = txt->layout().indexAt(p.x, p.y);
    if (!index) return;
    for (std::size_t i = 0; i < linkSpans_.size() && i < links_.size(); ++i) {
        if (*index < linkSpans_[i].start || *index >= linkSpans_[i].end) continue;
        const std::string& url = links_[i];
        // The page comes from the web: only web addresses leave the game.
        const bool web = rt::LinkOpener::isWeb(url);
        if (!web || !platform_.links.open(url))
            rt::DebugLog::write("[errorPrivacyLink]: link refused: " + url.substr(0, 80));
        return;
    }
}

void PrivacyPolicy::show(rt::DisplayObject& container) {
    rt::Stage* st = container.stage();
    // The container serves only to find the stage; if it is on none, nothing is shown.
    if (!st) return;
    // Listeners are added on the first showing alone, or each reopening would handle a press once
    // more. The release is heard on the stage, so letting go outside the panel still ends the
    // drag.
    if (!_inited) {
        addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &PrivacyPolicy::onDown));
        st->addEventListener(rt::events::MOUSE_UP, rt::listener(this, &PrivacyPolicy::onUp));
        shownOn_ = st;
        _inited = true;
    }
    st->addChild(shared_from_this());
    setPosition(st->stageWidth() / 2, st->stageHeight() / 2);
    // Both scales come from the height, which keeps the proportions: a stage 1536 high gives 2.
    setScaleX(st->stageHeight() / 768);
    setScaleY(st->stageHeight() / 768);
}

void PrivacyPolicy::hide() {
    // Ends a drag in progress, which would otherwise go on while the panel is hidden.
    _press = false;
    if (parent()) parent()->removeChild(this);
}

nlohmann::json PrivacyPolicy::state() const {
    return {{"callCount", _callCount},        {"callDelay", _callDelay}, {"policy", policyOnShow_},
            {"visible", parent() != nullptr}, {"textY", txt->y()},       {"thumbY", btnScroll->y()},
            {"text", plainLines(txt->text())}};
}

}  // namespace shell
