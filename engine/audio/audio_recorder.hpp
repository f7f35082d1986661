#pragma once
// Every play and stop of an audio source, in order, for the headless driver's dump and tests. A
// window session has no reader and turns recording off; an unread recorder never holds more than
// kLimit entries, dropping the oldest.
#include <cstddef>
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
    static constexpr std::size_t kLimit = 100'000;

    void set_recording(bool on) {
        recording_ = on;
        if (!on) events_.clear();
    }
    void record(SoundEvent e) {
        if (!recording_) return;
        if (events_.size() >= kLimit) events_.erase(events_.begin(), events_.begin() + kLimit / 2);
        events_.push_back(std::move(e));
    }
    const std::vector<SoundEvent>& events() const { return events_; }
    std::vector<SoundEvent> take() {
        std::vector<SoundEvent> out;
        out.swap(events_);
        return out;
    }

  private:
    std::vector<SoundEvent> events_;
    bool recording_ = true;
};

}  // namespace eng
