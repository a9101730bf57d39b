/*
 * Writes a CSV row per frame, its times being differences between clock readings taken at the
 * frame's start and end. Time spent on input between frames is summed separately and joins the
 * next row. frameBegins must run before frameEnds, or the row measures from an older start.
 */
#include "app/FrameLog.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace app {
namespace {

double clockMs(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double residentMb() {
    // The second statm field counts resident pages: 25600 pages of 4096 bytes give 100.0. A failed
    // read logs 0 rather than stopping the run.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

}  // namespace

FrameLog::Times FrameLog::Times::now() {
    // The thread clock is the calling thread's own, so readings to be subtracted must come from
    // one thread.
    return {clockMs(CLOCK_MONOTONIC), clockMs(CLOCK_THREAD_CPUTIME_ID),
            clockMs(CLOCK_PROCESS_CPUTIME_ID)};
}

FrameLog::FrameLog(const std::filesystem::path& file, const std::string& compositor)
    : out_(file, std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot write the frame log " + file.string());
    out_ << "# compositor " << compositor << "\n"
         << "frame,wall_ms,main_cpu_ms,process_cpu_ms,rasters,damaged_px,rss_mb\n";
}

void FrameLog::addInput(const Times& from, const Times& to) {
    input_.wall += to.wall - from.wall;
    input_.thread += to.thread - from.thread;
    input_.process += to.process - from.process;
}

void FrameLog::frameEnds(std::size_t rasters, std::int64_t damagedPixels) {
    const Times end = Times::now();
    char line[160];
    std::snprintf(line, sizeof line, "%llu,%.3f,%.3f,%.3f,%zu,%lld,%.1f\n",
                  static_cast<unsigned long long>(++frame_), end.wall - begun_.wall + input_.wall,
                  end.thread - begun_.thread + input_.thread,
                  end.process - begun_.process + input_.process, rasters,
                  static_cast<long long>(damagedPixels), residentMb());
    // Flushed per line: a run that crashes or is killed keeps its frames.
    out_ << line << std::flush;
    // Cleared so that this input is not counted again in the next row.
    input_ = {};
}

}  // namespace app
