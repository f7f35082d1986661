/*
 * Keeps voices in a map keyed by an increasing id and measures them against a clock that only
 * advance() moves. A voice that does not loop counts as playing until the clock reaches its end,
 * and play and stop append to the event list that take_events() hands over.
 */
#include "engine/audio/null_backend.hpp"

#include <algorithm>

namespace eng {

int NullBackend::play(const Clip& clip, const std::string& name, bool loop, float volume) {
    if (clip.samples.empty() && !clip.pending) return -1;  // as the mixer: nothing to sound
    int id = next_voice_++;
    volume = std::clamp(volume, 0.0f, 1.0f);
    voices_[id] = Voice{name, loop, volume, now_ + clip.seconds()};
    events_.push_back({AudioEvent::Kind::Play, id, name, loop, volume, now_});
    return id;
}

void NullBackend::stop(int voice) {
    // Stopping an unknown or finished voice records no event.
    if (!playing(voice)) return;
    // v refers into the map, so the event must be built before the erase.
    const Voice& v = voices_.at(voice);
    events_.push_back({AudioEvent::Kind::Stop, voice, v.clip, v.loop, v.volume, now_});
    voices_.erase(voice);
}

void NullBackend::stop_all() {
    forget_finished();
    // The ids are copied first because stop() erases from the map, which would invalidate the
    // loop's iterator.
    std::vector<int> ids;
    for (const auto& [id, v] : voices_) ids.push_back(id);
    for (int id : ids) stop(id);
}

bool NullBackend::playing(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    return it->second.loop || now_ < it->second.ends;
}

void NullBackend::set_volume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

float NullBackend::volume(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

void NullBackend::advance(double seconds) {
    if (seconds > 0.0) now_ += seconds;
    forget_finished();
}

void NullBackend::forget_finished() {
    std::erase_if(voices_, [this](const auto& entry) {
        return !entry.second.loop && now_ >= entry.second.ends;
    });
}

std::vector<AudioEvent> NullBackend::take_events() {
    std::vector<AudioEvent> out;
    out.swap(events_);
    return out;
}

}  // namespace eng
