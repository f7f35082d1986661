#pragma once
// A back end that plays nothing but remembers every play and stop in order, and lets voices run
// out on a clock moved by advance(), so a headless run can tell which sounds it asked for.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace eng {

struct AudioEvent {
    enum class Kind { Play, Stop };
    Kind kind = Kind::Play;
    int voice = 0;
    std::string clip;
    bool loop = false;
    float volume = 1.0f;
    double time = 0.0;  // the back end's clock when it happened
};

class NullBackend : public AudioBackend {
  public:
    std::string_view name() const override { return "null"; }
    int play(const Clip& clip, const std::string& name, bool loop, float volume) override;
    void stop(int voice) override;
    void stop_all() override;
    bool playing(int voice) const override;
    void set_volume(int voice, float volume) override;
    void advance(double seconds) override;
    bool loops_need_samples() const override { return false; }

    double now() const { return now_; }
    float volume(int voice) const;  // 0 for an unknown voice
    // Plays and stops since the previous take_events(), oldest first; clears them.
    std::vector<AudioEvent> take_events();
    const std::vector<AudioEvent>& events() const { return events_; }

  private:
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 1.0f;
        double ends = 0.0;
    };
    void forget_finished();

    std::map<int, Voice> voices_;
    std::vector<AudioEvent> events_;
    double now_ = 0.0;
    int next_voice_ = 1;
};

}  // namespace eng
