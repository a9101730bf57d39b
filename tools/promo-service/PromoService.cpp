#include "PromoService.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "HostilePictures.h"
#include "TestCa.h"

namespace promo_service {
namespace {

using nlohmann::json;

const std::map<std::string, Fault>& faultNames() {
    static const std::map<std::string, Fault> names = {
        {"none", Fault::None},
        {"slow", Fault::Slow},
        {"500", Fault::ServerError},
        {"malformed", Fault::Malformed},
        {"truncated", Fault::Truncated},
        {"success-false", Fault::SuccessFalse},
        {"empty", Fault::EmptyLists},
        {"wrong-types", Fault::WrongTypes},
        {"huge", Fault::Huge},
        {"bad-images", Fault::BadImages},
        {"untrusted-cert", Fault::UntrustedCert},
        {"redirect-http", Fault::RedirectHttp},
        {"redirect-file", Fault::RedirectFile},
        {"deep", Fault::Deep},
        {"zalgo", Fault::Zalgo},
        {"names", Fault::Names},
        {"scanflood", Fault::ScanFlood},
        {"scanfail", Fault::ScanFail},
        {"badmany", Fault::BadMany},
        {"combo", Fault::Combo},
    };
    return names;
}

// Binary mode keeps picture bytes unchanged. A file that cannot be opened throws, which image()
// turns into a 404; an empty file gives an empty string.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Only plain picture names below the uploads folder are served.
bool plainName(const std::string& name) {
    // Refusing a leading dot rules out ".." and hidden files; the loop below rules out slashes and
    // backslashes, so the name cannot lead to another folder.
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    // The loop variable is unsigned because isalnum is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

// The report forms the client sends, field by field in their order. A glued field is
// its key directly followed by the value, with no "=" (the version-1 impression).
enum class Kind { Int, Pairs, PairsOrNone, Text };
struct Field {
    const char* key;
    Kind kind;
    bool glued = false;
};
struct ReportForm {
    const char* route;
    const char* method;
    bool inBody;
    std::vector<Field> fields;
};

const std::vector<ReportForm>& reportForms() {
    static const std::vector<ReportForm> forms = {
        {"sendData/impression",
         "GET",
         false,
         {{"id_campaign", Kind::Int},
          {"master_id", Kind::Int},
          {"device_id", Kind::Text},
          {"game_id", Kind::Int}}},
        {"sendData/impression/",
         "GET",
         false,
         {{"id_campaigns", Kind::Pairs},
          {"master_id", Kind::Int, true},
          {"device_id", Kind::Text, true}}},
        // Empty until a list answer came in this process.
        {"sendData/moreappsImpression",
         "GET",
         false,
         {{"id_campaigns", Kind::PairsOrNone},
          {"master_id", Kind::Int},
          {"device_id", Kind::Text}}},
        {"sendData/moreappsClick",
         "GET",
         false,
         {{"id_campaign", Kind::Int},
          {"game_id", Kind::Int},
          {"master_id", Kind::Int},
          {"device_id", Kind::Text}}},
        {"sendData/click",
         "POST",
         true,
         {{"id_game", Kind::Int},
          {"device_id", Kind::Text},
          {"creative_id", Kind::Int},
          {"master_id", Kind::Int}}},
    };
    return forms;
}

bool isInt(std::string_view v) {
    if (!v.empty() && v[0] == '-') v.remove_prefix(1);
    return !v.empty() && v.size() <= 10 &&
           std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Letters, digits, "-", "_", "." and percent escapes: a value as the client encodes it.
bool isEncodedText(std::string_view v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        const unsigned char c = v[i];
        if (c == '%') {
            if (i + 2 >= v.size() || !std::isxdigit(static_cast<unsigned char>(v[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(v[i + 2])))
                return false;
            i += 2;
        } else if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') {
            return false;
        }
    }
    return !v.empty();
}

bool isPairs(std::string_view v) {
    for (;;) {
        const auto comma = v.find(',');
        const auto pair = v.substr(0, comma);
        const auto cut = pair.find('_');
        if (cut == std::string_view::npos || !isInt(pair.substr(0, cut)) ||
            !isInt(pair.substr(cut + 1)))
            return false;
        if (comma == std::string_view::npos) return true;
        v.remove_prefix(comma + 1);
    }
}

bool valueFits(Kind k, std::string_view v) {
    switch (k) {
        case Kind::Int:
            return isInt(v);
        case Kind::Pairs:
            return isPairs(v);
        case Kind::PairsOrNone:
            return v.empty() || isPairs(v);
        default:
            return isEncodedText(v);
    }
}

std::vector<std::string_view> splitAmp(std::string_view s) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0; at <= s.size();) {
        const auto amp = std::min(s.find('&', at), s.size());
        parts.push_back(s.substr(at, amp - at));
        at = amp + 1;
    }
    return parts;
}

// Empty when the report has its form, else what is wrong with it.
std::string reportError(const std::string& route, const std::string& method, std::string_view query,
                        std::string_view body) {
    const auto& forms = reportForms();
    auto form = std::find_if(forms.begin(), forms.end(),
                             [&](const ReportForm& f) { return route == f.route; });
    if (form == forms.end()) return "unknown report";
    if (method != form->method) return "sent by " + method;
    auto parts = splitAmp(query);
    // The query starts with the route itself.
    parts.erase(parts.begin());
    if (form->inBody) {
        if (!parts.empty()) return "fields in the query";
        parts = splitAmp(body);
    }
    if (parts.size() != form->fields.size()) return "wrong number of fields";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Field& f = form->fields[i];
        const std::string key = std::string(f.key) + (f.glued ? "" : "=");
        if (parts[i].substr(0, key.size()) != key) return std::string("no ") + f.key + " here";
        if (!valueFits(f.kind, parts[i].substr(key.size()))) return std::string("bad ") + f.key;
    }
    return "";
}

constexpr int kHostileEntries = 4000;

// Made on first use and kept: the service answers thousands of requests with them.
const std::string& floodJpeg(bool endMarker) {
    static const std::string whole = scanFloodJpeg(2048, 121600);
    static const std::string cut = whole.substr(0, whole.size() - 2);
    return endMarker ? whole : cut;
}

const std::string& notAPicture() {
    static const std::string text = [] {
        std::string t;
        while (t.size() < 1900000) t += "This is no picture, only a long text about one. ";
        return t;
    }();
    return text;
}

const std::string& bigPng() {
    static const std::string png = noisePng(680);
    return png;
}

// The picture a hostile mode serves for a name, or null to serve the fixture.
const std::string* hostilePicture(Fault f, const std::string& name) {
    switch (f) {
        case Fault::ScanFlood:
            return &floodJpeg(true);
        case Fault::ScanFail:
            return &floodJpeg(false);
        case Fault::BadMany:
            return &notAPicture();
        case Fault::Combo:
            // h<index>.<ext>, as hostileMoreApps names them.
            if (name.rfind('h', 0) == 0 && std::isdigit(static_cast<unsigned char>(name[1])))
                return std::stoi(name.substr(1)) % 8 == 0 ? &floodJpeg(true) : &bigPng();
            return nullptr;
        default:
            return nullptr;
    }
}

// The normal body of the policy page, and also the block that the overlong page repeats. The raw
// string ends at the first closing parenthesis followed directly by a quote, so the text must not
// contain that pair.
const char* kPolicy = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Privacy Policy</title>
<style>body{font-family:sans-serif;margin:2em;color:#3E4A6B}h1{color:#FF6F91}</style></head>
<body>
<h1>Privacy Policy</h1>
<p><b>Last updated:</b> 1 December 2026</p>
<p>This policy explains what our games for children and families collect, why we collect
it, how long we keep it and what choices you have. We design our games to collect as
little as possible, and we never sell what we collect. If anything here is unclear, please
write to us (see "Contact" below) before you or your child play.</p>
<h2>Who we are</h2>
<p>Our small studio makes casual games for phones and tablets: decorating rooms, colouring,
puzzles and dress-up games. The games are free to play and are paid for by advertising.
More about the studio: <a href="https://www.orbimaker.example/about">www.orbimaker.example/about</a>.</p>
<h2>What we collect</h2>
<ul>
<li>A random identifier made by the game on your device, so that we can count how often
our other games are shown and chosen. It is not linked to your name or account, and you
can reset it by removing the game.</li>
<li>Which of our games are installed on the device, so that we do not suggest a game you
already have. This list is checked on the device and only the game numbers are sent.</li>
<li>The language and the kind of device (phone or tablet, screen size), so that the
suggestions fit the screen and are in your language.</li>
<li>Technical information our advertising partners receive when an advertisement is shown
(see "Advertising" below).</li>
</ul>
<h2>What we do not collect</h2>
<p>We do not ask for names, e-mail addresses, photos, contacts, microphone recordings or
location. The games have no chat and no way to share anything with other players.
Pictures you save from a game stay on your device, in the folder you choose; we never
receive them.</p>
<h2>How we use it</h2>
<p>We use the information above only to run the games: to choose which of our other games
to suggest, to count how often a suggestion is shown and tapped, and to fix faults. We
look at these counts in totals only, never for a single device. We do not build profiles
and we do not use the information for anything else.</p>
<h2>Advertising</h2>
<p>Our free games show advertisements from partners who follow the rules for apps used by
children. In games made for children, personalised advertising is switched off and the
partners are asked to treat every request as coming from a child. You can also limit
personalised advertising in your device's settings. Our partners' own policies explain
what they receive and keep; a list of them is at
<a href="https://www.orbimaker.example/partners">www.orbimaker.example/partners</a>.</p>
<h2>Links to stores</h2>
<p>When you tap one of our suggested games, the game opens the store page of that game.
The store then shows its own terms; nothing is bought without the store asking first, and
in-app payments are protected by the parental settings of the device.</p>
<h2>How long we keep it</h2>
<p>Counts of shown and chosen games are kept for twelve months and then deleted. Reports
of faults are kept for ninety days. The random identifier is kept on your device until you
remove the game.</p>
<h2>Children</h2>
<p>We do not knowingly collect personal information from children. If you believe a child
has sent us personal information, write to us and we will delete it at once. Parents can
find advice on playing safely at
<a href="https://www.orbimaker.example/parents">www.orbimaker.example/parents</a>.</p>
<h2>Your choices and rights</h2>
<p>You can ask us what we hold about a device, ask us to correct or delete it, or object
to its use. Because we hold no names, please send the identifier shown in the game's
settings with your request. You may also complain to your local data protection
authority.</p>
<h2>Changes to this policy</h2>
<p>If we change this policy we will update the date above and, for important changes,
show a notice in the games before the change applies. Earlier versions are kept at
<a href="https://www.orbimaker.example/privacy/archive">www.orbimaker.example/privacy/archive</a>.</p>
<h2>Contact</h2>
<p>Questions about this policy: write to privacy@orbimaker.example or use the form at
<a href="https://www.orbimaker.example/contact">www.orbimaker.example/contact</a>.</p>
</body></html>
)";

}  // namespace

// Unlike faultName, which falls back to "none", this throws on an unknown name, so a mistyped
// fault does not pass as a normal run.
Fault faultFromName(const std::string& name) {
    auto it = faultNames().find(name);
    if (it == faultNames().end()) throw std::invalid_argument("unknown fault " + name);
    return it->second;
}

const char* faultName(Fault f) {
    for (const auto& [n, v] : faultNames())
        if (v == f) return n.c_str();
    return "none";
}

FaultOn faultOnFromName(const std::string& name) {
    for (FaultOn on : {FaultOn::Api, FaultOn::Pictures, FaultOn::Reports, FaultOn::All})
        if (name == faultOnName(on)) return on;
    throw std::invalid_argument("unknown fault target " + name);
}

const char* faultOnName(FaultOn on) {
    switch (on) {
        case FaultOn::Pictures:
            return "pictures";
        case FaultOn::Reports:
            return "reports";
        case FaultOn::All:
            return "all";
        default:
            return "api";
    }
}

PromoService::PromoService(Options options)
    : options_(std::move(options)), fault_(options_.fault), faultOn_(options_.faultOn) {
    fixture_ = json::parse(readFile(options_.fixtures / "games.json"));
    ca_ = std::make_unique<TestCa>();
    rogue_ = std::make_unique<TestCa>();
    https_ = std::make_unique<httplib::SSLServer>(ca_->serverCert(), ca_->serverKey());
    http_ = std::make_unique<httplib::Server>();
    if (!https_->is_valid()) throw std::runtime_error("the HTTPS server could not be set up");
    // The certificate is picked per handshake, so the switch acts on the next connection.
    SSL_CTX_set_cert_cb(
        https_->ssl_context(),
        [](SSL* ssl, void* arg) -> int {
            auto* self = static_cast<PromoService*>(arg);
            if (self->fault_ != Fault::UntrustedCert) return 1;
            return SSL_use_certificate(ssl, self->rogue_->serverCert()) == 1 &&
                   SSL_use_PrivateKey(ssl, self->rogue_->serverKey()) == 1;
        },
        this);
    routes(*https_, "https");
    routes(*http_, "http");
    auto bind = [this](httplib::Server& s, int port) {
        if (port == 0) return s.bind_to_any_port(options_.bind);
        return s.bind_to_port(options_.bind, port) ? port : -1;
    };
    httpsPort_ = bind(*https_, options_.httpsPort);
    httpPort_ = bind(*http_, options_.httpPort);
    if (httpsPort_ <= 0 || httpPort_ <= 0)
        throw std::runtime_error("cannot bind the service's ports");
    httpsThread_ = std::thread([this] { https_->listen_after_bind(); });
    httpThread_ = std::thread([this] { http_->listen_after_bind(); });
    // The ports are bound already, so early connections wait in the backlog; this only
    // makes start-up return once both servers accept.
    for (int i = 0; i < 200 && !(https_->is_running() && http_->is_running()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

PromoService::~PromoService() {
    stop();
}

void PromoService::stop() {
    // Must come first: a handler waiting in hold() would otherwise keep its server busy, and the
    // joins below would last until slowMs had passed.
    release();
    if (https_) https_->stop();
    if (http_) http_->stop();
    // The joinable checks let stop() run twice, as it does when it is called by hand and then
    // again by the destructor.
    if (httpsThread_.joinable()) httpsThread_.join();
    if (httpThread_.joinable()) httpThread_.join();
}

const std::string& PromoService::caPem() const {
    return ca_->caPem();
}

json PromoService::settings(const std::filesystem::path& caFile) const {
    // Host, port and a closing slash without a scheme. The first entry leads to the HTTPS port and
    // the icon entry to the plain HTTP port, so the two must not be swapped.
    return {{"promo.host", options_.bind + ":" + std::to_string(httpsPort_) + "/"},
            {"promo.iconHost", options_.bind + ":" + std::to_string(httpPort_) + "/"},
            {"promo.caFile", caFile.string()}};
}

std::vector<LoggedRequest> PromoService::requests() const {
    // The return value is a copy made under the lock, so the caller can go through it while
    // handlers add more requests.
    std::lock_guard lock(mutex_);
    return log_;
}

std::vector<std::string> PromoService::refusedReports() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

PromoService::IconCounts PromoService::iconCounts() const {
    std::map<std::string, std::size_t> per;
    IconCounts c;
    std::lock_guard lock(mutex_);
    for (const auto& r : log_)
        if (r.path.rfind("/images/uploads/h", 0) == 0) {
            ++c.requests;
            c.mostForOne = std::max(c.mostForOne, ++per[r.path]);
        }
    return c;
}

void PromoService::release() {
    {
        // The flag is set under the mutex so that a handler between its check and its sleep cannot
        // miss the wake-up. It stays set, so later calls of hold() return at once.
        std::lock_guard lock(mutex_);
        releasedAll_ = true;
    }
    released_.notify_all();
}

void PromoService::hold() {
    // holding_ is the number of handlers inside this function; it goes down again whether the wait
    // ended by release() or by time.
    ++holding_;
    std::unique_lock lock(mutex_);
    // The condition is checked before the first sleep and after each wake-up, so a release that
    // came earlier ends the wait immediately and a spurious wake-up does not.
    released_.wait_for(lock, std::chrono::milliseconds(options_.slowMs),
                       [this] { return releasedAll_; });
    --holding_;
}

void PromoService::clearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
    refused_.clear();
}

void PromoService::log(const std::string& scheme, const httplib::Request& req) {
    // The query is kept undecoded, as sent: a target of /index.php?r=a&b=1 is logged with
    // "r=a&b=1". Without a question mark it is empty.
    const auto q = req.target.find('?');
    std::lock_guard lock(mutex_);
    log_.push_back({scheme, req.method, req.path,
                    q == std::string::npos ? "" : req.target.substr(q + 1), req.body});
}

// Called once per server. The handlers copy the scheme, since the parameter is gone by the time a
// request arrives, and it is how they later know which server was asked.
void PromoService::routes(httplib::Server& s, const std::string& scheme) {
    s.set_read_timeout(5, 0);
    // A body above 64 KiB is turned down by the library before a handler sees it.
    s.set_payload_max_length(64 * 1024);
    auto apiRoute = [this, scheme](const httplib::Request& req, httplib::Response& res) {
        log(scheme, req);
        api(scheme, req, res);
    };
    s.Get("/index.php", apiRoute);
    s.Post("/index.php", apiRoute);
    // The group matches a single path segment, which image() reads as matches[1].
    s.Get(R"(/images/uploads/([^/]+))",
          [this, scheme](const httplib::Request& req, httplib::Response& res) {
              log(scheme, req);
              image(req, res);
          });
    s.Get("/privacypolicy-apps.html",
          [this, scheme](const httplib::Request& req, httplib::Response& res) {
              log(scheme, req);
              page(scheme, req, res);
          });
}

Fault PromoService::faultFor(Target t) const {
    const FaultOn on = faultOn_;
    const bool covered = on == FaultOn::All || (t == Target::Api && on == FaultOn::Api) ||
                         (t == Target::Pictures && on == FaultOn::Pictures) ||
                         (t == Target::Reports && on == FaultOn::Reports);
    return covered ? fault_.load() : Fault::None;
}

std::filesystem::path PromoService::imagesDir() const {
    // A set may share another set's pictures.
    return options_.fixtures / fixture_.value("images", std::string("images"));
}

void PromoService::image(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    if (!plainName(name)) {
        res.status = 404;
        return;
    }
    const Fault f = faultFor(Target::Pictures);
    if (fault_ == Fault::BadImages || f == Fault::Malformed) {
        res.set_content("this is not a picture", "image/png");
        return;
    }
    if (const std::string* hostile = hostilePicture(fault_, name)) {
        res.set_content(
            *hostile, fault_ == Fault::Combo && hostile == &bigPng() ? "image/png" : "image/jpeg");
        return;
    }
    std::string picture;
    try {
        picture = readFile(imagesDir() / name);
    } catch (const std::exception&) {
        res.status = 404;
        return;
    }
    if (misbehave(f, "http", req, res, picture, "image/png")) return;
    res.set_content(picture, "image/png");
}

json PromoService::game(int n) const {
    // Banner sets name games by a small number, and the fixture's id is 300 more: 5 finds id_game
    // 305. A number without a game throws.
    for (const auto& g : fixture_["games"])
        if (g["id_game"].get<int>() == 300 + n) return g;
    throw std::out_of_range("no fixture game " + std::to_string(n));
}

namespace {

// One letter under n combining acute accents.
std::string stacked(char letter, std::size_t n) {
    std::string s(1, letter);
    for (std::size_t i = 0; i < n; ++i) s += "\u0301";
    return s;
}

}  // namespace

// One game's, so that an answer still fits the client's answer cap.
std::string PromoService::title(const json& g) const {
    const std::string t = g["title"];
    if (g["id_game"] != 301) return t;
    const Fault f = faultFor(Target::Api);
    if (f == Fault::Zalgo) return stacked(t.empty() ? 'a' : t[0], 30'000) + t;
    if (f == Fault::Names) {
        std::string longer = t;
        while (longer.size() < 300'000) longer += " " + t;
        return longer;
    }
    return t;
}

json PromoService::bannerSet(std::size_t which) const {
    const auto& set = fixture_["bannerSets"][which % fixture_["bannerSets"].size()];
    json games = json::array();
    for (const auto& n : set) {
        const json g = game(n.get<int>());
        games.push_back({{"game_id", std::to_string(g["id_game"].get<int>())},
                         {"campaign_id", std::to_string(g["campaign_id"].get<int>())},
                         {"icon", g["icon"]},
                         {"market_url", g["market_url"]},
                         {"name", title(g)}});
    }
    // A set may announce fewer entries than it holds.
    const json& totals = fixture_.value("bannerTotals", json::array());
    const json total = totals.empty() ? json(games.size()) : totals[which % totals.size()];
    return {{"total", total}, {"games", games}};
}

json PromoService::hostileMoreApps() const {
    json games = json::array();
    const std::string iconBase =
        "http://" + options_.bind + ":" + std::to_string(httpPort_) + "/images/uploads/h";
    const bool combo = fault_ == Fault::Combo;
    for (int i = 0; i < kHostileEntries; ++i) {
        const std::string n = std::to_string(i);
        games.push_back({{"campaign_id", 1000 + i},
                         {"id_game", 10000 + i},
                         {"title", "Game " + n},
                         {"icon_url", iconBase + n +
                                          (!combo  ? ".bin"
                                           : i % 8 ? ".png"
                                                   : ".jpg")},
                         {"icon_last_update", "1700000000"},
                         {"market_url", "market://details?id=com.orbimaker.h" + n},
                         {"priority", 1},
                         {"featured", 0}});
    }
    return {{"total", games.size()}, {"games", games}};
}

json PromoService::moreApps(const std::string& installed) const {
    if (fault_ == Fault::BadMany || fault_ == Fault::Combo) return hostileMoreApps();
    json games = json::array();
    const std::string iconBase =
        "http://" + options_.bind + ":" + std::to_string(httpPort_) + "/images/uploads/";
    for (const auto& g : fixture_["games"]) {
        // A game that is already on the device is not offered again.
        if (installed.find(g["key"].get<std::string>()) != std::string::npos) continue;
        // The scan floods' icons have names of their own, apart from the banners' pictures.
        const bool flood = fault_ == Fault::ScanFlood || fault_ == Fault::ScanFail;
        const std::string icon = flood ? "h" + std::to_string(g["id_game"].get<int>()) + ".jpg"
                                       : g["icon"].get<std::string>();
        json entry = {{"campaign_id", g["campaign_id"]},
                      {"id_game", g["id_game"]},
                      {"title", title(g)},
                      {"icon_url", iconBase + icon},
                      {"icon_last_update", g["icon_last_update"]},
                      {"market_url", g["market_url"]},
                      {"priority", g["priority"]},
                      {"featured", g["featured"]}};
        for (const auto& k : fixture_.value("omitMoreApps", json::array()))
            entry.erase(k.get<std::string>());
        games.push_back(std::move(entry));
    }
    return {{"total", fixture_.value("moreAppsTotal", json(games.size()))}, {"games", games}};
}

std::string PromoService::apiAnswer(const std::string& route, const httplib::Request& req) {
    const std::string key = req.get_param_value("key");
    const std::string installed = req.get_param_value("installed_games");
    const auto& keys = fixture_["gameKeys"];
    const bool known = std::find(keys.begin(), keys.end(), key) != keys.end();
    if (route == "getAuth/index") {
        const std::string udid = req.get_param_value("udid");
        int master = 0;
        {
            std::lock_guard lock(mutex_);
            auto it = std::find(udids_.begin(), udids_.end(), udid);
            if (it == udids_.end()) udids_.push_back(udid), it = udids_.end() - 1;
            master = 5000 + static_cast<int>(it - udids_.begin());
        }
        if (!known || udid.empty() || faultFor(Target::Api) == Fault::SuccessFalse)
            return json{{"success", false}, {"master_id", master}}.dump();
        json answer = {{"success", true},
                       {"master_id", master},
                       {"image_h", fixture_["image_h"]},
                       {"image_v", fixture_["image_v"]},
                       {"banners", bannerSet(0)},
                       {"moreapps", moreApps(installed)},
                       {"banner_version", fixture_.value("banner_version", 2)},
                       {"banner_align", fixture_.value("banner_align", 0)}};
        for (const auto& k : fixture_.value("omitAuth", json::array()))
            answer.erase(k.get<std::string>());
        return answer.dump();
    }
    if (route == "campaign/viewMoreapps") return moreApps(installed).dump();
    if (route == "campaign/view") {
        std::lock_guard lock(mutex_);
        return bannerSet(nextSet_++).dump();
    }
    if (route.rfind("sendData/", 0) == 0)
        return json{{"success", faultFor(Target::Reports) != Fault::SuccessFalse}}.dump();
    return json{{"success", false}, {"error", "unknown route"}}.dump();
}

// True means that res is complete and the caller must stop; false means that the caller still has
// to send a body, either the normal one or one spoiled in its own way.
bool PromoService::misbehave(Fault f, const std::string& scheme, const httplib::Request& req,
                             httplib::Response& res, const std::string& body, const char* type) {
    switch (f) {
        case Fault::Slow:
            // Slow only delays: after the wait the caller sends the normal answer.
            hold();
            return false;
        case Fault::RedirectHttp:
            // Only HTTPS requests are redirected. The HTTP server answers the same target
            // normally, otherwise the redirect would lead back to itself without end.
            if (scheme != "https") return false;
            res.set_redirect("http://" + options_.bind + ":" + std::to_string(httpPort_) +
                             req.target);
            return true;
        case Fault::RedirectFile:
            res.set_redirect("file:///etc/passwd");
            return true;
        case Fault::Truncated: {
            // The provider runs after the handler has returned, when the caller's body is gone, so
            // it shares ownership of a copy.
            auto whole = std::make_shared<std::string>(body);
            res.set_content_provider(
                whole->size(), type,
                [whole](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    // Half of what was announced, then the connection drops.
                    const std::size_t half = whole->size() / 2;
                    // For a body of 1000 bytes the header announces 1000. The first call, at
                    // offset 0, writes 500; the next, at offset 500, returns false, which makes
                    // the library give up the transfer.
                    if (offset >= half) return false;
                    sink.write(whole->data() + offset, half - offset);
                    return true;
                });
            return true;
        }
        case Fault::ServerError:
            res.status = 500;
            res.set_content("<html><body>Internal Server Error</body></html>", "text/html");
            return true;
        case Fault::Huge:
            // 5 MiB of spaces in front of the real body. JSON allows leading white space, so the
            // answer stays valid and only its size is unusual.
            res.set_content(std::string(5u << 20, ' ') + body, type);
            return true;
        default:
            return false;
    }
}

void PromoService::page(const std::string& scheme, const httplib::Request& req,
                        httplib::Response& res) {
    const Fault f = faultFor(Target::Api);
    const char* type = "text/html; charset=utf-8";
    if (f == Fault::Huge) {
        // A real page, only far too long: the policy over and over, past 4 MB.
        std::string longPage;
        while (longPage.size() < (5u << 20)) longPage += kPolicy;
        res.set_content(longPage, type);
        return;
    }
    if (misbehave(f, scheme, req, res, kPolicy, type)) return;
    if (f == Fault::Malformed) {
        // Long enough to count as a policy, and no element ever closes.
        std::string broken = "<html><body><h1>Privacy <b><a href=\"https://x.test/";
        while (broken.size() < 6000) broken += "<p>half a sentence <i>and <table><tr><td>";
        res.set_content(broken, type);
    } else if (f == Fault::WrongTypes) {
        res.set_content(readFile(imagesDir() / "banner_bg_h.png"), "image/png");
    } else if (f == Fault::Zalgo) {
        res.set_content("<p>" + stacked('a', 60'000) + "</p>" + kPolicy, type);
    } else {
        res.set_content(kPolicy, type);
    }
}

void PromoService::api(const std::string& scheme, const httplib::Request& req,
                       httplib::Response& res) {
    const std::string route = req.get_param_value("r");
    const bool report = route.rfind("sendData/", 0) == 0;
    const Fault f = faultFor(report ? Target::Reports : Target::Api);
    const char* type = "application/json";
    if (report) {
        const auto q = req.target.find('?');
        const std::string wrong = reportError(
            route, req.method,
            q == std::string::npos ? "" : std::string_view(req.target).substr(q + 1), req.body);
        if (!wrong.empty()) {
            {
                std::lock_guard lock(mutex_);
                refused_.push_back(route + ": " + wrong);
            }
            res.status = 400;
            res.set_content(json{{"success", false}, {"error", wrong}}.dump(), type);
            return;
        }
    }
    std::string body = apiAnswer(route, req);
    if (misbehave(f, scheme, req, res, body, type)) return;
    switch (f) {
        case Fault::Malformed:
            body = "{\"success\": tru, \"master_id\": [}";
            break;
        case Fault::EmptyLists:
            if (route == "getAuth/index")
                body = json{{"success", true},
                            {"master_id", 5000},
                            {"image_h", ""},
                            {"image_v", ""},
                            {"banners", {{"total", 0}, {"games", json::array()}}},
                            {"moreapps", {{"total", 0}, {"games", json::array()}}}}
                           .dump();
            else
                body = json{{"total", 0}, {"games", json::array()}}.dump();
            break;
        case Fault::Deep:
            body = R"({"success":false,"x":)" + std::string(140'000, '[') +
                   std::string(140'000, ']') + "}";
            break;
        case Fault::WrongTypes:
            body = json{{"success", "yes"}, {"master_id", "many"},
                        {"total", "20"},    {"games", {{"campaign_id", "x"}}},
                        {"banners", 3},     {"moreapps", "none"}}
                       .dump();
            break;
        default:
            break;
    }
    res.set_content(body, type);
}

}  // namespace promo_service
