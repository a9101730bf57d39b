#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace app {

// One CSV line per frame for measuring from outside: wall and CPU time of tick + render +
// present (and of the input handled since the last frame), rasters made and pixels painted
// by the frame, and resident memory. See docs/scenarios.md, "Frame log".
class FrameLog {
  public:
    // Throws std::runtime_error when the file cannot be written.
    FrameLog(const std::filesystem::path& file, const std::string& compositor);

    // Wall, loop-thread CPU and process CPU, in ms since an arbitrary start.
    struct Times {
        double wall = 0, thread = 0, process = 0;
        static Times now();
    };
    // Input handed to the stage between frames counts towards the next frame.
    void addInput(const Times& from, const Times& to);
    void frameBegins() { begun_ = Times::now(); }
    void frameEnds(std::size_t rasters, std::int64_t damagedPixels);

  private:
    std::ofstream out_;
    Times begun_{}, input_{};
    std::uint64_t frame_ = 0;
};

}  // namespace app
