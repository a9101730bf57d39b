#pragma once
// One start of the game's saving parts on a data folder, and one round of everything they
// save: key-value stores, the more-games overlay's list, entries and icons, the
// installed-games registry and the privacy policy's cache. Each generation saves other
// content, so a test can tell the old files from the new.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "promo/Answers.h"
#include "promo/MoreGamesApp.h"
#include "promo/StorageInstalledGames.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/KeyValueStore.h"
#include "shell/PrivacyPolicy.h"
#include "tests/promo/PromoWorld.h"

namespace savetest {

inline const std::string kGameKey = "0123456789abcdef0123456789abcdef";

// A policy page long enough to be shown and cached, different for every generation.
inline std::string policyPage(int gen) {
    std::string html = "<html><body><h1>Policy " + std::to_string(gen) + "</h1><p>";
    while (html.size() < 3200 + static_cast<std::size_t>(gen % 7) * 100)
        html += "clause " + std::to_string(gen) + " ";
    return html + "</p></body></html>";
}

// Two or three games whose icons are newer each generation, so every entry, the list and
// every icon is written again.
inline nlohmann::json gameList(int gen) {
    const int n = 2 + gen % 2;
    nlohmann::json list = promo_test::moreApps(n, -1, std::to_string(1700000000 + gen));
    for (auto& g : list["games"])
        g["title"] = g["title"].get<std::string>() + " #" + std::to_string(gen);
    return list;
}

class SaveWorld {
  public:
    explicit SaveWorld(const std::filesystem::path& dir) {
        world_ = std::make_unique<promo_test::PromoWorld>(dir);
        promo::OrbiVanta::init(kGameKey);  // reads the caches and the registry
        world_->settle();
        world_->settings.set("privacy.url", "http://policy.test/privacypolicy-apps.html");
        // Reads its cache; the test hands out the page's answers.
        panel_ = shell::PrivacyPolicy::INS(*world_->platform, *world_->stage,
                                           [this](const std::string&, rt::HttpClient::Callback cb) {
                                               policyAnswer_ = std::move(cb);
                                           });
    }
    ~SaveWorld() {
        panel_.reset();
        shell::PrivacyPolicy::release();
    }

    promo_test::PromoWorld& world() { return *world_; }
    const rt::StoragePaths& paths() const { return world_->paths; }
    bool panelShowsPolicy() { return panel_->state()["policy"].get<bool>(); }

    // Saves generation gen of everything, in a fixed order.
    void saveAll(int gen) {
        auto& t = *world_->transport;
        auth(gen);
        // Icons are asked for one by one over the next ticks; each arrives and is written
        // before the next, so the order of file calls is the same in every run.
        world_->settle();
        for (int k = 0; k < 600 && queued(); ++k) {
            world_->tick();
            for (; answered_ < t.requests.size(); ++answered_) {
                if (t.requests[answered_].url.find("/images/uploads/") == std::string::npos)
                    continue;
                t.answer(answered_, promo_test::pngOf(6, 6, gen & 0xFF, (gen >> 8) & 0xFF, 99));
                world_->settle();
            }
        }
        promo::StorageInstalledGames(paths(), "com.maker.other" + std::to_string(gen));
        auto store = rt::KeyValueStore::open(paths(), "progress");
        store->set("room", std::to_string(gen));
        store->set("notes", std::string(2000 + gen % 500, 'a' + gen % 26));
        store->flush();
        if (policyAnswer_) {
            rt::HttpResponse r;
            r.ok = true;
            r.status = 200;
            r.body = policyPage(gen);
            auto cb = std::move(policyAnswer_);
            policyAnswer_ = nullptr;
            cb(r);
        }
    }

  private:
    static std::size_t queued() {
        return promo::OrbiVanta::moreGamesApp ? promo::OrbiVanta::moreGamesApp->queued() : 0;
    }
    // The first round answers the start's own request; later rounds bring a new list.
    void auth(int gen) {
        auto& t = *world_->transport;
        const auto asks = t.find("/getAuth");
        if (!asks.empty() && !t.requests[asks.back()].answered) {
            nlohmann::json a = nlohmann::json::parse(promo_test::authAnswer());
            a["moreapps"] = gameList(gen);
            t.answer(asks.back(), a.dump());
        } else if (promo::OrbiVanta::moreGamesApp) {
            promo::OrbiVanta::moreGamesApp->newGamesListFromServer(
                promo::answers::moreApps(gameList(gen)));
        }
        answered_ = std::max(answered_, asks.empty() ? 0 : asks.back() + 1);
    }

    std::unique_ptr<promo_test::PromoWorld> world_;
    std::shared_ptr<shell::PrivacyPolicy> panel_;
    rt::HttpClient::Callback policyAnswer_;
    std::size_t answered_ = 0;
};

}  // namespace savetest
