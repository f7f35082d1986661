#pragma once
// Every animation trigger fired, in order, for the headless driver's dump and for tests.
#include <string>
#include <vector>

namespace eng {

struct FiredTrigger {
    std::string object;  // the object's key: "@id" or "@path"
    std::string trigger;
};

class AnimationRecorder {
  public:
    void record(std::string object, std::string trigger) {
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
};

}  // namespace eng
