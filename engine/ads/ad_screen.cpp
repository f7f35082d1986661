/*
 * Drives the labels on the card of a simulated video and passes its button presses to the
 * SimulatedAds service. The service calls begin() when a video starts and show_remaining() as it
 * plays; presses go back through Close and Click. Either label may be absent, and its text is then
 * skipped.
 */
#include "engine/ads/ad_screen.hpp"

#include <cmath>

#include "engine/ads/simulated_ads.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/text.hpp"

namespace eng {

void SimulatedAdScreen::begin() {
    Text* label = message.get();
    if (!label) return;
    // Saved only once: by the next video the label may hold clicked_text, which must not become
    // the text to restore.
    if (!message_saved_) {
        message_text_ = label->text;
        message_saved_ = true;
    }
    label->set_text(message_text_);
}

void SimulatedAdScreen::show_remaining(float seconds) {
    Text* label = countdown.get();
    if (!label) return;
    // Rounds up, so 4.2 shows 5 and the last second shows 1. The small margin keeps 3.00005 from
    // showing as 4.
    int whole = int(std::ceil(seconds - 1e-4f));
    if (whole <= 0) {
        label->set_text(earned_text);
        return;
    }
    std::string text = countdown_format;
    if (auto at = text.find("{}"); at != std::string::npos)
        text.replace(at, 2, std::to_string(whole));
    label->set_text(text);
}

void SimulatedAdScreen::Close() {
    if (SimulatedAds* ads = runtime().service<SimulatedAds>()) ads->close();
}

void SimulatedAdScreen::Click() {
    SimulatedAds* ads = runtime().service<SimulatedAds>();
    if (!ads || !ads->showing()) return;
    ads->click();
    if (Text* label = message.get()) label->set_text(clicked_text);
}

void register_ads_components() {
    Registry::instance()
        .add<SimulatedAdScreen>("SimulatedAdScreen")
        .field("countdown", &SimulatedAdScreen::countdown)
        .field("countdown_format", &SimulatedAdScreen::countdown_format)
        .field("earned_text", &SimulatedAdScreen::earned_text)
        .field("message", &SimulatedAdScreen::message)
        .field("clicked_text", &SimulatedAdScreen::clicked_text)
        .op("Close", &SimulatedAdScreen::Close)
        .op("Click", &SimulatedAdScreen::Click);
}

}  // namespace eng
