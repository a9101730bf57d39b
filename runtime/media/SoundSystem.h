#pragma once
#include <memory>
#include <string>

namespace rt {

// One playback of a sound.
class SoundChannel {
  public:
    virtual ~SoundChannel() = default;
    virtual void setVolume(double volume, double pan) = 0;
    virtual double volume() const = 0;
    virtual double pan() const = 0;
    virtual void stop() = 0;
    virtual bool playing() const = 0;
};

// Embedded sounds by name (assets/sounds/NAME.wav).
class SoundSystem {
  public:
    virtual ~SoundSystem() = default;
    // loops: how many times the sound plays in all (0 and 1 both mean once).
    virtual std::shared_ptr<SoundChannel> play(const std::string& sound, double startMs, int loops,
                                               double volume = 1, double pan = 0) = 0;
    virtual void stopAll() = 0;
};

}  // namespace rt
