// What a player feels. Every first visit and first transition runs in a fresh process
// (cold caches) at 1x and 2x and reports its worst, 99th-percentile and mean frame (tick +
// render + present) with the worst frame's main-thread and process CPU; with `--phone` the
// fresh processes run as on a phone: pinned to two cores (NEST_VISIT_CORES="a,b", else the
// last two this process may use) with frames unpaced, so helpers get no idle time;
// the cold start runs a real window on SDL's dummy video driver up to its first presented
// frame; each scenario's peak memory is its own process's. Painted frames of the preloader,
// a glow hover and a drag are measured warm, present included.
//
// The program re-runs itself as a child (`--probe ...`) for every fresh-process figure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "bench/SpawnSelf.h"
#include "game/GameRoot.h"
#include "game/RoomRules.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/display/Stage.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double cpuMs(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Phone mode (see the top), handed to the fresh processes through the environment.
bool phoneMode() {
    const char* v = std::getenv("NEST_VISIT_PHONE");
    return v && *v == '1';
}

// Pins this process to two cores: those NEST_VISIT_CORES names, else the last two allowed.
void pinToTwoCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    std::vector<int> cores;
    if (const char* v = std::getenv("NEST_VISIT_CORES"); v && *v) {
        std::istringstream in(v);
        for (std::string c; std::getline(in, c, ',');) cores.push_back(std::stoi(c));
    } else {
        for (int c = CPU_SETSIZE - 1; c >= 0 && cores.size() < 2; --c)
            if (CPU_ISSET(c, &allowed)) cores.push_back(c);
    }
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int c : cores) CPU_SET(c, &two);
    sched_setaffinity(0, sizeof two, &two);
}

// One measured frame: wall ms, and main-thread and process CPU ms.
struct FrameTime {
    double wall = 0, main = 0, process = 0;
};

double peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

app::Options gameOptions(int scale = 1) {
    app::Options o;
    o.headless = true;
    o.dataDir =
        std::filesystem::temp_directory_path() / ("nestorine-visit-" + std::to_string(::getpid()));
    o.assetsDir = std::filesystem::path(NEST_SOURCE_DIR) / "assets";
    o.freshData = true;
    o.scale = scale;
    o.settingsFile =
        std::filesystem::path(NEST_SOURCE_DIR) / "bench/no_ads.json";  // screens, not ads
    return o;
}

// The game headless at a pixel density, presenting every frame into a window-sized
// buffer as the window backend does.
struct Game {
    explicit Game(int scale) {
        app = std::make_unique<app::GameApp>(gameOptions(scale));
        app->headless()->setPresenting(true);
        // Frames of the screens themselves: no simulated ad stands between them.
        for (const char* sdk : {"ads.simulation", "secondNetwork.simulation"})
            app->platform().settings.set(sdk, "unsupported");
        app->start();
        runner = std::make_unique<app::ScenarioRunner>(*app, out);
    }
    // One frame as the player sees it: tick, render, present.
    void frame() { app->frame(); }
    // Frames come at the loop's rate in real time, as in the window, so that work done
    // between frames (rasterising ahead) has the time it would have there.
    void pace() {
        if (phoneMode()) return;  // no idle time between frames
        const auto frameTime = std::chrono::microseconds(1000000 / 30);
        if (due == Clock::time_point{} || Clock::now() > due + 4 * frameTime) due = Clock::now();
        std::this_thread::sleep_until(due);
        due += frameTime;
    }
    // Scenario lines, every frame presented; commands other than tick and wait go to the
    // scenario runner.
    void play(const std::string& lines, std::vector<FrameTime>* times = nullptr) {
        std::istringstream in(lines);
        for (std::string l; std::getline(in, l);) {
            if (l.empty()) continue;
            int frames = 0;
            if (l.starts_with("tick")) {
                frames = l.size() > 4 ? std::stoi(l.substr(5)) : 1;
            } else if (l.starts_with("wait")) {
                frames = static_cast<int>(std::ceil(std::stod(l.substr(5)) * 30 / 1000 - 1e-9));
            } else {
                input(l);
                continue;
            }
            for (int i = 0; i < frames; ++i) measured(times);
        }
    }
    // Input lands between frames; its handlers count towards the next one.
    void input(const std::string& line) {
        const auto t = Clock::now();
        const double main = cpuMs(CLOCK_THREAD_CPUTIME_ID),
                     process = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        runner->run(line);
        pending.wall += msSince(t);
        pending.main += cpuMs(CLOCK_THREAD_CPUTIME_ID) - main;
        pending.process += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - process;
    }
    void measured(std::vector<FrameTime>* times) {
        pace();
        const auto t = Clock::now();
        const double main = cpuMs(CLOCK_THREAD_CPUTIME_ID),
                     process = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        frame();
        FrameTime f = pending;
        f.wall += msSince(t);
        f.main += cpuMs(CLOCK_THREAD_CPUTIME_ID) - main;
        f.process += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - process;
        if (times) times->push_back(f);
        if (onFrame) onFrame(framesRun, f.wall);
        ++framesRun;
        pending = {};
    }

    std::ostringstream out;
    std::unique_ptr<app::GameApp> app;
    std::unique_ptr<app::ScenarioRunner> runner;
    FrameTime pending{};
    Clock::time_point due{};
    std::size_t framesRun = 0;
    std::function<void(std::size_t, double)> onFrame;
};

const char* kToTitle = "tick 152\nwait 1000\n";
const char* kToChoice = "tick 152\nwait 1000\nclick root.play_btn\ntick 20\n";
const char* kToDecoration =
    "tick 152\nwait 1000\nclick root.play_btn\ntick 20\nclick **.personSelect_mc3\ntick 40\n";

// A first visit: the way there unmeasured (but painted), then the measured part; or a
// measured part played by code.
struct Visit {
    const char* name;
    const char* before;
    const char* measured;
    void (*play)(Game&, std::vector<FrameTime>*) = nullptr;
};
void roomsTour(Game& g, std::vector<FrameTime>* times);
const Visit kVisits[] = {
    // From the first frame on: a fresh process's first frame is part of what a player waits.
    {"boot_to_title", "", "tick 152\nwait 1000\nwait 1000\n"},
    {"room_choice", kToTitle, "click root.play_btn\ntick 40\n"},
    {"decoration", kToChoice, "click **.personSelect_mc3\ntick 60\n"},
    {"show", kToDecoration, "click root.show_btn\ntick 60\n"},
    // Two tabs' palettes sliding in from under the stage.
    {"palette", kToDecoration,
     "click root.wp3.ctrl_mc4\ntick 30\nclick root.wp3.ctrl_mc5\ntick 30\n"},
    {"screen_tour", "",
     "tick 152\nwait 1000\nclick root.play_btn\ntick 20\nmove 785 560\ntick\n"
     "click **.personSelect_mc7\ntick 40\nclick root.show_btn\ntick 40\n"
     "click root.btn_mc.replay_btn\ntick 30\nclick root.play_btn\ntick 20\n"
     "click **.personSelect_mc2\ntick 40\n"},
    // Every room dressed with 40 decorations from its palettes, one dragged, then shown and
    // replayed: the whole game as a player tours it.
    {"rooms_tour", "", "", roomsTour},
};

constexpr int kTourDecorations = 40;

// Presses a palette item as a player does, at its visible point.
void press(Game& g, const rt::DisplayObject& node) {
    const rt::Point p = app::ScenarioRunner::aimPoint(g.app->stage(), node);
    char line[96];
    std::snprintf(line, sizeof line, "down %.1f %.1f", p.x, p.y);
    g.input(line);
    std::snprintf(line, sizeof line, "up %.1f %.1f", p.x, p.y);
    g.input(line);
}

// The decoration items of an open palette page, in stacking order.
void decorationItems(const rt::DisplayObject& node, std::vector<const rt::DisplayObject*>& out) {
    if (!node.visible()) return;
    if (node.tag("i")) {
        out.push_back(&node);
        return;
    }
    if (node.kind() != rt::NodeKind::Container) return;
    for (const auto& k : static_cast<const rt::Container&>(node).children())
        decorationItems(*k, out);
}

void roomsTour(Game& g, std::vector<FrameTime>* times) {
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) g.measured(times);
    };
    const auto lines = [&](const std::string& l) { g.play(l, times); };
    lines("tick 152\nwait 1000\n");
    game::GameRoot& root = *g.app->root();
    for (int room = 1; room <= 8; ++room) {
        lines("click root.play_btn\ntick 20\nclick **.personSelect_mc" + std::to_string(room) +
              "\ntick 40\n");
        if (root.currentFrame() != 4) throw std::runtime_error("no decoration screen");
        const game::RoomRules& rules = game::roomRules(room);
        // Every decoration page in turn, round again until the room holds its 40.
        for (int tab = 0; tab < 4 * rules.tabs && root.zjArr.size() < kTourDecorations; ++tab) {
            lines("click root.wp" + std::to_string(room) + ".ctrl_mc" +
                  std::to_string(tab % rules.tabs + 1) + "\ntick 30\n");
            std::vector<const rt::DisplayObject*> items;
            decorationItems(*root.getChildByName("wp_mc" + std::to_string(room)), items);
            for (const rt::DisplayObject* item : items) {
                if (root.zjArr.size() >= kTourDecorations) break;
                const rt::Rect b = item->stageBounds();
                if (b.empty() || b.right() > 1280 || b.bottom() > 768) continue;
                press(g, *item);
                frames(3);
            }
        }
        if (root.zjArr.size() != kTourDecorations)
            throw std::runtime_error("room " + std::to_string(room) + " holds " +
                                     std::to_string(root.zjArr.size()) + " decorations");
        lines("click **.close_mc\ntick 40\n");
        // Spread over the room as a player leaves them, then one dragged across it.
        for (std::size_t i = 0; i < root.zjArr.size(); ++i)
            root.zjArr[i]->setPosition(-520 + double(i % 8) * 150, -250 + double(i / 8) * 110);
        frames(1);
        const rt::Point grab = app::ScenarioRunner::aimPoint(g.app->stage(), *root.zjArr.back());
        char line[96];
        std::snprintf(line, sizeof line, "down %.1f %.1f", grab.x, grab.y);
        g.input(line);
        for (int i = 1; i <= 20; ++i) {
            std::snprintf(line, sizeof line, "move %.1f %.1f", grab.x + 8 * i, grab.y + 3 * i);
            g.input(line);
            frames(1);
        }
        std::snprintf(line, sizeof line, "up %.1f %.1f", grab.x + 160, grab.y + 60);
        g.input(line);
        lines("tick 5\nclick root.show_btn\ntick 40\nclick root.btn_mc.replay_btn\ntick 30\n");
    }
}

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Resident memory by what holds it: each mapped file, the heap, other anonymous memory.
std::map<std::string, double> residentByMapping() {
    std::map<std::string, double> out;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, name;
    while (std::getline(smaps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') < line.find(' ')) {
            const auto slash = line.find_first_of("/[");
            name = slash == std::string::npos ? "[anonymous]" : line.substr(slash);
        } else if (line.starts_with("Rss:")) {
            out[name] += std::stod(line.substr(4)) / 1024;
        }
    }
    return out;
}

// Memory mode: every frame's resident and cached megabytes, then what held memory at the
// highest resident frame (the way there included).
struct MemoryTrace {
    double best = 0;
    std::size_t bestFrame = 0;
    rt::Renderer::Stats bestStats{};
    struct mallinfo2 bestHeap {};
    std::map<std::string, double> bestMaps;
    void sample(Game& g, std::size_t frame, double ms) {
        const double rss = residentMb();
        const auto stats = g.app->headless()->renderer().stats();
        const struct mallinfo2 heap = mallinfo2();
        std::printf(
            "%zu %.2f rss %.1f peak %.1f cache %.1f entries %zu heap %.1f made %zu ahead %zu\n",
            frame, ms, rss, peakMb(), stats.cacheBytes / 1048576.0, stats.cacheEntries,
            heap.uordblks / 1048576.0, stats.rasterised, stats.preparedAhead);
        if (rss <= best) return;
        best = rss, bestFrame = frame, bestStats = stats, bestHeap = mallinfo2();
        bestMaps = residentByMapping();
    }
    void report() const {
        std::printf("# highest %.1f MB at frame %zu; cache %.1f MB in %zu rasters\n", best,
                    bestFrame, bestStats.cacheBytes / 1048576.0, bestStats.cacheEntries);
        std::printf("# heap: arenas %.1f MB, in use %.1f, free %.1f (top %.1f), mmapped %.1f\n",
                    bestHeap.arena / 1048576.0, bestHeap.uordblks / 1048576.0,
                    bestHeap.fordblks / 1048576.0, bestHeap.keepcost / 1048576.0,
                    bestHeap.hblkhd / 1048576.0);
        std::vector<std::pair<double, std::string>> rows;
        for (const auto& [k, v] : bestMaps) rows.push_back({v, k});
        std::sort(rows.rbegin(), rows.rend());
        for (const auto& [v, k] : rows)
            if (v >= 0.1) std::printf("# %8.1f %s\n", v, k.c_str());
    }
};

// Child: one visit, prints "worst mean peakMB p99 worstMainCpu worstProcessCpu"; with
// eachFrame every measured frame's wall, main and process ms first, one a line; with memory
// every frame of the way there too, with its memory.
int probeVisit(const std::string& name, int scale, bool eachFrame, bool memory) {
    if (phoneMode()) pinToTwoCores();
    for (const Visit& v : kVisits) {
        if (name != v.name) continue;
        Game g(scale);
        MemoryTrace trace;
        if (memory) g.onFrame = [&](std::size_t i, double ms) { trace.sample(g, i, ms); };
        g.play(v.before);
        std::vector<FrameTime> times;
        g.play(v.measured, &times);
        if (v.play) v.play(g, &times);
        double sum = 0;
        FrameTime worst{};
        std::vector<double> walls;
        for (const FrameTime& t : times) {
            if (t.wall > worst.wall) worst = t;
            sum += t.wall;
            walls.push_back(t.wall);
        }
        std::sort(walls.begin(), walls.end());
        const double p99 =
            walls.empty() ? 0 : walls[std::min(walls.size() - 1, walls.size() * 99 / 100)];
        if (memory) trace.report();
        if (eachFrame)
            for (std::size_t i = 0; i < times.size(); ++i)
                std::printf("%zu %f %f %f\n", i, times[i].wall, times[i].main, times[i].process);
        std::printf("%f %f %f %f %f %f\n", worst.wall,
                    sum / double(std::max<std::size_t>(times.size(), 1)), peakMb(), p99, worst.main,
                    worst.process);
        return 0;
    }
    return 2;
}

// Child: a real window on the dummy video driver, until its first frame is presented.
int probeStart() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    app::Options o = gameOptions();
    o.headless = false;
    app::GameApp game(o);
    for (const char* sdk : {"ads.simulation", "secondNetwork.simulation"})
        game.platform().settings.set(sdk, "unsupported");
    game.start();
    game.frame();
    std::printf("presented %f\n", peakMb());
    std::fflush(stdout);
    std::_Exit(0);  // the figure is the start, not the teardown
}

// Runs this program as a child with args; returns its last output line and the wall
// time until that line arrived.
std::string spawnProbe(const std::vector<std::string>& args, double* wallMs = nullptr) {
    std::vector<std::string> all{"--probe"};
    all.insert(all.end(), args.begin(), args.end());
    const auto t = Clock::now();
    std::string out = bench::spawnSelf(all, [&](const std::string& so_far) {
        if (wallMs && *wallMs == 0 && so_far.find("presented") != std::string::npos)
            *wallMs = msSince(t);
    });
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out.substr(out.find_last_of('\n') + 1);
}

void firstVisit(benchmark::State& state, const char* name) {
    const int scale = static_cast<int>(state.range(0));
    // Best of the runs (the machine is shared): the run with the lowest worst frame, and the
    // lowest peak.
    double worst = 1e9, mean = 0, peak = 1e9, p99 = 0, main = 0, process = 0;
    for (auto _ : state) {
        std::istringstream in(spawnProbe({"visit", name, std::to_string(scale)}));
        double w = 0, m = 0, p = 0, q = 0, wm = 0, wp = 0;
        if (!(in >> w >> m >> p >> q >> wm >> wp)) {
            state.SkipWithError("probe failed");
            return;
        }
        state.SetIterationTime(w / 1000);
        if (w < worst) worst = w, mean = m, p99 = q, main = wm, process = wp;
        peak = std::min(peak, p);
    }
    state.counters["worst_ms"] = worst;
    state.counters["p99_ms"] = p99;
    state.counters["mean_ms"] = mean;
    state.counters["worst_main_cpu_ms"] = main;
    state.counters["worst_process_cpu_ms"] = process;
    state.counters["peak_MB"] = peak;
}

void coldStart(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        double wall = 0;
        std::istringstream in(spawnProbe({"start"}, &wall));
        std::string word;
        double p = 0;
        if (!(in >> word >> p) || wall == 0) {
            state.SkipWithError("probe failed");
            return;
        }
        state.SetIterationTime(wall / 1000);
        peak = std::max(peak, p);
    }
    state.counters["peak_MB"] = peak;
}

// Warm painted frames: something small changes every frame.
void paintedFrame(benchmark::State& state, const char* path, void (*change)(Game&, std::int64_t)) {
    Game g(static_cast<int>(state.range(0)));
    g.play(path);
    std::int64_t i = 0;
    const double process = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        change(g, i++);
        g.frame();
    }
    // Google Benchmark's CPU column is the main thread's; helpers count here.
    state.counters["process_cpu_ms"] =
        (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - process) / double(std::max<std::int64_t>(i, 1));
}

void preloaderBar(Game& g, std::int64_t) {
    if (g.app->root()->currentFrame() != 1) g.app->root()->gotoAndStop(1);
}
void glowHover(Game& g, std::int64_t i) {
    // On and off a room card, so its glow appears and goes every frame.
    if (i % 2 == 0)
        g.app->stage().pointerMove(785, 560);
    else
        g.app->stage().pointerMove(640, 410);
}
// A decoration held and moved by the pointer, as a player drags one.
void drag(Game& g, std::int64_t i) {
    game::GameRoot& root = *g.app->root();
    static rt::Point grab;
    if (i == 0) {
        if (root.zjArr.empty()) throw std::runtime_error("no decoration to drag");
        root.zjArr.back()->setPosition(-300, 0);
        g.frame();
        grab = app::ScenarioRunner::aimPoint(g.app->stage(), *root.zjArr.back());
        g.app->stage().pointerMove(grab.x, grab.y);
        g.app->stage().pointerDown(grab.x, grab.y);
    }
    g.app->stage().pointerMove(grab.x + 300 + 250 * std::sin(double(i) * 0.05),
                               grab.y + 120 * std::cos(double(i) * 0.05));
}

}  // namespace

#define VISIT(n)                         \
    BENCHMARK_CAPTURE(firstVisit, n, #n) \
        ->Arg(1)                         \
        ->Arg(2)                         \
        ->Iterations(3)                  \
        ->UseManualTime()                \
        ->Unit(benchmark::kMillisecond)
VISIT(boot_to_title);
VISIT(room_choice);
VISIT(decoration);
VISIT(show);
VISIT(palette);
VISIT(screen_tour);
VISIT(rooms_tour);
BENCHMARK(coldStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintedFrame, preloader, "tick\n", preloaderBar)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintedFrame, glow_hover, kToChoice, glowHover)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintedFrame, drag,
                  "tick 152\nwait 1000\nclick root.play_btn\ntick 20\nclick **.personSelect_mc3\n"
                  "tick 40\nclick root.wp3.ctrl_mc9\ntick 40\n"
                  "click root.wp_mc3.客厅按钮植物_599.p21\ntick 35\nclick **.close_mc\ntick 40\n",
                  drag)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--probe") == 0) {
        if (std::strcmp(argv[2], "start") == 0) return probeStart();
        if (argc >= 5 && std::strcmp(argv[2], "visit") == 0)
            return probeVisit(argv[3], std::atoi(argv[4]),
                              argc >= 6 && std::strcmp(argv[5], "frames") == 0,
                              argc >= 6 && std::strcmp(argv[5], "memory") == 0);
        return 2;
    }
    // --phone: the fresh processes pinned to two cores and unpaced (see the top).
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--phone") != 0) continue;
        setenv("NEST_VISIT_PHONE", "1", 1);
        std::copy(argv + i + 1, argv + argc + 1, argv + i);
        --argc;
        break;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
