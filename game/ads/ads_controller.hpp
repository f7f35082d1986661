#pragma once
// Starts the ads SDK once per run of the game: the first start-up that succeeds sets the
// class-wide flag, and a failed one leaves it for the next scene's start-up to try again.
#include "engine/core/component.hpp"

namespace game {

class AdsController : public eng::Component {
  public:
    static inline bool _isInitialized = false;

    void start() override;
    // Opens the SDK's ad inspection tool and logs whether it opened.
    void OpenAdInspector();

    static void describe(eng::ClassBuilder<AdsController>& c);
};

void register_ads_components();

}  // namespace game
