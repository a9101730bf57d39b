#include "game/GameRoot.h"
#include "localization/TranslateClass.h"
#include "runtime/media/SoundSystem.h"

namespace game {
namespace {
template <class T>
nlohmann::json present(const std::shared_ptr<T>& p) {
    return p ? nlohmann::json(true) : nlohmann::json(nullptr);
}
nlohmann::json filterList(const rt::FilterList& list) {
    auto a = nlohmann::json::array();
    for (const auto& f : list)
        a.push_back({{"color", f.color},
                     {"alpha", f.alpha},
                     {"blurX", f.blurX},
                     {"blurY", f.blurY},
                     {"strength", f.strength},
                     {"quality", f.quality},
                     {"inner", f.inner},
                     {"knockout", f.knockout}});
    return a;
}
}  // namespace

nlohmann::json GameRoot::fieldsJson() const {
    nlohmann::json j;
    j["LOC"] = present(LOC);
    j["locTx"] = locTx ? nlohmann::json(true) : nlohmann::json(nullptr);
    j["adMob"] = present(adMob);
    j["initOrbivanta"] = initOrbivanta;
    j["OrbiVantaOutClick"] = OrbiVantaOutClick;
    j["ratingPrompt"] = present(ratingPrompt);
    j["countPlay"] = countPlay;
    j["chartBoost"] = present(chartBoost);
    j["chartboostSoundOff"] = chartboostSoundOff;
    j["chartBoostInterstitial"] = chartBoostInterstitial;
    j["leaveui"] = present(leaveui);
    j["totalFrameToLoad"] = totalFrameToLoad;
    j["frameLoaded"] = frameLoaded;
    j["percentage"] = percentage;
    j["delaycount"] = delaycount;
    j["preloaderActive"] = preloaderActive;
    j["interstialSkip"] = interstialSkip;
    j["intervalWaitLoadGame"] =
        intervalWaitLoadGame ? nlohmann::json(true) : nlohmann::json(nullptr);
    j["personSelectFlag"] = personSelectFlag;
    j["sf"] = sf;
    j["volumeSize"] = volumeSize;
    j["mymp3"] = mymp3.empty() ? nlohmann::json(nullptr) : nlohmann::json(true);
    j["myChannel"] = present(myChannel);
    j["asasas"] = asasas;
    j["snd"] = snd.empty() ? nlohmann::json(nullptr) : nlohmann::json(true);
    j["color"] = color;
    j["Alpha"] = Alpha;
    j["blurX"] = blurX;
    j["blurY"] = blurY;
    j["strength"] = strength;
    j["quality"] = quality;
    j["inner"] = inner;
    j["knockout"] = knockout;
    j["filterArray"] = filterList(filterArray);
    j["filterclear"] = filterList(filterclear);
    for (int k = 0; k < 8; ++k) j["personArray" + std::to_string(k + 1)] = personArray[k];
    j["zFlag"] = zFlag;
    j["zjArr"] = nlohmann::json::array();
    for (std::size_t i = 0; i < zjArr.size(); ++i) j["zjArr"].push_back(true);
    j["aa"] = present(aa);
    j["xz"] = present(xz);
    j["music_mc"] = present(music_mc());
    j["save_mc"] = present(save_mc());
    j["activateSound"] = true;
    return j;
}

}  // namespace game
