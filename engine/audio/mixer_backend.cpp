/*
 * Plays clips through SDL_mixer, and opens the device on a separate thread so the caller need not
 * wait. open() loads the function table, starts SDL audio and asks for the format actually
 * obtained; play() converts a clip to that format, caches the result by name and starts it on an
 * idle channel. channel_voice_ links the two numberings: its index is the channel, its value the
 * voice id last started there, or 0. When no device opens, a silent back end takes its place.
 */
#include "engine/audio/mixer_backend.hpp"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/null_backend.hpp"

namespace eng {

// The SDL_mixer functions the back end calls. The desktop game loads the library when it opens
// the device, so its sixteen codec libraries stay off start-up; the page links it in.
struct MixerApi {
    // decltype copies the exact signature from the header without calling or linking the function.
    // Every pointer is null until load_mixer_api() fills the table.
    decltype(&Mix_OpenAudio) open_audio = nullptr;
    decltype(&Mix_QuerySpec) query_spec = nullptr;
    decltype(&Mix_CloseAudio) close_audio = nullptr;
    decltype(&Mix_AllocateChannels) allocate_channels = nullptr;
    decltype(&Mix_QuickLoad_RAW) quick_load_raw = nullptr;
    decltype(&Mix_FreeChunk) free_chunk = nullptr;
    decltype(&Mix_GetChunk) get_chunk = nullptr;
    decltype(&Mix_PlayChannel) play_channel = nullptr;
    decltype(&Mix_HaltChannel) halt_channel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
};

namespace {

constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

#ifdef SALTARIN_MIXER_LINKED

// The browser build links SDL_mixer in; the library name means nothing there.
bool load_mixer_api(const char*, MixerApi& api, std::string&) {
    // Filled by position, so the order must follow the members above.
    api = MixerApi{&Mix_OpenAudio,     &Mix_QuerySpec, &Mix_CloseAudio, &Mix_AllocateChannels,
                   &Mix_QuickLoad_RAW, &Mix_FreeChunk, &Mix_GetChunk,   &Mix_PlayChannel,
                   &Mix_HaltChannel,   &Mix_Playing,   &Mix_Volume};
    return true;
}

#else

// Looks up one function; F comes from the member passed as out. On failure the message holds both
// the library and the function name.
template <typename F>
bool find(void* library, const char* library_name, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!out) error = std::string(library_name) + " has no " + name;
    return out != nullptr;
}

// Fills api from the named library; false with what is missing in error. A loaded library is
// never unloaded: the codecs it pulls in do not all survive being unloaded.
bool load_mixer_api(const char* library, MixerApi& api, std::string& error) {
    void* handle = SDL_LoadObject(library);
    if (!handle) {
        error = std::string("SDL_mixer not loaded: ") + SDL_GetError();  // names the library
        return false;
    }
    // Filled on the side, so a failed load leaves the caller's table as it was.
    MixerApi out;
    bool ok = find(handle, library, "Mix_OpenAudio", out.open_audio, error) &&
              find(handle, library, "Mix_QuerySpec", out.query_spec, error) &&
              find(handle, library, "Mix_CloseAudio", out.close_audio, error) &&
              find(handle, library, "Mix_AllocateChannels", out.allocate_channels, error) &&
              find(handle, library, "Mix_QuickLoad_RAW", out.quick_load_raw, error) &&
              find(handle, library, "Mix_FreeChunk", out.free_chunk, error) &&
              find(handle, library, "Mix_GetChunk", out.get_chunk, error) &&
              find(handle, library, "Mix_PlayChannel", out.play_channel, error) &&
              find(handle, library, "Mix_HaltChannel", out.halt_channel, error) &&
              find(handle, library, "Mix_Playing", out.playing, error) &&
              find(handle, library, "Mix_Volume", out.volume, error);
    if (!ok) {
        SDL_UnloadObject(handle);  // nothing of it ran
        return false;
    }
    api = out;
    return true;
}

#endif

// 22+ sources may sound at once in a busy level; more are added when these run out.
constexpr int kFirstChannels = 32;
// free_channel() doubles from 32, so the steps are 64, 128 and 256.
constexpr int kMaxChannels = 256;

// Maps 0..1 to SDL_mixer's 0..128: 0.5 gives 64 and 1.7 gives 128. The clamp matters below zero
// too, since Mix_Volume takes a negative value as a query and changes nothing.
int mixer_volume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::open(std::string& error) {
    return open(kMixerLibrary, error);
}

// Each step undoes the earlier SDL set-up when it fails, and leaves the reason in error. Only a
// fully opened device reaches the constructor, so the destructor can close everything without
// checks.
std::unique_ptr<MixerBackend> MixerBackend::open(const char* library, std::string& error) {
    auto mix = std::make_unique<MixerApi>();
    if (!load_mixer_api(library, *mix, error)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Asks for 16-bit stereo at 44100 Hz; a buffer of 1024 frames is about 23 ms of sound.
    if (mix->open_audio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0;
    Uint16 format = 0;
    int speakers = 0;
    // The device may run at another rate or channel count than requested, and make_chunk() must
    // convert to the real one.
    mix->query_spec(&rate, &format, &speakers);
    return std::unique_ptr<MixerBackend>(new MixerBackend(std::move(mix), rate, format, speakers));
}

MixerBackend::MixerBackend(std::unique_ptr<MixerApi> mix, int rate, unsigned short format,
                           int speakers)
    : mix_(std::move(mix)), rate_(rate), format_(format), speakers_(speakers) {
    // Sized by what the mixer granted, not by what was asked for.
    channel_voice_.assign(std::size_t(mix_->allocate_channels(kFirstChannels)), 0);
}

// Channels are halted before their chunks are freed, and chunks are freed before the mixer closes.
// The last call balances the SDL_InitSubSystem in open().
MixerBackend::~MixerBackend() {
    mix_->halt_channel(-1);
    for (auto& [name, chunk] : chunks_) mix_->free_chunk(chunk.chunk);
    mix_->close_audio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Converts the mono samples to the device's rate, format and channel count. One second at 44100 Hz
// is 88200 bytes in, and 176400 out for 16-bit stereo at the same rate. False when a step fails or
// nothing comes out.
bool MixerBackend::make_chunk(const Clip& clip, Chunk& out) const {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, 1, clip.sample_rate, format_, Uint8(speakers_), rate_);
    if (!stream) return false;
    // The length is in bytes, two for each sample. Without the flush the stream could hold back
    // the tail of the sound.
    bool ok = SDL_AudioStreamPut(stream, clip.samples.data(), int(clip.samples.size() * 2)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.bytes.resize(std::size_t(SDL_AudioStreamAvailable(stream)));
        ok = SDL_AudioStreamGet(stream, out.bytes.data(), int(out.bytes.size())) ==
             int(out.bytes.size());
    }
    SDL_FreeAudioStream(stream);
    if (!ok || out.bytes.empty()) return false;
    // Mix_QuickLoad_RAW points at these bytes instead of copying them, so they must live as long
    // as the chunk.
    out.chunk = mix_->quick_load_raw(out.bytes.data(), Uint32(out.bytes.size()));
    // Remembered so chunk_for() can tell whether the name still stands for the same samples.
    out.source = clip.samples.data();
    out.source_size = clip.samples.size();
    return out.chunk != nullptr;
}

// Halts each channel whose last chunk was this one, as the mixer must not go on reading bytes
// about to disappear.
void MixerBackend::free_chunk(Chunk& chunk) {
    for (int ch = 0; ch < channels(); ++ch)
        if (mix_->get_chunk(ch) == chunk.chunk) mix_->halt_channel(ch);
    mix_->free_chunk(chunk.chunk);
    chunk.chunk = nullptr;
}

// Converts once for each name and reuses the result while the samples have the same address and
// length. Null when the conversion fails, and then nothing is cached.
Mix_Chunk* MixerBackend::chunk_for(const Clip& clip, const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) {
        if (it->second.source == clip.samples.data() &&
            it->second.source_size == clip.samples.size())
            return it->second.chunk;
        free_chunk(it->second);  // a different clip under a known name
        chunks_.erase(it);
    }
    Chunk chunk;
    if (!make_chunk(clip, chunk)) return nullptr;
    return chunks_.emplace(name, std::move(chunk)).first->second.chunk;
}

// Returns the lowest idle channel. If all 32 are busy, 64 are requested and channel 32, the first
// new one, is returned; -1 at the limit or when the mixer grants no more.
int MixerBackend::free_channel() {
    for (int ch = 0; ch < channels(); ++ch)
        if (!mix_->playing(ch)) return ch;
    if (channels() >= kMaxChannels) return -1;
    int first_new = channels();
    channel_voice_.resize(std::size_t(mix_->allocate_channels(channels() * 2)), 0);
    return channels() > first_new ? first_new : -1;
}

int MixerBackend::play(const Clip& clip, const std::string& name, bool loop, float volume) {
    if (clip.samples.empty()) return -1;
    Mix_Chunk* chunk = chunk_for(clip, name);
    if (!chunk) return -1;
    int ch = free_channel();
    if (ch < 0) return -1;
    // Set before the sound starts, because the channel still has the volume of its previous sound.
    mix_->volume(ch, mixer_volume(volume));
    // The loop count is the number of repeats: -1 repeats without end, 0 plays once.
    if (mix_->play_channel(ch, chunk, loop ? -1 : 0) != ch) return -1;
    int id = next_voice_++;
    // Replaces the id of whatever finished on this channel, so that older voice is no longer
    // found.
    channel_voice_[std::size_t(ch)] = id;
    return id;
}

int MixerBackend::channel_of(int voice) const {
    // 0 marks an unused channel in the table, so searching for it would find a channel that has no
    // voice.
    if (voice <= 0) return -1;
    auto it = std::find(channel_voice_.begin(), channel_voice_.end(), voice);
    return it == channel_voice_.end() ? -1 : int(it - channel_voice_.begin());
}

void MixerBackend::stop(int voice) {
    int ch = channel_of(voice);
    if (ch < 0) return;
    mix_->halt_channel(ch);
    // Cleared so that a second stop of this voice finds no channel.
    channel_voice_[std::size_t(ch)] = 0;
}

void MixerBackend::stop_all() {
    mix_->halt_channel(-1);
    std::fill(channel_voice_.begin(), channel_voice_.end(), 0);
}

// A finished voice keeps its place in the table until the channel is reused, so the mixer is asked
// as well.
bool MixerBackend::playing(int voice) const {
    int ch = channel_of(voice);
    return ch >= 0 && mix_->playing(ch);
}

void MixerBackend::set_volume(int voice, float volume) {
    int ch = channel_of(voice);
    if (ch >= 0) mix_->volume(ch, mixer_volume(volume));
}

// Always returns a back end: the silent one when sound is unwanted or the device fails, with a
// warning only in the second case.
std::unique_ptr<AudioBackend> make_audio_backend(Log& log, bool want_sound) {
    if (!want_sound) return std::make_unique<NullBackend>();
    std::string error;
    if (auto mixer = MixerBackend::open(error)) {
        log.info(std::string("audio: mixer on '") + SDL_GetCurrentAudioDriver() + "', " +
                 std::to_string(mixer->channels()) + " channels");
        return mixer;
    }
    log.warning("audio: no sound device (" + error + "); the game carries on silently");
    return std::make_unique<NullBackend>();
}

// The thread is SDL's own: SDL frees what it keeps per thread only for threads it made.
struct AudioOpening::State {
    // Guards finished, log and backend, which the opening thread hands over together.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    Log log;
    std::unique_ptr<AudioBackend> backend;
    SDL_Thread* thread = nullptr;

    static int run(void* self) {
        auto* s = static_cast<State*>(self);
        // Opening writes to a local log and takes the lock only to hand over, so ready() is not
        // held up by a slow device.
        Log log;
        std::unique_ptr<AudioBackend> backend = make_audio_backend(log, true);
        std::lock_guard lock(s->mutex);
        s->log = std::move(log);
        s->backend = std::move(backend);
        s->finished = true;
        s->done.notify_all();
        return 0;
    }
};

AudioOpening::AudioOpening() : state_(std::make_unique<State>()) {
    state_->thread = SDL_CreateThread(&State::run, "audio open", state_.get());
    // run() then finishes inside the constructor, so ready() is true from the start.
    if (!state_->thread) State::run(state_.get());  // no thread: open here
}

// The thread writes into state_, so it must end before that is freed; this can wait for a device
// still opening.
AudioOpening::~AudioOpening() {
    if (state_->thread) SDL_WaitThread(state_->thread, nullptr);
}

bool AudioOpening::ready() const {
    std::lock_guard lock(state_->mutex);
    return state_->finished;
}

// Waits until opening is over, then replays its messages into the caller's log on the caller's
// thread. The back end is moved out, so a second call returns null.
std::unique_ptr<AudioBackend> AudioOpening::take(Log& log) {
    std::unique_lock lock(state_->mutex);
    state_->done.wait(lock, [this] { return state_->finished; });
    for (const LogEntry& e : state_->log.entries()) log.write(e.level, e.text);
    state_->log.clear();
    return std::move(state_->backend);
}

}  // namespace eng
