#pragma once
// Stands in for a sound device that is still opening (opening one can take a tenth of a second,
// longer when it fails): plays are remembered and timed on the clock, and when the device is
// attached, the voices still sounding that loop (music) start on it; short effects that were due
// meanwhile are let go. Voice ids stay the ones this back end gave.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace eng {

class DeferredBackend final : public AudioBackend {
  public:
    // Where the clips of looping voices are found, samples made, when the device comes.
    using ClipSource = std::function<const Clip*(const std::string& name)>;
    explicit DeferredBackend(ClipSource clips) : clips_(std::move(clips)) {}

    // "deferred" until a device is attached, then the device's name.
    std::string_view name() const override { return device_ ? device_->name() : "deferred"; }
    int play(const Clip& clip, const std::string& name, bool loop, float volume) override;
    void stop(int voice) override;
    void stop_all() override;
    bool playing(int voice) const override;
    void set_volume(int voice, float volume) override;
    void advance(double seconds) override;
    bool loops_need_samples() const override { return device_ && device_->loops_need_samples(); }

    // From now on everything sounds on `device`.
    void attach(std::unique_ptr<AudioBackend> device);
    bool attached() const { return device_ != nullptr; }
    // The clips of the looping voices that attach() will start on the device.
    std::vector<std::string> looping_clips() const;

  private:
    struct Voice {
        const Clip* clip = nullptr;
        std::string name;
        bool loop = false;
        float volume = 1.0f;
        double ends = 0.0;  // on the waiting clock
        int device_voice = 0;
    };

    ClipSource clips_;
    std::unique_ptr<AudioBackend> device_;
    std::map<int, Voice> voices_;  // only while waiting, and the looping ones carried over
    double now_ = 0.0;
    int next_voice_ = 1;
};

}  // namespace eng
