#pragma once
// An audio source plays its clip from the beginning; playing again restarts it.
#include <string>

#include "engine/core/component.hpp"

namespace eng {

class AudioSource : public Component {
  public:
    std::string clip;  // data/sounds/NAME.json
    float volume = 1.0f;
    bool loop = false;
    bool play_on_start = false;

    void play();
    void stop();
    bool is_playing() const;

    void start() override;
    // Carries a changed volume over to the sound playing.
    void update(float dt) override;
    void on_destroy() override;

  private:
    int voice_ = 0;
    float applied_volume_ = 1.0f;
    bool warned_ = false;
    bool sounding_ = false;
};

}  // namespace eng
