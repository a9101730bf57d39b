#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/time/TimerManager.h"

namespace rt {
class BackgroundQueue;
class DisplayObject;
class Image;
}  // namespace rt

namespace promo {

class GameInfo;
class View;
struct MoreAppsList;

// The more-games overlay: the list of the maker's games, merged from the service into an
// on-device cache (shared with the maker's other games), with icons downloaded in a
// staggered, backed-off queue and kept as PNG files.
class MoreGamesApp {
  public:
    static constexpr const char* DIRECTORY = "orbivantamoreApps";
    static constexpr const char* PROBE = "support.tss";
    static constexpr int ICON_LOADER_DELAY = 30;
    // Icons are kept at most this large; bigger pictures are scaled down once.
    static constexpr int kIconMaxSide = 256;
    static constexpr int kIconMaxDecode = 2048;
    // Download attempts of one icon in a session.
    static constexpr int kIconMaxTries = 5;
    // Entries whose download or decode is under way: each answer waiting for its decode
    // holds up to the transport's picture cap, so the others wait as addresses.
    static constexpr int kIconLoadsAtOnce = 6;
    using ClickCallback = std::function<void(const GameInfo&)>;

    // A screen an earlier overlay gave up is taken instead of building one.
    MoreGamesApp(const std::string& key, ClickCallback onClick,
                 std::unique_ptr<View> screen = nullptr);
    ~MoreGamesApp();
    MoreGamesApp(const MoreGamesApp&) = delete;
    MoreGamesApp& operator=(const MoreGamesApp&) = delete;

    void newGamesListFromServer(const MoreAppsList& list);
    std::shared_ptr<GameInfo> getGameInfo(int index) const;
    // Opens the overlay on the node's stage; false when the node is on none.
    bool show(rt::DisplayObject& node);
    // True when the overlay was open; then "moreAppsDismissed" went out.
    bool hide();

    View& view() { return *_view; }
    // Gives the screen up, closed and rewound, for a later overlay; this one is only fit
    // to be destroyed then.
    std::unique_ptr<View> releaseScreen();
    const std::vector<std::string>& viewList() const { return _viewList; }
    std::shared_ptr<GameInfo> entry(const std::string& key) const;
    std::size_t queued() const { return _iconLoaderNeedArr.size(); }
    // Entries whose current attempt is downloading or decoding.
    int iconLoads() const { return static_cast<int>(_iconLoaderLoadingNowDic.size()); }
    bool externalWrite() const { return _externalWrite; }
    // The storage root the cache folder lies in, and the folder.
    std::filesystem::path cacheRoot() const;
    std::filesystem::path cacheDir() const;
    std::filesystem::path listFile() const;
    std::filesystem::path entryDir(const GameInfo& g) const;

  private:
    void probe();
    void loadCache();
    void readIconFromCache(const std::shared_ptr<GameInfo>& g);
    void queueDownload(const std::shared_ptr<GameInfo>& g);
    void tickLoader();
    void startDownload(const std::shared_ptr<GameInfo>& g);
    void downloadDone(const std::shared_ptr<GameInfo>& g, std::shared_ptr<const rt::Image> image);
    void attemptFailed(const GameInfo& g);
    bool iconLoadsFull() const;
    void writeListFile(const std::vector<std::string>& keys);
    void writeEntryFile(const GameInfo& g);
    void iconArrived(const GameInfo& g);

    std::string _orbivantaID;
    bool _externalWrite = false;
    std::unique_ptr<View> _view;
    std::map<std::string, std::shared_ptr<GameInfo>> _dicList;
    std::vector<std::string> _viewList;
    rt::TimerId _iconLoader = 0;
    std::vector<std::shared_ptr<GameInfo>> _iconLoaderNeedArr;
    // Loads in progress (downloading or decoding), by entry: the attempt number that may
    // still complete.
    std::map<const GameInfo*, int> _iconLoaderLoadingNowDic;
    // The download of each attempt in flight, stopped when a newer one supersedes it.
    std::map<const GameInfo*, std::function<void()>> _iconDownloads;
    void stopDownload(const GameInfo* g);
    // Entries whose downloaded answer is being decoded.
    std::set<const GameInfo*> _iconDecoding;
    // Cache files go to the disk here, apart from decoding, so a slow disk delays no icon.
    std::unique_ptr<rt::BackgroundQueue> _writer;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace promo
