#pragma once
#include <fstream>
#include <string>

#include "PromoService.h"
#include "tests/game/GameHarness.h"
#include "tests/support/TempDir.h"

// The reference service on a free port, and game settings that point at it and trust its
// test authority.
struct LiveService {
    explicit LiveService(const std::string& name) : service(options()), dir(name + "-ca") {
        const auto caFile = dir.path() / "ca.pem";
        std::ofstream(caFile) << service.caPem();
        settings = GameHarness::noAds();
        const nlohmann::json live = service.settings(caFile);
        for (const auto& [k, v] : live.items()) settings[k] = v;
    }
    static promo_service::PromoService::Options options() {
        promo_service::PromoService::Options o;
        o.fixtures = std::filesystem::path(NEST_SOURCE_DIR) / "tools/promo-service/fixtures";
        return o;
    }
    promo_service::PromoService service;
    testsupport::TempDir dir;
    GameHarness::SettingsOverride settings;
};
