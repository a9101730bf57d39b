#include "promo/MoreGamesApp.h"

#include <algorithm>

#include "promo/Answers.h"
#include "promo/GameInfo.h"
#include "promo/OrbiVanta.h"
#include "promo/View.h"
#include "promo/utils/SharedFolder.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/media/ImageCodec.h"
#include "runtime/storage/AtomicFile.h"
#include "runtime/storage/StoragePaths.h"
#include "runtime/time/BackgroundQueue.h"
#include "runtime/util/DebugLog.h"

namespace promo {
namespace {

using Dir = rt::StoragePaths::Dir;
using ImagePtr = std::shared_ptr<const rt::Image>;

std::vector<std::string> splitKeys(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // After the last comma the count is huge and substr stops at the end of the text. Empty
        // pieces are kept; "1_2,,3_4" gives three, and parseKey refuses the middle one later.
        out.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Decodes on the worker; an icon larger than needed is scaled down there, once.
ImagePtr decodeIcon(const std::string& bytes, const std::atomic<bool>& stop) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    auto img = rt::ImageCodec::decode(
        {data, bytes.size()}, rt::DecodeLimits::outside(MoreGamesApp::kIconMaxDecode, &stop));
    if (!img || img->empty()) return nullptr;
    return std::make_shared<const rt::Image>(
        rt::ImageCodec::fitWithin(*img, MoreGamesApp::kIconMaxSide));
}

// An atomic write waits for the disk twice; on the writer it costs the frame nothing, and
// the one writer keeps writes to a file in the order they were asked for.
void writeText(rt::BackgroundQueue& writer, const std::filesystem::path& root,
               const std::filesystem::path& file, std::string text) {
    writer.run([root, file, text = std::move(text)] {
        std::string failure;
        try {
            if (!shared::writeText(root, file, text))
                failure = "cache file not written: " + file.filename().string();
        } catch (const std::exception& e) {
            failure = std::string("cache file kept as it was: ") + e.what();
        }
        if (failure.empty()) return rt::BackgroundQueue::LoopPart();
        return rt::BackgroundQueue::LoopPart([failure] { rt::trace("[orbivanta] " + failure); });
    });
}

}  // namespace

MoreGamesApp::MoreGamesApp(const std::string& key, ClickCallback onClick,
                           std::unique_ptr<View> screen)
    : _orbivantaID(key), _view(std::move(screen)) {
    PromoHost& h = OrbiVanta::host();
    // A reused screen still holds the callback of the overlay that gave it up, so it gets the new
    // one.
    if (_view)
        _view->setOnClick(std::move(onClick));
    else
        _view = std::make_unique<View>(h.platform.library, std::move(onClick));
    _writer = std::make_unique<rt::BackgroundQueue>(h.platform.loop);
    // Has to come before loadCache, because cacheDir picks its folder by the flag set here.
    probe();
    loadCache();
    // A cache with at least one entry is enough to offer the overlay before the service has
    // answered.
    OrbiVanta::moreGamesEnable = !_viewList.empty();
    _view->redraw([this] {
        View::Entries list;
        for (const auto& k : _viewList) list.push_back(_dicList[k]);
        return list;
    }());
    // Half a frame: an interval runs at most once per loop turn, so this is once per frame.
    _iconLoader = h.platform.loop.timers().setInterval(h.platform.loop.frameMs() / 2,
                                                       [this] { tickLoader(); });
}

std::unique_ptr<View> MoreGamesApp::releaseScreen() {
    if (_view) _view->rewind();
    // Leaves _view null, so show, hide and the list update must not be called afterwards.
    return std::move(_view);
}

MoreGamesApp::~MoreGamesApp() {
    *alive_ = false;
    // The host may already be detached when the overlay goes, and then its timers cannot be
    // reached.
    if (OrbiVanta::attached()) OrbiVanta::host().platform.loop.timers().clear(_iconLoader);
}

std::filesystem::path MoreGamesApp::cacheRoot() const {
    return OrbiVanta::host().platform.paths.root(_externalWrite ? Dir::Documents : Dir::App);
}

std::filesystem::path MoreGamesApp::cacheDir() const {
    return cacheRoot() / DIRECTORY;
}

std::filesystem::path MoreGamesApp::listFile() const {
    return cacheDir() / ("list_" + _orbivantaID + ".jsn");
}

std::filesystem::path MoreGamesApp::entryDir(const GameInfo& g) const {
    // Campaign 12 with game 34 gives the subfolder 12/34, which holds that entry's info and icon
    // files.
    return cacheDir() / std::to_string(g.campaign_id) / std::to_string(g.id_game);
}

void MoreGamesApp::probe() {
    _externalWrite = sharedFolderWritable(OrbiVanta::host().platform.paths, DIRECTORY, PROBE);
}

void MoreGamesApp::loadCache() {
    std::optional<std::string> list;
    try {
        // The game key names the file: one that could leave the folder reads nothing.
        if (_orbivantaID.find_first_of("/\\") == std::string::npos)
            list = shared::readText(cacheRoot(), listFile());
    } catch (const std::exception&) {
    }
    if (!list || list->empty()) return;
    for (const std::string& key : splitKeys(*list)) {
        // The folder is shared with other apps: only digits_digits names an entry.
        const auto ids = GameInfo::parseKey(key);
        if (!ids) continue;
        // Leading zeros name the same entry: it is listed once, under the key it has itself,
        // or its updates would never find it.
        const std::string own = GameInfo::keyOf(ids->first, ids->second);
        if (_dicList.count(own)) continue;
        GameInfo probeIds;
        probeIds.campaign_id = ids->first, probeIds.id_game = ids->second;
        std::optional<std::string> text;
        try {
            text = shared::readText(cacheRoot(), entryDir(probeIds) / "info.jsn");
        } catch (const std::exception&) {
        }
        if (!text) continue;
        const auto j = answers::parse(*text, "[orbivanta] cached entry " + key);
        if (!j) continue;
        auto g = GameInfo::fromJson(*j);
        if (!g || g->campaign_id != ids->first || g->id_game != ids->second) continue;
        auto entry = std::make_shared<GameInfo>(std::move(*g));
        _dicList[own] = entry;
        _viewList.push_back(own);
        if (entry->icon_loaded)
            readIconFromCache(entry);
        else
            queueDownload(entry);
    }
}

void MoreGamesApp::readIconFromCache(const std::shared_ptr<GameInfo>& g) {
    const auto root = cacheRoot(), file = entryDir(*g) / "ico.ibm";
    std::weak_ptr<bool> alive = alive_;
    OrbiVanta::host().background->run(
        [root, file, g, alive,
         this](const std::atomic<bool>& stop) -> rt::BackgroundQueue::LoopPart {
            std::optional<std::string> bytes =
                shared::read(root, file, rt::AtomicFile::kDefaultMaxBytes);
            ImagePtr img = bytes && !bytes->empty() ? decodeIcon(*bytes, stop) : nullptr;
            return [img, g, alive, this] {
                if (!alive.lock() || !*alive.lock()) return;
                if (!img) {
                    // Missing, empty or undecodable: download it again.
                    g->icon_loaded = false;
                    queueDownload(g);
                    return;
                }
                g->icon_bmp = img;
                iconArrived(*g);
            };
        });
}

void MoreGamesApp::queueDownload(const std::shared_ptr<GameInfo>& g) {
    // An entry whose attempts are spent waits for a new icon (a new entry) or a new start.
    if (g->icon_loaded || g->icon_load_try >= kIconMaxTries) return;
    if (std::find(_iconLoaderNeedArr.begin(), _iconLoaderNeedArr.end(), g) !=
        _iconLoaderNeedArr.end())
        return;
    _iconLoaderNeedArr.push_back(g);
    g->icon_load_timer = static_cast<int>(1 + _iconLoaderNeedArr.size()) * (ICON_LOADER_DELAY / 2);
}

void MoreGamesApp::tickLoader() {
    for (std::size_t i = _iconLoaderNeedArr.size(); i-- > 0;) {
        if (i >= _iconLoaderNeedArr.size()) continue;
        auto g = _iconLoaderNeedArr[i];
        if (g->icon_loaded) {
            _iconLoaderNeedArr.erase(_iconLoaderNeedArr.begin() + static_cast<long>(i));
            continue;
        }
        if (--g->icon_load_timer <= 0) {
            // An answer being decoded is the attempt's last step: a new download would
            // only throw it away. Should it be no picture, the next attempt starts then.
            // While the decoder is behind, downloads wait as addresses, not answers.
            if (_iconDecoding.count(g.get()) ||
                (g->icon_load_try < kIconMaxTries && iconLoadsFull())) {
                g->icon_load_timer = 1;
                continue;
            }
            // The growing waits alone would fetch a picture that never decodes for ever:
            // after the last attempt has failed the entry keeps its spinner this session.
            if (g->icon_load_try >= kIconMaxTries) {
                if (_iconLoaderLoadingNowDic.count(g.get())) {
                    g->icon_load_timer = 1;
                    continue;
                }
                rt::trace("[orbivanta] icon of " + g->key() + " given up after " +
                          std::to_string(g->icon_load_try) + " attempts");
                _iconLoaderNeedArr.erase(_iconLoaderNeedArr.begin() + static_cast<long>(i));
                continue;
            }
            ++g->icon_load_try;
            g->icon_load_timer = g->icon_load_try * ICON_LOADER_DELAY;
            startDownload(g);
        }
    }
}

void MoreGamesApp::stopDownload(const GameInfo* g) {
    const auto it = _iconDownloads.find(g);
    if (it == _iconDownloads.end()) return;
    const std::function<void()> cancel = std::move(it->second);
    _iconDownloads.erase(it);
    if (cancel) cancel();
}

void MoreGamesApp::startDownload(const std::shared_ptr<GameInfo>& g) {
    // A new attempt supersedes one still running: only its answer counts, and the old
    // download stops instead of running on to its timeout.
    stopDownload(g.get());
    const int attempt = ++_iconLoaderLoadingNowDic[g.get()];
    std::weak_ptr<bool> alive = alive_;
    auto current = [this, g, attempt, alive] {
        auto a = alive.lock();
        if (!a || !*a) return false;
        auto it = _iconLoaderLoadingNowDic.find(g.get());
        return it != _iconLoaderLoadingNowDic.end() && it->second == attempt;
    };
    _iconDownloads[g.get()] = OrbiVanta::host().transport->getCancellable(
        g->icon_url, Transport::Kind::Image, [this, g, current, alive](const TransportAnswer& a) {
            if (!current()) return;
            _iconDownloads.erase(g.get());
            if (!a.ok) return attemptFailed(*g);  // tried again by the queue
            _iconDecoding.insert(g.get());
            OrbiVanta::host().background->run(
                [body = a.body, g, current, alive,
                 this](const std::atomic<bool>& stop) -> rt::BackgroundQueue::LoopPart {
                    ImagePtr img = decodeIcon(body, stop);
                    return [img, g, current, alive, this] {
                        const bool mine = current();
                        if (auto on = alive.lock(); on && *on) _iconDecoding.erase(g.get());
                        if (!mine) return;
                        if (img)
                            downloadDone(g, img);
                        else
                            attemptFailed(*g);
                    };
                });
        });
}

void MoreGamesApp::attemptFailed(const GameInfo& g) {
    _iconLoaderLoadingNowDic.erase(&g);
}

bool MoreGamesApp::iconLoadsFull() const {
    return iconLoads() >= kIconLoadsAtOnce;
}

void MoreGamesApp::downloadDone(const std::shared_ptr<GameInfo>& g, ImagePtr image) {
    _iconLoaderLoadingNowDic.erase(g.get());
    std::erase(_iconLoaderNeedArr, g);
    if (g->icon_loaded) return;
    g->icon_loaded = true;
    g->icon_bmp = image;
    iconArrived(*g);
    const auto root = cacheRoot(), file = entryDir(*g) / "ico.ibm";
    std::weak_ptr<bool> alive = alive_;
    _writer->run([root, file, image, g, alive, this]() -> rt::BackgroundQueue::LoopPart {
        const auto png = rt::ImageCodec::encodePng(*image);
        bool ok = !png.empty();
        try {
            ok = ok && shared::write(root, file, png);
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) return [] { rt::trace("[orbivanta] icon not cached"); };
        // The entry says its icon is cached only once the icon is: otherwise a crash or a
        // full disk between the two would leave the old icon standing for the new version.
        return [g, alive, this] {
            if (auto a = alive.lock(); a && *a && entry(g->key()) == g) writeEntryFile(*g);
        };
    });
}

void MoreGamesApp::writeEntryFile(const GameInfo& g) {
    writeText(*_writer, cacheRoot(), entryDir(g) / "info.jsn", g.toJson().dump());
}

void MoreGamesApp::writeListFile(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& k : keys) {
        if (!_dicList.count(k)) continue;
        if (!text.empty()) text += ',';
        text += k;
    }
    writeText(*_writer, cacheRoot(), listFile(), text);
}

void MoreGamesApp::iconArrived(const GameInfo& g) {
    _view->entryChanged(g);
}

void MoreGamesApp::newGamesListFromServer(const MoreAppsList& list) {
    bool changed = false;
    std::vector<std::string> keys;
    for (const MoreAppsEntry& e : list.games) {
        auto g = std::make_shared<GameInfo>(GameInfo::fromEntry(e));
        const std::string key = g->key();
        keys.push_back(key);
        auto it = _dicList.find(key);
        if (it == _dicList.end()) {
            changed = true;
            _dicList[key] = g;
            // An earlier run or another of the maker's games may have cached its icon.
            g->icon_loaded = true;
            readIconFromCache(g);
        } else if (GameInfo::isNewVersion(g->icon_last_update, it->second->icon_last_update) ||
                   g->featured != it->second->featured) {
            changed = true;
            std::erase(_iconLoaderNeedArr, it->second);
            stopDownload(it->second.get());
            _iconLoaderLoadingNowDic.erase(it->second.get());
            _iconDecoding.erase(it->second.get());
            it->second = g;
            queueDownload(g);
        }
    }
    for (const auto& [k, v] : _dicList)
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) changed = true;
    if (changed && _orbivantaID.find_first_of("/\\") == std::string::npos) writeListFile(keys);
    for (const auto& k : keys)
        if (std::find(_viewList.begin(), _viewList.end(), k) == _viewList.end())
            _viewList.push_back(k);
    View::Entries entries;
    for (const auto& k : _viewList) entries.push_back(_dicList[k]);
    _view->redraw(std::move(entries));
}

std::shared_ptr<GameInfo> MoreGamesApp::getGameInfo(int index) const {
    if (index < 0 || index >= static_cast<int>(_viewList.size())) return nullptr;
    return entry(_viewList[static_cast<std::size_t>(index)]);
}

std::shared_ptr<GameInfo> MoreGamesApp::entry(const std::string& key) const {
    auto it = _dicList.find(key);
    return it == _dicList.end() ? nullptr : it->second;
}

bool MoreGamesApp::show(rt::DisplayObject& node) {
    rt::Stage* st = node.stage();
    if (!st) return false;
    _view->show(*st);
    return true;
}

bool MoreGamesApp::hide() {
    const bool was = _view->visible();
    // Sent while the view is still visible, and only if it was open, so hiding twice sends one
    // event.
    if (was) OrbiVanta::DISPACHER.dispatchEvent(OrbiVanta::MOREAPPS_DISMISSED);
    _view->setVisible(false);
    return was;
}

}  // namespace promo
