/*
 * Imitates sound playback by arithmetic on a clock: a playback is over once its start plus its
 * looped length has passed. Both logs are trimmed before they are added to.
 */
#include "runtime/backend/headless/RecordingSound.h"

#include <algorithm>

#include "runtime/media/WavInfo.h"
#include "runtime/time/Clock.h"

namespace rt {
namespace {
// Records kept: a session that plays without end does not grow without end.
constexpr std::size_t kKeep = 1000;
}  // namespace

RecordingSound::RecordingSound(const Clock& clock, PathOf pathOf)
    : clock_(clock), pathOf_(std::move(pathOf)) {}

bool RecordingSound::Playback::playing() const {
    if (stopped) return false;
    if (lengthMs <= 0) return true;
    // A 500 ms sound with 3 loops, started at 1000, plays until 2500. Zero or negative loops count
    // as one.
    return clock->now() < startedAt + lengthMs * std::max(loops, 1);
}

std::shared_ptr<SoundChannel> RecordingSound::play(const std::string& sound, double startMs,
                                                   int loops, double volume, double pan) {
    auto p = std::make_shared<Playback>();
    p->sound = sound;
    p->loops = loops;
    // Backdated by the part skipped: starting 200 ms in at time 1000 gives 800, so a 500 ms sound
    // ends at 1300.
    p->startedAt = clock_.now() - startMs;
    p->lengthMs = wavDurationMs(pathOf_(sound)).value_or(0);
    p->vol = volume, p->pn = pan;
    p->clock = &clock_;
    trim();
    playbacks_.push_back(p);
    calls_.push_back("play " + sound + " loops=" + std::to_string(loops));
    return p;
}

void RecordingSound::trim() {
    if (playbacks_.size() >= kKeep) {
        // The oldest half goes, but for playbacks still sounding: the music stays checkable.
        const auto older = playbacks_.begin() + kKeep / 2;
        playbacks_.erase(
            std::remove_if(playbacks_.begin(), older, [](const auto& p) { return !p->playing(); }),
            older);
    }
    // At 1000 calls the oldest 250 go, which leaves room for many more before the next trim.
    if (calls_.size() >= kKeep) calls_.erase(calls_.begin(), calls_.begin() + kKeep / 4);
}

void RecordingSound::stopAll() {
    // Marked as stopped before the trim, which keeps playbacks that still sound.
    for (auto& p : playbacks_) p->stopped = true;
    trim();
    calls_.push_back("stopAll");
}

}  // namespace rt
