/*
 * Turns play and stop on a scene object into calls on whatever audio back end is running, and logs
 * both for the recorder. play() looks the clip up, hands it to the back end and keeps the voice id
 * it returns; update(), stop() and on_destroy() then act on that id. Recorder, back end and clip
 * library are each looked up on use and may be absent, so a source keeps its playing state even
 * when nothing sounds.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_recorder.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/audio/components.hpp"
#include "engine/core/runtime.hpp"

namespace eng {

void AudioSource::start() {
    if (play_on_start) play();
}

void AudioSource::play() {
    // Recorded before any lookup, so the event appears even with no back end or a missing clip.
    if (auto* recorder = runtime().service<AudioRecorder>())
        recorder->record({ref_json(&object()).get<std::string>(), clip, true});
    auto* backend = runtime().service<AudioBackend>();
    auto* clips = runtime().service<ClipLibrary>();
    // A loop need not be synthesized for a back end that will not read it yet.
    const bool lazy = loop && backend && !backend->loops_need_samples();
    const Clip* data = !clips ? nullptr : lazy ? clips->find_lazy(clip) : clips->find(clip);
    // warned_ keeps a source that is played again and again from repeating the warning.
    if (clips && !data && !warned_) {
        warned_ = true;
        runtime().log().warning("audio: '" + object().path() + "' has no clip named '" + clip +
                                "'");
    }
    // Restarting drops the old voice first, or both would sound; no stop event is recorded for it.
    if (backend && voice_ > 0) backend->stop(voice_);
    voice_ = (backend && data) ? backend->play(*data, clip, loop, volume) : 0;
    applied_volume_ = volume;
    sounding_ = true;
}

void AudioSource::stop() {
    // A one-shot that has already run out is not playing, so stopping it records nothing.
    if (!is_playing()) return;
    if (auto* recorder = runtime().service<AudioRecorder>())
        recorder->record({ref_json(&object()).get<std::string>(), clip, false});
    if (auto* backend = runtime().service<AudioBackend>(); backend && voice_ > 0)
        backend->stop(voice_);
    voice_ = 0;
    sounding_ = false;
}

void AudioSource::update(float) {
    // play() already passes the current volume, so only later changes are sent on.
    if (voice_ <= 0 || volume == applied_volume_) return;
    applied_volume_ = volume;
    if (auto* backend = runtime().service<AudioBackend>()) backend->set_volume(voice_, volume);
}

bool AudioSource::is_playing() const {
    if (!sounding_) return false;
    // Without a back end or a clip the source counts as playing until stopped.
    auto* backend = runtime().service<AudioBackend>();
    return voice_ > 0 && backend ? backend->playing(voice_) : voice_ <= 0;
}

// Silences the voice, since a loop would outlive its source; unlike stop(), it records nothing.
void AudioSource::on_destroy() {
    if (auto* backend = runtime().service<AudioBackend>(); backend && voice_ > 0)
        backend->stop(voice_);
}

void register_audio_components() {
    Registry::instance()
        .add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("play_on_start", &AudioSource::play_on_start)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

}  // namespace eng
