#pragma once
// How a run of the game talks to the ads SDK: the rewarded ad unit and the simulated SDK's
// behaviour. The session offers it as a service; the rewarded-video service reads its unit here.
#include <string>

#include "engine/ads/simulated_ads.hpp"

namespace game {

struct AdsSettings {
    static constexpr const char* kDefaultAdUnitId = "saltarin-rewarded-desktop";
    std::string ad_unit_id = kDefaultAdUnitId;
    eng::SimulatedAdsSettings simulated;
};

}  // namespace game
