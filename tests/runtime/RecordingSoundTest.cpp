#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "runtime/backend/headless/RecordingSound.h"
#include "runtime/time/Loop.h"

// A long session plays a click sound on every press: the record keeps the newest, and a
// looping music playback started first stays listed while it sounds.
TEST(RecordingSound, ALongSessionKeepsTheNewestPlaybacksAndWhatStillSounds) {
    rt::Loop loop{30};
    const std::filesystem::path sounds = std::filesystem::path(NEST_SOURCE_DIR) / "assets/sounds";
    rt::RecordingSound sound{loop.clock(),
                             [&](const std::string& n) { return sounds / (n + ".wav"); }};
    const auto music = sound.play("bg_sound", 0, 9999, 1, 0);
    for (int i = 0; i < 5000; ++i) {
        sound.play("btnSound", 0, 1, 1, 0);
        loop.clock().advance(loop.frameMs());
    }
    const auto kept = sound.playbacks();
    EXPECT_LE(kept.size(), 1000u);
    EXPECT_GE(kept.size(), 500u);
    EXPECT_EQ(kept.front(), music);
    EXPECT_TRUE(kept.front()->playing());
    EXPECT_LE(sound.calls().size(), 1000u);
    EXPECT_EQ(sound.calls().back(), "play btnSound loops=1");
}
