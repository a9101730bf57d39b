/*
 * Plays sounds on a fixed set of mixer channels and hands out handles to control them. Channel
 * numbers are reused, so each has a generation counter that goes up when its sound finishes; a
 * handle stores the value it started with and leaves the channel alone once the two differ. With
 * no device, no loadable sound or no free channel, the caller gets a silent handle instead of
 * null.
 */
#include "runtime/backend/sdl/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "runtime/util/DebugLog.h"

namespace rt {
namespace {

constexpr int kChannels = 16;
// Bumped from the mixer thread when a channel finishes, so a handle knows it is stale.
std::array<std::atomic<unsigned>, kChannels> g_generation{};

void onFinished(int channel) {
    if (channel >= 0 && channel < kChannels) ++g_generation[channel];
}

class SdlChannel : public SoundChannel {
  public:
    SdlChannel(int ch, double v, double p) : ch_(ch), gen_(g_generation[ch].load()) { apply(v, p); }
    void setVolume(double v, double p) override { apply(v, p); }
    double volume() const override { return vol_; }
    double pan() const override { return pan_; }
    void stop() override {
        // Without this check an old handle would cut off whatever sound now uses its channel.
        if (playing()) Mix_HaltChannel(ch_);
    }
    bool playing() const override { return g_generation[ch_].load() == gen_ && Mix_Playing(ch_); }

  private:
    void apply(double v, double p) {
        vol_ = std::clamp(v, 0.0, 1.0), pan_ = std::clamp(p, -1.0, 1.0);
        // The values are kept for the getters, but a stale handle must not change a later sound.
        if (g_generation[ch_].load() != gen_) return;
        Mix_Volume(ch_, static_cast<int>(std::lround(vol_ * MIX_MAX_VOLUME)));
        // The two sides add up to 254: pan 0 gives 127 each, pan 1 gives 0 left and 254 right.
        const int right = static_cast<int>(std::lround(127 * (1 + pan_)));
        Mix_SetPanning(ch_, static_cast<Uint8>(std::clamp(254 - right, 0, 255)),
                       static_cast<Uint8>(std::clamp(right, 0, 255)));
    }
    int ch_;
    unsigned gen_;
    double vol_ = 1, pan_ = 0;
};

// A playback that never reached a device.
class SilentChannel : public SoundChannel {
  public:
    SilentChannel(double v, double p) : vol_(v), pan_(p) {}
    void setVolume(double v, double p) override { vol_ = v, pan_ = p; }
    double volume() const override { return vol_; }
    double pan() const override { return pan_; }
    void stop() override { playing_ = false; }
    bool playing() const override { return playing_; }

  private:
    double vol_, pan_;
    bool playing_ = true;
};

}  // namespace

SdlSound::SdlSound(PathOf pathOf) : pathOf_(std::move(pathOf)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        trace(std::string("sound: no audio device (") + SDL_GetError() + ")");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(onFinished);
}

SdlSound::~SdlSound() {
    if (!open_) return;
    // Channels are halted first, since they may still be reading the chunks freed next.
    Mix_HaltChannel(-1);
    for (auto& [n, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

Mix_Chunk* SdlSound::chunk(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(pathOf_(name).c_str());
    if (!c) trace("sound: cannot load " + name);
    // A failed load is stored as null too, so it is tried and logged only once per name.
    return chunks_[name] = c;
}

std::shared_ptr<SoundChannel> SdlSound::play(const std::string& sound, double, int loops,
                                             double volume, double pan) {
    if (!open_) return std::make_shared<SilentChannel>(volume, pan);
    Mix_Chunk* c = chunk(sound);
    // SDL_mixer counts the repeats after the first pass, so 3 loops are passed as 2, and 0 or 1 as
    // 0.
    const int ch = c ? Mix_PlayChannel(-1, c, std::max(loops, 1) - 1) : -1;
    if (ch < 0) return std::make_shared<SilentChannel>(volume, pan);
    return std::make_shared<SdlChannel>(ch, volume, pan);
}

void SdlSound::stopAll() {
    if (open_) Mix_HaltChannel(-1);
}

}  // namespace rt
