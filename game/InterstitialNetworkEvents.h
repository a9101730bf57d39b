#pragma once

namespace game {

class GameRoot;

// The root scene's start of the interstitial network on frame 1 (unguarded: every entry
// into frame 1 asks again; the network starts once) and its show on the show screen.
void startInterstitialNetwork(GameRoot& root);
void showInterstitialNetworkAd(GameRoot& root);

}  // namespace game
