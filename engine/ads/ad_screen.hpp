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
    // A line under the video that answers a touch on it.
    Ref<Text> message;
    std::string clicked_text = "Clicked: a real ad would open its page now";

    // A new video begins: the message shows the template's text again.
    void begin();
    void show_remaining(float seconds);
    // Button operations.
    void Close();
    void Click();

  private:
    std::string message_text_;
    bool message_saved_ = false;
};

// Registers SimulatedAdScreen.
void register_ads_components();

}  // namespace eng
