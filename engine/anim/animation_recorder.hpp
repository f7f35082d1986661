#pragma once
// Every animation trigger fired, in order, for the headless driver's dump and for tests. A window
// session has no reader and turns recording off; an unread recorder never holds more than
// kLimit entries, dropping the oldest.
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

struct FiredTrigger {
    std::string object;  // the object's key: "@id" or "@path"
    std::string trigger;
};

class AnimationRecorder {
  public:
    static constexpr std::size_t kLimit = 100'000;

    void set_recording(bool on) {
        recording_ = on;
        if (!on) fired_.clear();
    }
    void record(std::string object, std::string trigger) {
        if (!recording_) return;
        if (fired_.size() >= kLimit) fired_.erase(fired_.begin(), fired_.begin() + kLimit / 2);
        fired_.push_back({std::move(object), std::move(trigger)});
    }
    const std::vector<FiredTrigger>& fired() const { return fired_; }
    // The triggers fired since the previous call.
    std::vector<FiredTrigger> take() {
        std::vector<FiredTrigger> out;
        out.swap(fired_);
        return out;
    }

  private:
    std::vector<FiredTrigger> fired_;
    bool recording_ = true;
};

}  // namespace eng
