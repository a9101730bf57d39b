/*
 * Declares a sound system that plays sounds by name and keeps SDL_mixer chunks in a map under
 * their names.
 */
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/media/SoundSystem.h"

// Declared here so that includers need no SDL_mixer header.
struct Mix_Chunk;

namespace rt {

// Sound through SDL_mixer; silent (but working) when no audio device opens.
class SdlSound : public SoundSystem {
  public:
    using PathOf = std::function<std::filesystem::path(const std::string&)>;
    explicit SdlSound(PathOf pathOf);
    ~SdlSound() override;

    std::shared_ptr<SoundChannel> play(const std::string& sound, double startMs, int loops,
                                       double volume, double pan) override;
    void stopAll() override;

  private:
    Mix_Chunk* chunk(const std::string& name);
    PathOf pathOf_;
    bool open_ = false;
    // Raw pointers: erasing an entry frees nothing, a chunk is released with Mix_FreeChunk.
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace rt
