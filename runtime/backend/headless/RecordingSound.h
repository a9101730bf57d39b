#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/media/SoundSystem.h"

namespace rt {

class Clock;

// Sound without a device: playbacks follow the loop clock and calls are recorded, the newest
// thousand of each kind and every playback still sounding.
class RecordingSound : public SoundSystem {
  public:
    using PathOf = std::function<std::filesystem::path(const std::string&)>;
    RecordingSound(const Clock& clock, PathOf pathOf);

    std::shared_ptr<SoundChannel> play(const std::string& sound, double startMs, int loops,
                                       double volume, double pan) override;
    void stopAll() override;

    struct Playback;
    // The playbacks kept, oldest first.
    std::vector<std::shared_ptr<Playback>> playbacks() const { return playbacks_; }
    const std::vector<std::string>& calls() const { return calls_; }

    struct Playback : SoundChannel {
        std::string sound;
        int loops = 1;
        double startedAt = 0, lengthMs = 0;  // 0: unknown length, plays until stopped
        double vol = 1, pn = 0;
        bool stopped = false;
        const Clock* clock = nullptr;
        void setVolume(double v, double p) override { vol = v, pn = p; }
        double volume() const override { return vol; }
        double pan() const override { return pn; }
        void stop() override { stopped = true; }
        bool playing() const override;
    };

  private:
    void trim();

    const Clock& clock_;
    PathOf pathOf_;
    std::vector<std::shared_ptr<Playback>> playbacks_;
    std::vector<std::string> calls_;
};

}  // namespace rt
