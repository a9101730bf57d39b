// The monkey test: the whole game headless, presenting every frame as a window would, under
// random play from a seed. Fails on an exception out of a line, on resident memory at the
// end more than 10 % above its level after the first 1000 frames, or when Play no longer
// leads to the room choice.
//
//   monkey --seed N [--frames F] [--out DIR]   one seed; DIR gets seed-N.txt (the script)
//                                              and seed-N.csv (frame, RSS and peak in kB)
//   monkey --replay FILE                       a recorded script, then the way to Play
//   --memory-bound off                         report memory without failing on it
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/Monkey.h"
#include "app/NumberArgs.h"
#include "app/ScenarioRunner.h"
#include "game/GameRoot.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/util/DebugLog.h"
#include "runtime/util/Guard.h"

#if defined(__SANITIZE_ADDRESS__)
#define NEST_ASAN 1
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" std::size_t __sanitizer_get_heap_size();
extern "C" void __sanitizer_purge_allocator();
#endif

namespace {

constexpr long kWarmFrames = 1000;
constexpr double kGrowthLimit = 0.10;

struct Memory {
    // Resident file pages apart: font files mapped as languages first show.
    long rssKb = 0, peakKb = 0, fileKb = 0;
    // The heap apart, so that growth can be placed: blocks the game holds, and what the
    // allocator has mapped (under the sanitizer that adds its quarantine of freed blocks).
    long liveKb = 0, heapKb = 0, rasterKb = 0;
};

void heapNow(Memory& m) {
#ifdef NEST_ASAN
    m.liveKb = static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
    m.heapKb = static_cast<long>(__sanitizer_get_heap_size() / 1024);
#else
    const struct mallinfo2 i = mallinfo2();
    m.liveKb = static_cast<long>((i.uordblks + i.hblkhd) / 1024);
    m.heapKb = static_cast<long>((i.arena + i.hblkhd) / 1024);
#endif
}

Memory memoryNow() {
    std::ifstream status("/proc/self/status");
    Memory m;
    for (std::string line; std::getline(status, line);) {
        std::istringstream in(line);
        std::string key;
        long kb = 0;
        in >> key >> kb;
        if (key == "VmRSS:") m.rssKb = kb;
        if (key == "VmHWM:") m.peakKb = kb;
        if (key == "RssFile:") m.fileKb = kb;
    }
    return m;
}

// The allocator gives freed memory back to the system only now and then (under the sanitizer
// once a second, on an allocation), so one reading right after a burst of frees (a photo
// saved, a screen left) counts memory it is about to return, and machine load decides how
// much. The two readings the check compares are taken after it has given back what it can.
void giveBackFreeMemory() {
#ifdef NEST_ASAN
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
}

// The monkey runs frames far faster than a player sees them, so the worker making rasters
// ahead lags behind the frames: a reading mid-plan would count a cache still filling to its
// budget as growth. Both readings wait for the plan to catch up, as it has at 30 frames a
// second, then for the allocator.
void settle(app::GameApp& game) {
    game.headless()->renderer().finishPreparing();
    giveBackFreeMemory();
}

Memory sample(app::GameApp& game) {
    Memory m = memoryNow();
    heapNow(m);
    m.rasterKb = static_cast<long>(game.headless()->renderer().stats().cacheBytes / 1024);
    return m;
}

void write(std::ostream& csv, long frame, const Memory& m, std::size_t screens, std::size_t rooms) {
    csv << frame << "," << m.rssKb << "," << m.peakKb << "," << m.liveKb << "," << m.heapKb << ","
        << m.rasterKb << "," << screens << "," << rooms << "," << m.fileKb << "\n";
}

struct Args {
    unsigned seed = 1;
    long frames = 20000;
    std::filesystem::path out = ".";
    std::optional<std::filesystem::path> replay;
    // Short runs end inside the warm-up, where the caches still fill: figures only.
    bool memoryBound = true;
};

Args parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        if (i + 1 >= argc) throw std::invalid_argument(k + " needs a value");
        const std::string v = argv[++i];
        if (k == "--seed")
            a.seed = static_cast<unsigned>(app::wholeArg(v, k, 0, 0xffffffffLL));
        else if (k == "--frames")
            a.frames = static_cast<long>(app::wholeArg(v, k, 1, 30LL * 60 * 60 * 24));
        else if (k == "--out")
            a.out = v;
        else if (k == "--replay")
            a.replay = v;
        else if (k == "--memory-bound" && (v == "on" || v == "off"))
            a.memoryBound = v == "on";
        else
            throw std::invalid_argument("unknown option " + k);
    }
    return a;
}

// A fresh game of its own on a data folder of its own, its random numbers from the seed.
struct Game {
    explicit Game(unsigned seed)
        : dataDir(std::filesystem::temp_directory_path() /
                  ("nestorine-monkey-" + std::to_string(seed) + "-" + std::to_string(::getpid()))) {
        app::Options o;
        o.headless = true;
        o.dataDir = dataDir;
        o.assetsDir = std::filesystem::path(NEST_SOURCE_DIR) / "assets";
        o.freshData = true;
        game = std::make_unique<app::GameApp>(o);
        game->platform().settings.set("randomSeed", std::to_string(seed));
        game->headless()->setPresenting(true);
        game->start();
        runner = std::make_unique<app::ScenarioRunner>(*game, sink);
    }
    ~Game() {
        runner.reset();
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    std::filesystem::path dataDir;
    std::ostringstream sink;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::ScenarioRunner> runner;
};

int replay(const std::filesystem::path& file) {
    Game g(1);
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    app::Monkey monkey(*g.game, *g.runner, 1);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // Lines the monkey tried on a missing node failed there too.
        rt::ignoreFailure([&] { g.runner->run(line); });
        if (g.game->appEvents().exitRequested()) break;
    }
    const std::string blocked = monkey.reachPlay();
    std::cout << "replay " << file.string() << " play "
              << (blocked.empty() ? "reachable" : "UNREACHABLE: " + blocked) << "\n";
    return blocked.empty() ? 0 : 1;
}

int monkeyRun(const Args& a) {
    std::filesystem::create_directories(a.out);
    const std::string stem = "seed-" + std::to_string(a.seed);
    std::ofstream script(a.out / (stem + ".txt"));
    std::ofstream csv(a.out / (stem + ".csv"));
    csv << "frame,rss_kb,peak_kb,live_kb,heap_kb,raster_kb,screens,rooms,file_kb\n";
    script << "# monkey seed " << a.seed << ", " << a.frames << " frames\n";

    Game g(a.seed);
    app::Monkey monkey(*g.game, *g.runner, a.seed, &script);
    Memory warm;
    long sampled = -1, last = 0;
    std::map<int, long> screens;  // frames spent on each frame of the root scene
    std::set<int> rooms;
    monkey.run(a.frames, [&](long frame) {
        const game::GameRoot& root = *g.game->root();
        screens[root.currentFrame()] += frame - last;
        if (root.currentFrame() == 4) rooms.insert(root.personSelectFlag);
        last = frame;
        if (frame / 100 == sampled / 100) return;
        sampled = frame;
        const bool warmNow = !warm.rssKb && frame >= kWarmFrames;
        if (warmNow) settle(*g.game);
        const Memory m = sample(*g.game);
        write(csv, frame, m, screens.size(), rooms.size());
        if (warmNow) warm = m;
    });
    settle(*g.game);
    const Memory end = sample(*g.game);
    write(csv, monkey.frames(), end, screens.size(), rooms.size());
    const long ran = monkey.frames();
    const bool exited = g.game->appEvents().exitRequested();
    const std::string blocked = exited ? "the app exited" : monkey.reachPlay();
    const double growth = warm.rssKb ? double(end.rssKb - warm.rssKb) / warm.rssKb : 0;
    const bool bounded = !a.memoryBound || !warm.rssKb || growth <= kGrowthLimit;

    std::cout << "seed " << a.seed << " frames " << ran << " rss_after_1000_kb " << warm.rssKb
              << " rss_end_kb " << end.rssKb << " growth_pct " << growth * 100
              << " live_after_1000_kb " << warm.liveKb << " live_end_kb " << end.liveKb
              << " peak_kb " << end.peakKb << " lines " << monkey.lines() << " screens";
    for (const auto& [screen, n] : screens) std::cout << " " << screen << ":" << n;
    std::cout << " rooms ";
    for (int room : rooms) std::cout << room;
    std::cout << " play " << (blocked.empty() ? "reachable" : "UNREACHABLE: " + blocked) << "\n";
    if (!bounded) std::cout << "seed " << a.seed << ": memory grew past 10 %\n";
    return blocked.empty() && bounded ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Args a = parse(argc, argv);
        // Handler errors the stage catches land on stderr beside sanitizer reports.
        rt::DebugLog::setEcho(true);
        return a.replay ? replay(*a.replay) : monkeyRun(a);
    } catch (const std::exception& e) {
        std::cerr << "monkey: " << e.what() << "\n";
        return 1;
    }
}
