/*
 * Gives out its own voice ids and keeps a table of voices behind them. Until a device is attached,
 * a voice is only a remembered request with an end time on a clock that advance() moves;
 * afterwards calls are passed on under the device's own voice id. attach() carries the loops over
 * under their old ids, so callers notice no change.
 */
#include "engine/audio/deferred_backend.hpp"

namespace eng {

int DeferredBackend::play(const Clip& clip, const std::string& name, bool loop, float volume) {
    // Taken before the checks, so a refused play uses up a number and no id is given twice.
    int id = next_voice_++;
    if (clip.samples.empty() && !clip.pending) return -1;  // as the devices: nothing to sound
    // With the clock at 2.0, a clip of 22050 samples at 44100 Hz ends at 2.5.
    Voice v{&clip, name, loop, volume, now_ + clip.seconds(), 0};
    if (device_) {
        v.device_voice = device_->play(clip, name, loop, volume);
        if (v.device_voice <= 0) return -1;
    }
    voices_[id] = std::move(v);
    return id;
}

void DeferredBackend::stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (device_ && it->second.device_voice > 0) device_->stop(it->second.device_voice);
    voices_.erase(it);
}

void DeferredBackend::stop_all() {
    if (device_) device_->stop_all();
    voices_.clear();
}

bool DeferredBackend::playing(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    if (device_) return v.device_voice > 0 && device_->playing(v.device_voice);
    return v.loop || now_ < v.ends;
}

void DeferredBackend::set_volume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Remembered even without a device, so attach() starts the loop at the latest volume.
    it->second.volume = volume;
    if (device_ && it->second.device_voice > 0)
        device_->set_volume(it->second.device_voice, volume);
}

void DeferredBackend::advance(double seconds) {
    now_ += seconds;
    if (device_) {
        device_->advance(seconds);
        // Forget voices the device has finished, so the map holds only live ones.
        for (auto it = voices_.begin(); it != voices_.end();)
            it = device_->playing(it->second.device_voice) ? std::next(it) : voices_.erase(it);
        return;
    }
    for (auto it = voices_.begin(); it != voices_.end();)
        it = it->second.loop || now_ < it->second.ends ? std::next(it) : voices_.erase(it);
}

void DeferredBackend::attach(std::unique_ptr<AudioBackend> device) {
    device_ = std::move(device);
    if (!device_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // One-shots are dropped. A loop reuses its stored clip if the device can start without
        // samples; otherwise clips_ is asked for the clip by name.
        const Clip* clip = !v.loop                          ? nullptr
                           : !device_->loops_need_samples() ? v.clip
                           : clips_                         ? clips_(v.name)
                                                            : nullptr;
        v.device_voice = clip ? device_->play(*clip, v.name, true, v.volume) : 0;
        // Loops the device refused are forgotten, so playing() is false for them.
        it = v.device_voice > 0 ? std::next(it) : voices_.erase(it);
    }
}

std::vector<std::string> DeferredBackend::looping_clips() const {
    std::vector<std::string> names;
    if (device_) return names;
    for (const auto& [id, v] : voices_)
        if (v.loop) names.push_back(v.name);
    return names;
}

}  // namespace eng
