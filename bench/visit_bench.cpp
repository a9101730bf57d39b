// What a player feels. Every first visit and first transition runs in a fresh process
// (cold caches) at 1x and 2x and reports its worst and mean frame (tick + render + present);
// the cold start runs a real window on SDL's dummy video driver up to its first presented
// frame; each scenario's peak memory is its own process's. Painted frames of the preloader,
// a glow hover and a drag are measured warm, present included.
//
// The program re-runs itself as a child (`--probe ...`) for every fresh-process figure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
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
#include "game/GameRoot.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/display/Stage.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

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
        const auto frameTime = std::chrono::microseconds(1000000 / 30);
        if (due == Clock::time_point{} || Clock::now() > due + 4 * frameTime) due = Clock::now();
        std::this_thread::sleep_until(due);
        due += frameTime;
    }
    // Scenario lines, every frame presented; commands other than tick and wait go to the
    // scenario runner.
    void play(const std::string& lines, std::vector<double>* times = nullptr) {
        std::istringstream in(lines);
        for (std::string l; std::getline(in, l);) {
            if (l.empty()) continue;
            int frames = 0;
            if (l.starts_with("tick")) {
                frames = l.size() > 4 ? std::stoi(l.substr(5)) : 1;
            } else if (l.starts_with("wait")) {
                frames = static_cast<int>(std::ceil(std::stod(l.substr(5)) * 30 / 1000 - 1e-9));
            } else {
                // Input lands between frames; its handlers count towards the next one.
                const auto t = Clock::now();
                runner->run(l);
                pending = msSince(t);
                continue;
            }
            for (int i = 0; i < frames; ++i) {
                pace();
                const auto t = Clock::now();
                frame();
                const double ms = pending + msSince(t);
                if (times) times->push_back(ms);
                if (onFrame) onFrame(framesRun, ms);
                ++framesRun;
                pending = 0;
            }
        }
    }

    std::ostringstream out;
    std::unique_ptr<app::GameApp> app;
    std::unique_ptr<app::ScenarioRunner> runner;
    double pending = 0;
    Clock::time_point due{};
    std::size_t framesRun = 0;
    std::function<void(std::size_t, double)> onFrame;
};

const char* kToTitle = "tick 152\nwait 1000\n";
const char* kToChoice = "tick 152\nwait 1000\nclick root.play_btn\ntick 20\n";
const char* kToDecoration =
    "tick 152\nwait 1000\nclick root.play_btn\ntick 20\nclick **.personSelect_mc3\ntick 40\n";

// A first visit: the way there unmeasured (but painted), then the measured part.
struct Visit {
    const char* name;
    const char* before;
    const char* measured;
};
const Visit kVisits[] = {
    {"boot_to_title", "tick\n", "tick 151\nwait 1000\nwait 1000\n"},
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
};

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

// Child: one visit, prints "worst mean peakMB"; with eachFrame every measured frame's ms
// first, one a line; with memory every frame of the way there too, with its memory.
int probeVisit(const std::string& name, int scale, bool eachFrame, bool memory) {
    for (const Visit& v : kVisits) {
        if (name != v.name) continue;
        Game g(scale);
        MemoryTrace trace;
        if (memory) g.onFrame = [&](std::size_t i, double ms) { trace.sample(g, i, ms); };
        g.play(v.before);
        std::vector<double> times;
        g.play(v.measured, &times);
        double worst = 0, sum = 0;
        for (double t : times) worst = std::max(worst, t), sum += t;
        if (memory) trace.report();
        if (eachFrame)
            for (std::size_t i = 0; i < times.size(); ++i) std::printf("%zu %f\n", i, times[i]);
        std::printf("%f %f %f\n", worst, sum / std::max<std::size_t>(times.size(), 1), peakMb());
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

std::string self() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Runs this program as a child with args; returns its last output line and the wall
// time until that line arrived.
std::string spawnProbe(const std::vector<std::string>& args, double* wallMs = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    const std::string exe = self();
    std::vector<std::string> all{exe, "--probe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
        out.append(buf, static_cast<std::size_t>(n));
        if (wallMs && out.find("presented") != std::string::npos && *wallMs == 0)
            *wallMs = msSince(t);
    }
    close(fds[0]);
    if (rc == 0) waitpid(pid, nullptr, 0);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out.substr(out.find_last_of('\n') + 1);
}

void firstVisit(benchmark::State& state, const char* name) {
    const int scale = static_cast<int>(state.range(0));
    double worst = 0, mean = 0, peak = 0;
    for (auto _ : state) {
        std::istringstream in(spawnProbe({"visit", name, std::to_string(scale)}));
        double w = 0, m = 0, p = 0;
        if (!(in >> w >> m >> p)) {
            state.SkipWithError("probe failed");
            return;
        }
        state.SetIterationTime(w / 1000);
        worst = std::max(worst, w), mean += m, peak = std::max(peak, p);
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = mean / static_cast<double>(state.iterations());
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
    for (auto _ : state) {
        change(g, i++);
        g.frame();
    }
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
void drag(Game& g, std::int64_t i) {
    auto node = g.app->root()->getChildByName("music_mc");
    node->setPosition(400 + 300 * std::sin(i * 0.05), 300 + 150 * std::cos(i * 0.05));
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
BENCHMARK(coldStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintedFrame, preloader, "tick\n", preloaderBar)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintedFrame, glow_hover, kToChoice, glowHover)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintedFrame, drag, kToDecoration, drag)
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
