#pragma once
// The full-screen card of a simulated video: a countdown label and a close button. It only shows
// what the simulated SDK tells it and hands the player's presses back to it.
#include "engine/core/component.hpp"

namespace eng {

class Text;

class SimulatedAdScreen : public Component {
  public:
    Ref<Text> countdown;
    std::string countdown_format = "Reward in {}";  // {} is the whole seconds left
    std::string earned_text = "Reward earned";

    void show_remaining(float seconds);
    // Button operations.
    void Close();
    void Click();
};

// Registers SimulatedAdScreen.
void register_ads_components();

}  // namespace eng
