#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/Container.h"

namespace rt {
class Stage;
}

namespace rt::sdk {

struct RequestConfiguration;

// The full-screen look of a simulated interstitial: plainly a test ad, with a close
// button; a tap anywhere else is a click on the ad. Stays above everything on the
// stage, as a native ad view would, until closed.
class TestAdView : public Container {
  public:
    // The small print names what the request asked for (child-directed, content rating).
    TestAdView(double width, double height, const std::string& network,
               const RequestConfiguration& request);
    ~TestAdView() override;

    std::function<void()> onClose;
    std::function<void()> onClick;
    // While it answers true the view stays where it is (an adult check over it).
    std::function<bool()> holdBack;

    void showOn(Stage& stage);
    void remove();
    // Raises the view to the top again; things put on the stage after it go below.
    void keepOnTop();
};

// Takes a shown view off the stage and empties its handle; false when none was shown.
bool takeAway(std::shared_ptr<TestAdView>& view);

// A plain text box of the simulated SDKs' own (not translated, as test ads are not).
std::shared_ptr<DisplayObject> sdkLabel(const std::string& text, double x, double y, double w,
                                        double h, int size, std::uint32_t color);

}  // namespace rt::sdk
