#pragma once
// The cross-promotion client on a stage with the real art and a transport the target
// answers itself. The stage, the art and the worker thread are built once per process;
// every input starts the client afresh on an emptied data folder.
#include <chrono>
#include <stdexcept>

#include "FuzzSupport.h"
#include "promo/PromoWorld.h"
#include "promo/View.h"
#include "runtime/util/DebugLog.h"

namespace fuzz {

inline const std::string kGameKey = "0123456789abcdef0123456789abcdef";

struct PromoFixture {
    promo_test::PromoWorld world{scratch() / "promo"};
    std::shared_ptr<rt::Container> holder = std::make_shared<rt::Container>();
    // One worker for every input: a thread started per input cost more than most inputs.
    std::shared_ptr<rt::BackgroundQueue> worker = std::make_shared<rt::BackgroundQueue>(world.loop);

    // A screen of the overlay for targets that build their own; each gives it back.
    std::unique_ptr<promo::View> screen;

    PromoFixture() { attachAfresh(); }

    void attachAfresh() {
        promo::OrbiVanta::reset();
        screen.reset();
        promo::Path::configure("svc.test:8443/");
        promo::OrbiVanta::attach(std::make_shared<promo::PromoHost>(
            promo::PromoHost{*world.stage, *world.platform, world.transport, worker}));
    }

    static PromoFixture& get() {
        static PromoFixture f;
        return f;
    }

    // The client as at a fresh start of the game; init sends the registration request.
    // Without init only the platform is attached, for targets that build their own parts.
    // The client signs out rather than detaches, so the overlay's screen is built once.
    void restart(bool init = true) {
        // What the last input left running finishes first, so none of it reaches this one.
        settle();
        // libFuzzer's first run, an empty input, counts no coverage: the first input it
        // counts builds the screen again, so what building it covers is counted.
        if (++runs_ == 2)
            attachAfresh();
        else
            promo::OrbiVanta::signOut();
        // The data folder as the first counted start left it: later inputs start as the
        // game does on every launch after the first, and write little to get there.
        if (start_.empty())
            world.paths.clearAll();
        else
            start_.restore();
        world.transport->requests.clear();
        rt::DebugLog::clear();
        while (holder->numChildren() > 0) holder->removeChildAt(0);
        if (!holder->parent()) world.stage->addChild(holder);
        if (init) promo::OrbiVanta::init(kGameKey);
        if (runs_ == 2) {
            settle();
            start_.take(world.dir / "data");
        }
    }

    // Answers the newest request to the route. A malformed answer is refused with the
    // client's runtime_error; anything else escaping is a fault.
    bool answer(const std::string& route, const std::string& body) {
        const auto found = world.transport->find(route);
        if (found.empty()) return false;
        try {
            world.transport->answer(found.back(), body);
        } catch (const std::runtime_error&) {
            return false;
        }
        return true;
    }

    // Lets pictures decode and a few frames run over what the answer built.
    void run(int frames) {
        settle();
        world.tick(frames);
    }

    // Hands over what the workers finished until none is left, waking as each is posted.
    void settle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            world.loop.runPosted();
            if (world.loop.pendingAsync() == 0 && !world.loop.hasPosted()) return;
            if (std::chrono::steady_clock::now() > end)
                fail("background work did not finish", __FILE__, __LINE__);
            world.loop.waitPosted(1);
        }
    }

  private:
    int runs_ = 0;
    FolderSnapshot start_;
};

}  // namespace fuzz
