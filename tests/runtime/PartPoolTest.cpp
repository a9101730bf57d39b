#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/render/PartPool.h"

namespace {

// Job after job, each part runs exactly once and the job has ended when run returns, also
// when a part takes long or the helpers are slower to wake than the caller.
TEST(PartPool, EveryPartRunsOnceBeforeRunReturns) {
    rt::PartPool pool(3);
    for (int job = 0; job < 300; ++job) {
        std::array<std::atomic<int>, 6> runs{};
        pool.run(static_cast<int>(runs.size()), [&](int i) {
            if (job % 50 == 0 && i == 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++runs[static_cast<std::size_t>(i)];
        });
        for (std::size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << "job " << job << " part " << i;
    }
    int none = 0;
    pool.run(0, [&](int) { ++none; });
    EXPECT_EQ(none, 0);
}

}  // namespace
