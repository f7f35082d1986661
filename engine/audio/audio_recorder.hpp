#pragma once
// Every play and stop of an audio source, in order, for the headless driver's dump and tests.
#include <string>
#include <vector>

namespace eng {

struct SoundEvent {
    std::string source;  // the source object's key: "@id" or "@path"
    std::string clip;
    bool play = true;  // false: stopped
};

class AudioRecorder {
  public:
    void record(SoundEvent e) { events_.push_back(std::move(e)); }
    const std::vector<SoundEvent>& events() const { return events_; }
    std::vector<SoundEvent> take() {
        std::vector<SoundEvent> out;
        out.swap(events_);
        return out;
    }

  private:
    std::vector<SoundEvent> events_;
};

}  // namespace eng
