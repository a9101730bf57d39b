#include <gtest/gtest.h>

#include "LiveService.h"
#include "promo/OrbiVanta.h"

namespace {

// A registration the service refused waits for a network change: the notice inside the
// 6 s hold-off sends nothing, the one after it sends the request again and the device is
// registered.
TEST(NetworkChange, RefusedRegistrationGoesOutAfterTheNoticeAndTheHoldOff) {
    LiveService live("network-change");
    live.service.setFault(promo_service::Fault::ServerError);
    GameHarness g(game::defaultComponents(), "network-change", live.settings);
    const auto registrations = [&] {
        int n = 0;
        for (const auto& r : live.service.requests())
            n += r.query.rfind("r=getAuth/index&", 0) == 0;
        return n;
    };
    g.run("net\ntick 60\nnet");
    ASSERT_EQ(registrations(), 1);
    ASSERT_EQ(promo::OrbiVanta::master_id, 0);
    live.service.setFault(promo_service::Fault::None);

    g.run("network\nwait 1100\nnet");
    EXPECT_EQ(registrations(), 1) << "inside the hold-off";
    g.run("wait 3100\nnet");
    EXPECT_EQ(registrations(), 1) << "no notice, no request";
    g.run("network\nwait 900\nnet");
    EXPECT_EQ(registrations(), 1) << "the notice waits for the change to settle";
    g.run("wait 200\nnet\ntick");
    EXPECT_EQ(registrations(), 2);
    EXPECT_NE(promo::OrbiVanta::master_id, 0);
}

}  // namespace
